// Checked references: a Ref reads as empty once its object is gone, however it went, and a Ref
// that outlives its object (or the whole engine) neither crashes nor leaks.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "tests/Engine/EngineFixture.h"

namespace vt::test {
namespace {

class Thing : public Component {
 public:
  std::function<void(Thing&)> onDestroy;
  void OnDestroy() override {
    if (onDestroy) onDestroy(*this);
  }
};

class RefTest : public EngineTest {
 public:
  // root
  //   mid  (Thing)
  //     leaf  (Thing)
  RefTest() {
    root = world().CreateNode("root");
    mid = world().CreateNode("mid", root);
    leaf = world().CreateNode("leaf", mid);
    midThing = mid->AddComponent<Thing>();
    leafThing = leaf->AddComponent<Thing>();
  }
  Node* root;
  Node* mid;
  Node* leaf;
  Thing* midThing;
  Thing* leafThing;
};

TEST_F(RefTest, ARefReadsEmptyOnceItsObjectIsDestroyedHoweverItWent) {
  enum class Target { MidNode, MidThing, LeafNode, LeafThing };
  struct Case {
    const char* what;
    Target target;
    std::function<void(RefTest&)> destroy;
  };
  const Case cases[] = {
      {"component destroyed", Target::MidThing, [](RefTest& t) { Destroy(t.midThing); }},
      {"node destroyed", Target::MidNode, [](RefTest& t) { Destroy(t.mid); }},
      {"component with its node", Target::MidThing, [](RefTest& t) { Destroy(t.mid); }},
      {"child with its parent", Target::LeafNode, [](RefTest& t) { Destroy(t.mid); }},
      {"grandchild's component with the root", Target::LeafThing,
       [](RefTest& t) { Destroy(t.root); }},
      {"component removed", Target::LeafThing,
       [](RefTest& t) { t.leaf->RemoveComponent(t.leafThing); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Ref<Object> ref;
    switch (k.target) {
      case Target::MidNode:
        ref = Ref<Node>(mid);
        break;
      case Target::MidThing:
        ref = Ref<Thing>(midThing);
        break;
      case Target::LeafNode:
        ref = Ref<Node>(leaf);
        break;
      case Target::LeafThing:
        ref = Ref<Thing>(leafThing);
        break;
    }
    const Object* target = ref.get();
    ASSERT_NE(target, nullptr);
    k.destroy(*this);
    EXPECT_EQ(ref.get(), target);  // until the end of the frame
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_TRUE(ref == nullptr);
    // A fresh tree for the next case.
    if (Node* old = world().Find("root")) Destroy(old);
    Frames(1);
    root = world().CreateNode("root");
    mid = world().CreateNode("mid", root);
    leaf = world().CreateNode("leaf", mid);
    midThing = mid->AddComponent<Thing>();
    leafThing = leaf->AddComponent<Thing>();
  }
}

TEST_F(RefTest, CopiesMovesAndConversionsFollowTheSameObject) {
  Ref<Thing> a(midThing);
  Ref<Thing> copy(a);
  Ref<Thing> assigned;
  assigned = a;
  Ref<Thing>& alias = assigned;
  assigned = alias;  // assigning to itself keeps it
  Ref<Thing> moved(std::move(copy));
  Ref<Thing> moveAssigned;
  moveAssigned = std::move(moved);
  Ref<Component> asComponent(a);
  Ref<Object> asObject(asComponent);
  EXPECT_FALSE(copy);   // NOLINT: moved from on purpose
  EXPECT_FALSE(moved);  // NOLINT
  for (Thing* t : {a.get(), assigned.get(), moveAssigned.get()}) EXPECT_EQ(t, midThing);
  EXPECT_EQ(asComponent.get(), midThing);
  EXPECT_EQ(asObject.get(), static_cast<Object*>(midThing));
  EXPECT_TRUE(a == assigned);
  EXPECT_FALSE(a == Ref<Thing>(leafThing));

  assigned = Ref<Thing>(leafThing);  // re-pointing one copy leaves the others alone
  EXPECT_EQ(assigned.get(), leafThing);
  EXPECT_EQ(a.get(), midThing);

  Destroy(mid);
  Frames(1);
  for (const Ref<Thing>* r : {&a, &assigned, &moveAssigned}) EXPECT_FALSE(*r);
  EXPECT_FALSE(asComponent);
  EXPECT_FALSE(asObject);
  // Copies and conversions of an empty ref are empty too.
  Ref<Thing> late(a);
  Ref<Component> lateConverted(a);
  EXPECT_FALSE(late);
  EXPECT_FALSE(lateConverted);
  EXPECT_TRUE(Ref<Thing>() == nullptr);
  EXPECT_TRUE(Ref<Thing>(nullptr) == nullptr);
}

TEST_F(RefTest, ARefToAnObjectOutsideAnyWorldEmptiesWhenItIsFreed) {
  auto loose = std::make_unique<Thing>();
  Ref<Thing> ref(loose.get());
  Ref<Object> other(ref);
  EXPECT_EQ(ref.get(), loose.get());
  loose.reset();
  EXPECT_FALSE(ref);
  EXPECT_FALSE(other);
}

TEST_F(RefTest, RefsMadeFromObjectsBeingDestroyedEmptyOnceTheyAreFreed) {
  // While a tree goes, OnDestroy may take refs to objects whose own OnDestroy has already run
  // (and to itself). Those refs must read as empty afterwards, and nothing may leak.
  static std::vector<Ref<Object>> kept;
  kept.clear();
  midThing->onDestroy = [](Thing& self) {
    kept.emplace_back(&self);
    kept.emplace_back(&self.node());
  };
  leafThing->onDestroy = [this](Thing&) {
    ASSERT_TRUE(midThing->IsDestroyed());
    kept.emplace_back(midThing);  // destroyed, not yet freed
    kept.emplace_back(mid);
    kept.emplace_back(Ref<Thing>(midThing));
  };
  Destroy(root);
  Frames(1);
  ASSERT_EQ(kept.size(), 5u);
  for (const auto& r : kept) EXPECT_FALSE(r);
  kept.clear();
}

TEST_F(RefTest, WhileATreeIsFreedRefsIntoItReadEmpty) {
  // A destructor runs while the tree around it is being taken apart: refs to the nodes and
  // components of that tree must not lead back into it.
  class Watcher : public Component {
   public:
    Ref<Node> ownNode, parentNode;
    Ref<Component> sibling;
    int* seen = nullptr;
    ~Watcher() override {
      if (seen) *seen = (ownNode ? 1 : 0) + (parentNode ? 1 : 0) + (sibling ? 1 : 0);
    }
  };
  int seen = -1;
  Watcher* w = leaf->AddComponent<Watcher>();
  w->ownNode = leaf;
  w->parentNode = mid;
  w->sibling = leafThing;
  w->seen = &seen;
  Destroy(root);
  Frames(1);
  EXPECT_EQ(seen, 0);
}

TEST(RefOutlivingTheEngine, ReadsEmptyAndDoesNotLeak) {
  // The sanitizer build reports a leak of the shared token, or a read of freed memory.
  Ref<Node> node;
  Ref<Component> component;
  {
    TempFolder temp;
    NullPlatform platform;
    Engine engine(platform, EngineConfig{temp.path(), temp.path() / "data", 1});
    Node* n = engine.world().CreateNode("n");
    node = n;
    component = n->AddComponent<Thing>();
    platform.StepFrames(engine, 2);
    EXPECT_TRUE(node);
  }
  EXPECT_FALSE(node);
  EXPECT_FALSE(component);
  Ref<Node> copy(node);
  EXPECT_FALSE(copy);
}

}  // namespace
}  // namespace vt::test
