/*
 * Turns a click into a call of a named operation on a component of the target node. Click checks
 * the button's own state first, then resolves the node, then searches its components, and every
 * refusal leaves its reason in lastRefusal_. Only failures to find the node or the operation are
 * logged.
 */
#include "Engine/Button.h"

#include <exception>

#include "Engine/Canvas.h"
#include "Engine/Engine.h"
#include "Engine/RectTransform.h"
#include "Engine/TypeRegistry.h"

namespace vt {

bool Button::isShown() const {
  if (!isActiveAndEnabled()) return false;
  // A button with no canvas counts as not shown.
  const Canvas* canvas = CanvasOf(node());
  return canvas && canvas->isActiveAndEnabled();
}

Node* Button::ResolveTarget() const {
  return target.Resolve(node());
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
    lastRefusal_ = target.empty() ? std::string("the button names no node to call")
                   : !target.problem().empty()
                       ? "\"" + target.text() + "\" is not a node path: " + target.problem()
                       : "there is no node \"" + target.text() + "\" to call";
    engine().log().Error("Button " + node().name + ": " + lastRefusal_);
    return false;
  }
  for (const auto& c : targetNode->components()) {
    // A component waiting to be destroyed is passed over, so a later one with the same operation
    // can take the call.
    if (c->IsDestroyRequested()) continue;
    const TypeInfo* type = c->type();
    if (!type || (!component.empty() && type->name != component)) continue;
    const OperationInfo* op = type->FindOperation(operation);
    if (!op) continue;
    lastRefusal_.clear();
    try {
      // An exception is logged and goes no further. The click still returns true, because the
      // operation was found and called.
      op->call(*c);
    } catch (const std::exception& e) {
      engine().log().Error("Button " + node().name + ": " + type->name + "." + operation +
                           " threw: " + e.what());
    }
    // Only the first match is called, even if other components offer the same operation.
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
