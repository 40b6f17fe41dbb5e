#include "Engine/Component.h"

#include <cstddef>
#include <new>
#include <string>

#include "Engine/Engine.h"
#include "Engine/Node.h"
#include "Engine/TypeRegistry.h"
#include "Engine/World.h"

namespace vt {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;  // let the sanitizer see every allocation on its own
#else
constexpr bool kPooled = true;
#endif

// Blocks of one size class are carved from 64 KiB slabs and recycled through a free list.
// Slabs are never returned: a game's component count stays within a small bound.
class ComponentPool {
 public:
  static constexpr std::size_t kGranule = 16;
  static constexpr std::size_t kMaxPooled = 512;
  static constexpr std::size_t kSlabBytes = 64 * 1024;

  void* Allocate(std::size_t size) {
    ClassState& c = classes_[ClassOf(size)];
    if (c.free) {
      FreeBlock* b = c.free;
      c.free = b->next;
      return b;
    }
    const std::size_t block = (ClassOf(size) + 1) * kGranule;
    if (c.cursor == nullptr || c.cursor + block > c.end) {
      c.cursor = static_cast<char*>(::operator new(kSlabBytes, std::align_val_t{kGranule}));
      c.end = c.cursor + kSlabBytes;
    }
    void* p = c.cursor;
    c.cursor += block;
    return p;
  }
  void Release(void* p, std::size_t size) noexcept {
    ClassState& c = classes_[ClassOf(size)];
    auto* b = static_cast<FreeBlock*>(p);
    b->next = c.free;
    c.free = b;
  }
  static std::size_t ClassOf(std::size_t size) { return (size + kGranule - 1) / kGranule - 1; }

 private:
  struct FreeBlock {
    FreeBlock* next;
  };
  struct ClassState {
    FreeBlock* free = nullptr;
    char* cursor = nullptr;
    char* end = nullptr;
  };
  ClassState classes_[kMaxPooled / kGranule];
};

ComponentPool& Pool() {
  static ComponentPool* pool = new ComponentPool;  // lives as long as the process
  return *pool;
}

}  // namespace

void* Component::operator new(std::size_t size) {
  if (!kPooled || size == 0 || size > ComponentPool::kMaxPooled) return ::operator new(size);
  return Pool().Allocate(size);
}

void Component::operator delete(void* p, std::size_t size) noexcept {
  if (!p) return;
  if (!kPooled || size == 0 || size > ComponentPool::kMaxPooled) {
    ::operator delete(p);
    return;
  }
  Pool().Release(p, size);
}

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
