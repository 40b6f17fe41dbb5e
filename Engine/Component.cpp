#include "Engine/Component.h"

#include <string>

#include "Engine/Engine.h"
#include "Engine/Node.h"
#include "Engine/TypeRegistry.h"
#include "Engine/World.h"

namespace vt {

Component::~Component() = default;

World& Component::world() const { return node_->world(); }
Engine& Component::engine() const { return node_->world().engine(); }

const TypeInfo* Component::type() const {
  if (!type_) type_ = TypeRegistry::Global().Find(typeid(*this));
  return type_;
}

void Component::SetEnabled(bool enabled) {
  enabled_ = enabled;
  RefreshUpdatable();
}

bool Component::isActiveAndEnabled() const { return enabled_ && node_ && node_->activeInHierarchy(); }

void Component::RefreshUpdatable() {
  updatable_ = started_ && !IsDestroyRequested() && isActiveAndEnabled();
}

void Component::Invoke(std::string_view operation, float seconds) {
  const TypeInfo* t = type();
  const OperationInfo* op = t ? t->FindOperation(operation) : nullptr;
  if (!op) {
    engine().log().Error("Invoke: " + std::string(t ? t->name : "this component") + " has no operation named \"" +
                         std::string(operation) + "\"");
    return;
  }
  Ref<Component> self(this);
  auto call = op->call;
  engine().scheduler().After(seconds, Ref<Object>(this), [self, call] {
    if (Component* c = self.get()) call(*c);
  });
}

uint64_t Component::StartRoutine(Routine routine) { return engine().scheduler().StartRoutine(this, std::move(routine)); }

void Component::StopRoutine(uint64_t id) { engine().scheduler().StopRoutine(id); }

void Component::StopAllRoutines() { engine().scheduler().StopRoutines(this); }

}  // namespace vt
