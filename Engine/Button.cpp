#include "Engine/Button.h"

#include <exception>

#include "Engine/Canvas.h"
#include "Engine/Engine.h"
#include "Engine/RectTransform.h"
#include "Engine/TypeRegistry.h"

namespace vt {

bool Button::isShown() const {
  if (!isActiveAndEnabled()) return false;
  const Canvas* canvas = CanvasOf(node());
  return canvas && canvas->isActiveAndEnabled();
}

Node* Button::ResolveTarget() const {
  if (target.empty()) return &node();
  if (target.front() == '/') return world().Find(std::string_view(target).substr(1));
  return node().Find(target);
}

bool Button::Click() {
  if (!interactable) {
    lastRefusal_ = "the button is not interactable";
    return false;
  }
  if (!isShown()) {
    lastRefusal_ = "the button is not shown";
    return false;
  }
  Node* targetNode = ResolveTarget();
  if (!targetNode) {
    lastRefusal_ = "there is no node \"" + target + "\" to call";
    engine().log().Error("Button " + node().name + ": " + lastRefusal_);
    return false;
  }
  for (const auto& c : targetNode->components()) {
    if (c->IsDestroyRequested()) continue;
    const TypeInfo* type = c->type();
    if (!type || (!component.empty() && type->name != component)) continue;
    const OperationInfo* op = type->FindOperation(operation);
    if (!op) continue;
    lastRefusal_.clear();
    try {
      op->call(*c);
    } catch (const std::exception& e) {
      engine().log().Error("Button " + node().name + ": " + type->name + "." + operation +
                           " threw: " + e.what());
    }
    return true;
  }
  lastRefusal_ = "no component" + (component.empty() ? std::string() : " " + component) + " on " +
                 targetNode->name + " has the operation \"" + operation + "\"";
  engine().log().Error("Button " + node().name + ": " + lastRefusal_);
  return false;
}

void Button::Register(TypeRegistry& registry) {
  registry.Add<Button>("Button")
      .Field("interactable", &Button::interactable)
      .Field("target", &Button::target)
      .Field("component", &Button::component)
      .Field("operation", &Button::operation);
}

}  // namespace vt
