#pragma once
// A component: the game's behaviour, attached to a node. The engine calls
//   Awake()     once, when the component is created (for a prefab or scene: once the whole
//               template is built and its fields are set);
//   Start()     once, on the first frame after creation, before the first Update, as soon as
//               the component is enabled and its node active;
//   Update()    every frame while enabled and active;
//   OnDestroy() once, when it (or its node) is destroyed at the end of a frame.
// An exception thrown from any of these is written to the log and the frame goes on.

#include <cstddef>
#include <cstdint>
#include <new>
#include <string_view>

#include "Engine/Object.h"
#include "Engine/Routine.h"

namespace vt {

class Engine;
class Node;
class World;
struct TypeInfo;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  // Components come from size-class pools, so that those updated one after another also lie
  // close together in memory (the per-frame loop walks them all). A class that asks for a
  // stricter alignment (alignas(64) members) gets blocks aligned to it. Main thread only.
  static void* operator new(std::size_t size);
  static void operator delete(void* p, std::size_t size) noexcept;
  static void* operator new(std::size_t size, std::align_val_t align);
  static void operator delete(void* p, std::size_t size, std::align_val_t align) noexcept;
  // False in builds that give every component its own allocation (under AddressSanitizer).
  static const bool kPooled;

  Node& node() const { return *node_; }
  World& world() const;
  Engine& engine() const;
  // The class's registry entry (nullptr for a class that never registered).
  const TypeInfo* type() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  virtual void Awake() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void OnDestroy() {}

  // The first component of type T on this component's node.
  template <class T>
  T* GetComponent() const;

  // Runs the registered operation `operation` of this component after `seconds` on the scaled
  // clock. Such a call is never cancelled; it does nothing if the component is gone by then.
  // An unknown name is written to the log and nothing is scheduled.
  void Invoke(std::string_view operation, float seconds);

  // Runs the routine now up to its first wait; from then on this component owns it.
  uint64_t StartRoutine(Routine routine);
  void StopRoutine(uint64_t id);
  void StopAllRoutines();

 private:
  friend class World;
  friend class Node;
  friend class Scheduler;
  void RefreshUpdatable();

  Node* node_ = nullptr;
  mutable const TypeInfo* type_ = nullptr;
  size_t liveIndex_ = SIZE_MAX;
  bool enabled_ = true;
  bool started_ = false;
  bool updatable_ = false;  // started, enabled and active: the per-frame loop reads only this
  bool hasRoutines_ = false;
};

}  // namespace vt
