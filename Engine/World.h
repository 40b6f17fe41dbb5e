#pragma once
// The scene tree and the lifecycle of everything in it: creation, start, per-frame update and
// destruction at the end of the frame.

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Math.h"
#include "Engine/Node.h"

namespace vt {

class Engine;
class Log;

class World {
 public:
  explicit World(Engine& engine);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  Engine& engine() const { return engine_; }

  // A new node at the root (or under `parent`), at the origin.
  Node* CreateNode(std::string name, Node* parent = nullptr);
  const std::vector<std::unique_ptr<Node>>& roots() const { return roots_; }
  // A node by path from the root ("Canvas/Panel/Label"); nullptr if there is none.
  Node* Find(std::string_view path) const;
  // The first live component of type T anywhere in the tree, in creation order.
  template <class T>
  T* FindFirst() const {
    for (Component* c : live_)
      if (c && !c->IsDestroyRequested())
        if (auto* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
  }
  // Every live component of type T, in creation order.
  template <class T>
  std::vector<T*> FindAll() const {
    std::vector<T*> out;
    for (Component* c : live_)
      if (c && !c->IsDestroyRequested())
        if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    return out;
  }

  // Destruction is deferred to the end of the frame; with a delay, to the end of the frame in
  // which that many seconds of the scaled clock have passed.
  void Destroy(Node* node, float delay = 0);
  void Destroy(Component* component, float delay = 0);
  // Destroys every node now (a scene change).
  void DestroyAll();

  // While a template is being built, Awake calls wait until it is complete.
  void BeginBuild() { ++building_; }
  void EndBuild();

  // --- Frame steps, called by the engine in this order ---------------------------------------
  void StartPending();
  void UpdateAll();
  void FlushDestroyed();

  size_t liveComponentCount() const { return liveCount_; }

 private:
  friend class Node;
  friend class Component;
  void RegisterComponent(Component* c);
  std::unique_ptr<Node> DetachNode(Node* node);
  void AdoptRoot(std::unique_ptr<Node> node);
  // With a positive delay, sets a timer that destroys the object then; false otherwise.
  template <class T>
  bool DestroyLater(T* object, float delay);
  void DestroyNow(Node* node);
  void DestroyNow(Component* component);
  // Calls OnDestroy of every component of the subtree not yet called; true if it called any.
  bool RunOnDestroy(Node* node);
  void Unregister(Component* c);
  void CallSafely(const char* what, Component* c, void (Component::*hook)());
  // Resolves the component's link fields; each miss is logged once for its component type,
  // field and path (a template built many times says so once).
  void ResolveLinks(Component* c);
  void CompactLive();

  Engine& engine_;
  std::vector<std::unique_ptr<Node>> roots_;
  std::vector<Component*> live_;  // creation order; nullptr where one was destroyed
  size_t liveCount_ = 0;
  size_t liveHoles_ = 0;
  std::vector<Ref<Component>> startQueue_;
  std::vector<Ref<Component>> awakeQueue_;  // built inside a template, waiting for EndBuild
  std::vector<Ref<Object>> destroyQueue_;
  std::set<std::string> reportedMisses_;  // "type.field path" of the link misses logged
  int building_ = 0;
  bool updating_ = false;
};

}  // namespace vt
