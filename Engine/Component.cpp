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

// gcc says AddressSanitizer is on with __SANITIZE_ADDRESS__, clang with a feature test.
#if defined(__SANITIZE_ADDRESS__)
#define VT_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VT_ADDRESS_SANITIZER 1
#endif
#endif

#if defined(VT_ADDRESS_SANITIZER)
constexpr bool kPoolsOn = false;  // let the sanitizer see every allocation on its own
#else
constexpr bool kPoolsOn = true;
#endif

// Blocks of one size class are carved from 64 KiB slabs and recycled through a free list.
// Slabs are never returned: a game's component count stays within a small bound.
//
// Alignment: a slab starts on a kMaxAlign boundary and every block of a class is a whole number
// of that class's block size from the slab start. A class with a stricter alignment than the
// default has its size rounded up to a multiple of that alignment before the size class is
// chosen, so the block size, and with it every block of the class, is a multiple of it too.
class ComponentPool {
 public:
  static constexpr std::size_t kGranule = 16;
  static constexpr std::size_t kMaxPooled = 512;
  static constexpr std::size_t kMaxAlign = 256;
  static constexpr std::size_t kSlabBytes = 64 * 1024;

  // The size a request is served as, or 0 if the pools do not serve it.
  static std::size_t PooledSize(std::size_t size, std::size_t align) {
    if (!kPoolsOn || size == 0 || align > kMaxAlign) return 0;
    const std::size_t rounded = (size + align - 1) / align * align;
    return rounded <= kMaxPooled ? rounded : 0;
  }

  void* Allocate(std::size_t size) {
    SizeClass& c = classes_[ClassOf(size)];
    if (c.free) {
      FreeBlock* b = c.free;
      c.free = b->next;
      return b;
    }
    const std::size_t block = (ClassOf(size) + 1) * kGranule;
    if (c.cursor == nullptr || c.cursor + block > c.end) {
      c.cursor = static_cast<char*>(::operator new (kSlabBytes, std::align_val_t{kMaxAlign}));
      c.end = c.cursor + kSlabBytes;
    }
    void* p = c.cursor;
    c.cursor += block;
    return p;
  }
  void Release(void* p, std::size_t size) noexcept {
    SizeClass& c = classes_[ClassOf(size)];
    auto* b = static_cast<FreeBlock*>(p);
    b->next = c.free;
    c.free = b;
  }
  static std::size_t ClassOf(std::size_t size) { return (size + kGranule - 1) / kGranule - 1; }

 private:
  struct FreeBlock {
    FreeBlock* next;
  };
  struct SizeClass {
    FreeBlock* free = nullptr;
    char* cursor = nullptr;
    char* end = nullptr;
  };
  SizeClass classes_[kMaxPooled / kGranule];
};

ComponentPool& Pool() {
  static ComponentPool* pool = new ComponentPool;  // lives as long as the process
  return *pool;
}

constexpr std::size_t kDefaultAlign = __STDCPP_DEFAULT_NEW_ALIGNMENT__;

}  // namespace

const bool Component::kPooled = kPoolsOn;

void* Component::operator new(std::size_t size) {
  const std::size_t pooled = ComponentPool::PooledSize(size, kDefaultAlign);
  return pooled ? Pool().Allocate(pooled) : ::operator new(size);
}

void Component::operator delete(void* p, std::size_t size) noexcept {
  if (!p) return;
  const std::size_t pooled = ComponentPool::PooledSize(size, kDefaultAlign);
  if (pooled)
    Pool().Release(p, pooled);
  else
    ::operator delete(p);
}

void* Component::operator new(std::size_t size, std::align_val_t align) {
  const std::size_t pooled = ComponentPool::PooledSize(size, static_cast<std::size_t>(align));
  return pooled ? Pool().Allocate(pooled) : ::operator new(size, align);
}

void Component::operator delete(void* p, std::size_t size, std::align_val_t align) noexcept {
  if (!p) return;
  const std::size_t pooled = ComponentPool::PooledSize(size, static_cast<std::size_t>(align));
  if (pooled)
    Pool().Release(p, pooled);
  else
    ::operator delete(p, align);
}

Component::~Component() = default;

World& Component::world() const {
  return node_->world();
}
Engine& Component::engine() const {
  return node_->world().engine();
}

const TypeInfo* Component::type() const {
  if (!type_) type_ = TypeRegistry::Global().Find(typeid(*this));
  return type_;
}

void Component::SetEnabled(bool enabled) {
  enabled_ = enabled;
  RefreshUpdatable();
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && node_ && node_->activeInHierarchy();
}

void Component::RefreshUpdatable() {
  updatable_ = started_ && !IsDestroyRequested() && isActiveAndEnabled();
}

void Component::Invoke(std::string_view operation, float seconds) {
  const TypeInfo* t = type();
  const OperationInfo* op = t ? t->FindOperation(operation) : nullptr;
  if (!op) {
    engine().log().Error("Invoke: " + std::string(t ? t->name : "this component") +
                         " has no operation named \"" + std::string(operation) + "\"");
    return;
  }
  Ref<Component> self(this);
  auto call = op->call;
  engine().scheduler().After(seconds, Ref<Object>(this), [self, call] {
    if (Component* c = self.get()) call(*c);
  });
}

uint64_t Component::StartRoutine(Routine routine) {
  return engine().scheduler().StartRoutine(this, std::move(routine));
}

void Component::StopRoutine(uint64_t id) {
  engine().scheduler().StopRoutine(id);
}

void Component::StopAllRoutines() {
  engine().scheduler().StopRoutines(this);
}

}  // namespace vt
