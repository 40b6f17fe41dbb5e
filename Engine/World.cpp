#include "Engine/World.h"

#include <algorithm>
#include <exception>
#include <string>

#include "Engine/Engine.h"
#include "Engine/NodePath.h"
#include "Engine/TypeRegistry.h"

namespace vt {

World::World(Engine& engine) : engine_(engine) {}

World::~World() {
  DestroyAll();
}

Node* World::CreateNode(std::string name, Node* parent) {
  auto node = std::make_unique<Node>(*this, std::move(name));
  Node* raw = node.get();
  if (parent) {
    raw->parent_ = parent;
    raw->activeInHierarchy_ = parent->activeInHierarchy_;
    parent->children_.push_back(std::move(node));
  } else {
    roots_.push_back(std::move(node));
  }
  return raw;
}

Node* World::Find(std::string_view path) const {
  return FindByPath(roots_, path);
}

std::unique_ptr<Node> World::DetachNode(Node* node) {
  auto& siblings = node->parent_ ? node->parent_->children_ : roots_;
  auto it = std::find_if(siblings.begin(), siblings.end(),
                         [&](const auto& p) { return p.get() == node; });
  std::unique_ptr<Node> owned = std::move(*it);
  siblings.erase(it);
  node->parent_ = nullptr;
  return owned;
}

void World::AdoptRoot(std::unique_ptr<Node> node) {
  roots_.push_back(std::move(node));
}

void World::RegisterComponent(Component* c) {
  c->liveIndex_ = live_.size();
  live_.push_back(c);
  ++liveCount_;
  startQueue_.emplace_back(c);
  if (building_ > 0) {
    awakeQueue_.emplace_back(c);
  } else {
    ResolveLinks(c);
    CallSafely("Awake", c, &Component::Awake);
  }
}

void World::EndBuild() {
  if (--building_ > 0) return;
  std::vector<Ref<Component>> queue;
  queue.swap(awakeQueue_);
  // Every link of the new tree is resolved before any of its Awake calls, so links name what
  // the data built, whatever an Awake then does.
  for (auto& ref : queue)
    if (Component* c = ref.get(); c && !c->IsDestroyed()) ResolveLinks(c);
  for (auto& ref : queue)
    if (Component* c = ref.get(); c && !c->IsDestroyed()) CallSafely("Awake", c, &Component::Awake);
}

void World::ResolveLinks(Component* c) {
  const TypeInfo* type = c->type();
  if (!type || type->links.empty()) return;
  for (const LinkInfo& link : type->links)
    link.resolve(
        *c, [&](const std::string& field, const NodePath& path, const std::string& problem) {
          if (!reportedMisses_.insert(type->name + "." + field + " " + path.text()).second) return;
          engine_.log().Error(type->name + " on \"" + c->node().PathFromRoot() + "\": the link " +
                              field + " \"" + path.text() + "\" " + problem);
        });
}

void World::CallSafely(const char* what, Component* c, void (Component::*hook)()) {
  std::string error;
  try {
    (c->*hook)();
    return;
  } catch (const std::exception& e) {
    error = e.what();
  } catch (...) {
    error = "something that is not an exception was thrown";
  }
  const TypeInfo* t = c->type();
  engine_.log().Error(std::string(what) + " of " + (t ? t->name : "a component") + " on \"" +
                      c->node().name + "\" failed: " + error);
}

void World::StartPending() {
  if (startQueue_.empty()) return;
  // Components created while these start wait for the next frame.
  std::vector<Ref<Component>> queue;
  queue.swap(startQueue_);
  for (auto& ref : queue) {
    Component* c = ref.get();
    if (!c || c->IsDestroyRequested() || c->started_) continue;
    if (!c->isActiveAndEnabled()) {
      startQueue_.push_back(std::move(ref));  // starts once it is enabled and active
      continue;
    }
    c->started_ = true;
    c->RefreshUpdatable();
    CallSafely("Start", c, &Component::Start);
  }
}

void World::UpdateAll() {
  updating_ = true;
  // Components added during this loop are not started yet, so they sit past `n` or are skipped.
  const size_t n = live_.size();
  size_t i = 0;
  auto failed = [&](const std::string& error) {
    Component* c = live_[i];
    const TypeInfo* t = c ? c->type() : nullptr;
    engine_.log().Error(std::string("Update of ") + (t ? t->name : "a component") +
                        " failed: " + error);
    ++i;
  };
  while (i < n) {
    try {
      for (; i < n; ++i) {
        Component* c = live_[i];
        if (c && c->updatable_) c->Update();
      }
    } catch (const std::exception& e) {
      failed(e.what());
    } catch (...) {
      failed("something that is not an exception was thrown");
    }
  }
  updating_ = false;
}

template <class T>
bool World::DestroyLater(T* object, float delay) {
  if (!(delay > 0)) return false;
  // The timer's guard skips it if the object is gone by then.
  engine_.scheduler().After(delay, Ref<Object>(object),
                            [this, ref = Ref<T>(object)] { Destroy(ref.get()); });
  return true;
}

void World::Destroy(Node* node, float delay) {
  if (!node || node->IsDestroyed() || DestroyLater(node, delay) || node->destroyRequested_) return;
  node->destroyRequested_ = true;
  destroyQueue_.emplace_back(node);
}

void World::Destroy(Component* component, float delay) {
  if (!component || component->IsDestroyed() || DestroyLater(component, delay) ||
      component->destroyRequested_)
    return;
  component->destroyRequested_ = true;
  component->RefreshUpdatable();
  destroyQueue_.emplace_back(component);
}

void World::FlushDestroyed() {
  // OnDestroy may destroy more; keep going until nothing is left (bounded against cycles).
  constexpr int kRounds = 64;
  for (int round = 0; round < kRounds && !destroyQueue_.empty(); ++round) {
    std::vector<Ref<Object>> queue;
    queue.swap(destroyQueue_);
    for (auto& ref : queue) {
      Object* o = ref.get();
      if (!o || o->IsDestroyed()) continue;
      if (auto* node = dynamic_cast<Node*>(o))
        DestroyNow(node);
      else if (auto* c = dynamic_cast<Component*>(o))
        DestroyNow(c);
    }
  }
  if (!destroyQueue_.empty())
    engine_.log().Error(
        "Destruction stopped after " + std::to_string(kRounds) +
        " rounds in one frame, each OnDestroy destroying more; the next frame goes on with " +
        std::to_string(destroyQueue_.size()) + " left");
  if (liveHoles_ > 64 && liveHoles_ * 4 > live_.size()) CompactLive();
}

bool World::RunOnDestroy(Node* node) {
  node->destroyed_ = true;
  bool called = false;
  // By index: an OnDestroy may add components to this very node, which then go with it. Those
  // are told in the next pass, so that one adding another every time cannot hold this loop.
  const size_t count = node->components_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = node->components_[i].get();
    if (c->IsDestroyed()) continue;
    c->destroyed_ = true;
    c->updatable_ = false;
    called = true;
    CallSafely("OnDestroy", c, &Component::OnDestroy);
  }
  for (size_t i = 0; i < node->children_.size(); ++i)
    called |= RunOnDestroy(node->children_[i].get());
  return called;
}

void World::DestroyNow(Node* node) {
  // Until a pass calls nobody: an OnDestroy may add components anywhere in the dying tree, also
  // where the pass has been already, and each of them gets its OnDestroy too (bounded against
  // components that keep adding more).
  constexpr int kPasses = 16;
  int pass = 0;
  while (RunOnDestroy(node))
    if (++pass == kPasses) {
      engine_.log().Error("Destroying \"" + node->name + "\": OnDestroy calls kept adding " +
                          "components for " + std::to_string(kPasses) +
                          " passes; any added after that go without their OnDestroy");
      break;
    }
  // Unhook every component of the subtree, then free it in one go. Refs into the subtree read
  // as empty from here on, so that destructors running while it is taken apart cannot reach
  // back into it.
  auto forgetRefs = [](Object* o) {
    if (o->token_) o->token_->object = nullptr;
  };
  std::vector<Node*> stack{node};
  while (!stack.empty()) {
    Node* n = stack.back();
    stack.pop_back();
    for (size_t i = 0; i < n->components_.size();
         ++i) {  // stopping routines runs their destructors
      Unregister(n->components_[i].get());
      forgetRefs(n->components_[i].get());
    }
    for (auto& child : n->children_) stack.push_back(child.get());
    forgetRefs(n);
  }
  std::unique_ptr<Node> owned = DetachNode(node);
  owned.reset();
}

void World::DestroyNow(Component* c) {
  Node* node = c->node_;
  c->destroyed_ = true;
  c->updatable_ = false;
  CallSafely("OnDestroy", c, &Component::OnDestroy);
  Unregister(c);
  auto& list = node->components_;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == c; });
  if (it != list.end()) list.erase(it);
}

void World::Unregister(Component* c) {
  if (c->hasRoutines_) engine_.scheduler().StopRoutines(c);
  if (c->liveIndex_ < live_.size() && live_[c->liveIndex_] == c) {
    live_[c->liveIndex_] = nullptr;
    --liveCount_;
    ++liveHoles_;
  }
  c->liveIndex_ = SIZE_MAX;
}

void World::CompactLive() {
  if (updating_) return;
  size_t out = 0;
  for (Component* c : live_) {
    if (!c) continue;
    c->liveIndex_ = out;
    live_[out++] = c;
  }
  live_.resize(out);
  liveHoles_ = 0;
}

void World::DestroyAll() {
  // Every root, last created first: OnDestroy runs for all, then the tree is freed.
  while (!roots_.empty()) DestroyNow(roots_.back().get());
  destroyQueue_.clear();
  startQueue_.clear();
  awakeQueue_.clear();
  CompactLive();
}

}  // namespace vt
