// The node tree: local and world transforms through a parent chain, moving and turning nodes,
// re-parenting, the world-value cache and the active flag.

#include <string>
#include <vector>

#include "tests/Engine/EngineFixture.h"

namespace vt::test {
namespace {

const Vector3 kX(1, 0, 0), kY(0, 1, 0), kZ(0, 0, 1);

Quaternion Turn(float degrees, const Vector3& axis) {
  return AngleAxis(degrees, axis);
}

// A small chain used by several tests:
//   a: at (1, 2, 3), turned 90 degrees about Y, scale 2
//   b: under a at local (1, 0, 0), turned 90 degrees about X
//   c: under b at local (0, 1, 0)
class NodeTest : public EngineTest {
 protected:
  NodeTest() {
    a = world().CreateNode("a");
    a->SetLocalPosition({1, 2, 3});
    a->SetLocalRotation(Turn(90, kY));
    a->SetLocalScale({2, 2, 2});
    b = world().CreateNode("b", a);
    b->SetLocalPosition({1, 0, 0});
    b->SetLocalRotation(Turn(90, kX));
    c = world().CreateNode("c", b);
    c->SetLocalPosition({0, 1, 0});
  }
  Node* a;
  Node* b;
  Node* c;
};

TEST_F(NodeTest, WorldValuesComposeThroughTheParentChain) {
  // Turning 90 degrees about Y takes +X to -Z and +Z to +X; about X it takes +Y to +Z.
  EXPECT_TRUE(Near(b->position(), {1, 2, 1}));
  // c sits at (1, 0, 1) in a's space: scaled by 2, turned, moved.
  EXPECT_TRUE(Near(c->position(), {3, 2, 1}));
  EXPECT_TRUE(Near(c->rotation() * kY, kX));  // c's up: X-turn to +Z, then Y-turn to +X
  EXPECT_TRUE(Near(c->rotation() * kZ, -kY));
  EXPECT_TRUE(Near(c->TransformPoint({0, 0, 0}), c->position()));
  EXPECT_TRUE(Near(c->TransformPoint(kX), {3, 2, -1}));  // a's scale of 2 reaches c's axes
  EXPECT_TRUE(Near(c->InverseTransformPoint({3, 2, -1}), kX));
}

TEST_F(NodeTest, LocalRotationIsStoredNormalisedAndAZeroQuaternionIsTheIdentity) {
  Node* n = world().CreateNode("n");
  n->SetLocalRotation(QuaternionXYZW(0, 0, 3, 3));  // 90 degrees about Z, not unit length
  EXPECT_NEAR(glm::length(n->localRotation()), 1.0f, 1e-6f);
  EXPECT_TRUE(Near(n->rotation() * kX, kY));
  n->SetLocalRotation(QuaternionXYZW(0, 0, 0, 0));
  EXPECT_TRUE(Near(n->rotation() * kX, kX));
}

TEST_F(NodeTest, WorldPositionAndRotationCanBeSetUnderATurnedScaledParent) {
  b->SetPosition({3, 2, 1});
  EXPECT_TRUE(Near(b->position(), {3, 2, 1}));
  // Undo a's move, turn and scale: (2, 0, -2) turned back is (2, 0, 2), halved is (1, 0, 1).
  EXPECT_TRUE(Near(b->localPosition(), {1, 0, 1}));

  const Quaternion wanted = Turn(30, kZ) * Turn(-45, kX);
  b->SetRotation(wanted);
  EXPECT_TRUE(Near(b->rotation() * kX, wanted * kX));
  EXPECT_TRUE(Near(b->rotation() * kY, wanted * kY));
  EXPECT_TRUE(Near(a->rotation() * (b->localRotation() * kY), wanted * kY));
  EXPECT_TRUE(Near(b->position(), {3, 2, 1}));  // turning does not move it
  EXPECT_TRUE(Near(c->position(), b->TransformPoint({0, 1, 0})));
}

TEST_F(NodeTest, TranslateMovesAlongOwnOrWorldAxes) {
  struct Case {
    const char* what;
    bool worldSpace;
    Vector3 expectedMove;
  };
  const Case cases[] = {
      // b's own X is a's X turned about Y: world -Z; the move is not scaled by a's scale.
      {"own axes", false, {0, 0, -1}},
      {"world axes", true, {1, 0, 0}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    b->SetLocalPosition({1, 0, 0});
    b->SetLocalRotation(IdentityRotation());
    const Vector3 before = b->position();
    b->Translate(kX, k.worldSpace);
    EXPECT_TRUE(Near(b->position() - before, k.expectedMove));
  }
}

TEST_F(NodeTest, RotateTurnsAboutZThenXThenYInOwnAxes) {
  struct Case {
    Vector3 euler;
    Vector3 in, out;
  };
  const Case cases[] = {
      {{0, 0, 90}, kX, kY},
      {{90, 0, 0}, kY, kZ},
      {{0, 90, 0}, kZ, kX},
      // Z first: X to Y; then X: Y to Z; then Y: Z to X. Any other order ends elsewhere.
      {{90, 90, 90}, kX, kX},
      {{90, 0, 90}, kX, kZ},
      {{90, 90, 90}, kY, kZ},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message()
                 << "euler " << k.euler.x << " " << k.euler.y << " " << k.euler.z);
    Node* n = world().CreateNode("n");
    n->Rotate(k.euler);
    EXPECT_TRUE(Near(n->rotation() * k.in, k.out));
  }
}

TEST_F(NodeTest, RotateComposesWithTheCurrentRotationInOwnAxes) {
  Node* n = world().CreateNode("n");
  n->SetLocalRotation(Turn(90, kY));
  n->Rotate({90, 0, 0});
  // About its own X (world -Z after the first turn): up goes to own +Z, which is world +X.
  EXPECT_TRUE(Near(n->rotation() * kY, kX));
  n->Rotate({0, 0, 0});
  EXPECT_TRUE(Near(n->rotation() * kY, kX));
}

TEST_F(NodeTest, RotateAroundMovesOnTheCircleAndTurnsByTheSameRotation) {
  struct Case {
    const char* what;
    Node* parent;
    Vector3 axis;
  };
  Node* plainParent = nullptr;
  const Case cases[] = {
      {"root", plainParent, {0, 1, 0}},
      {"unnormalised axis", plainParent, {0, 5, 0}},
      {"under a turned, scaled parent", a, {0, 1, 0}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Node* n = world().CreateNode("n", k.parent);
    n->SetPosition({2, 0, 0});
    n->SetRotation(IdentityRotation());
    n->RotateAround({1, 0, 0}, k.axis, 90);
    EXPECT_TRUE(Near(n->position(), {1, 0, -1}));  // (1, 0, 0) from the point, turned to (0, 0, -1)
    EXPECT_TRUE(Near(n->rotation() * kX, -kZ));
    n->RotateAround({1, 0, 0}, k.axis, 270);  // the rest of the circle
    EXPECT_TRUE(Near(n->position(), {2, 0, 0}));
    EXPECT_TRUE(Near(n->rotation() * kX, kX));
  }
}

TEST_F(NodeTest, RotateAroundAZeroAxisChangesNothing) {
  Node* n = world().CreateNode("n");
  n->SetPosition({2, 0, 0});
  n->RotateAround({0, 0, 0}, {0, 0, 0}, 90);
  EXPECT_TRUE(Near(n->position(), {2, 0, 0}));
  EXPECT_TRUE(Near(n->rotation() * kX, kX));
}

TEST_F(NodeTest, SetParentKeepsTheWorldPoseOrTheLocalValues) {
  Node* n = world().CreateNode("n");
  n->SetLocalPosition({4, 5, 6});
  n->SetLocalRotation(Turn(45, kZ));
  const Vector3 tip = n->TransformPoint(kX);

  n->SetParent(b, /*worldPositionStays=*/true);
  EXPECT_EQ(n->parent(), b);
  EXPECT_TRUE(Near(n->position(), {4, 5, 6}));
  EXPECT_TRUE(Near(n->rotation() * kX, Turn(45, kZ) * kX));
  // The whole pose stays, size included: a point on the node does not move in the world.
  EXPECT_TRUE(Near(n->TransformPoint(kX), tip));

  n->SetParent(nullptr, true);  // and back out from under a's scale
  EXPECT_EQ(n->parent(), nullptr);
  EXPECT_TRUE(Near(n->position(), {4, 5, 6}));
  EXPECT_TRUE(Near(n->TransformPoint(kX), tip));
  EXPECT_TRUE(Near(n->localScale(), {1, 1, 1}));

  Node* m = world().CreateNode("m");
  m->SetLocalPosition({0, 1, 0});
  m->SetParent(b, /*worldPositionStays=*/false);
  EXPECT_TRUE(Near(m->localPosition(), {0, 1, 0}));
  EXPECT_TRUE(Near(m->localScale(), {1, 1, 1}));
  EXPECT_TRUE(
      Near(m->position(), c->position()));  // the same place as c, which has the same local values
}

TEST_F(NodeTest, SetParentMovesTheNodeBetweenChildLists) {
  c->SetParent(a, false);
  ASSERT_EQ(a->children().size(), 2u);
  EXPECT_EQ(a->children()[1].get(), c);
  EXPECT_TRUE(b->children().empty());
  c->SetParent(nullptr, false);
  EXPECT_TRUE(a->children().size() == 1 && a->children()[0].get() == b);
  EXPECT_EQ(world().roots().back().get(), c);
  EXPECT_EQ(world().Find("c"), c);
}

TEST_F(NodeTest, SetParentToItselfOrADescendantIsRefused) {
  const Vector3 before = a->position();
  for (Node* target : {a, b, c}) {
    a->SetParent(target);
    EXPECT_EQ(a->parent(), nullptr);
  }
  b->SetParent(c);
  EXPECT_EQ(b->parent(), a);
  EXPECT_EQ(c->parent(), b);
  ASSERT_EQ(b->children().size(), 1u);
  EXPECT_EQ(b->children()[0].get(), c);
  EXPECT_EQ(world().Find("a/b/c"), c);
  EXPECT_TRUE(Near(a->position(), before));
}

TEST_F(NodeTest, WorldValuesFollowChangesHigherUpTheChain) {
  struct Case {
    const char* what;
    void (*change)(Node* a, Node* b, Node* other);
    Vector3 expected;
  };
  const Case cases[] = {
      {"grandparent moved",
       [](Node* a, Node*, Node*) {
         a->SetLocalPosition({11, 2, 3});
       },
       {13, 2, 1}},
      {"grandparent scaled",
       [](Node* a, Node*, Node*) {
         a->SetLocalScale({1, 1, 1});
       },
       {2, 2, 2}},
      {"parent turned back",
       [](Node*, Node* b, Node*) { b->SetLocalRotation(IdentityRotation()); },
       {1, 4, 1}},
      {"parent moved to another root",
       [](Node*, Node* b, Node* other) { b->SetParent(other, false); },
       {1, 0, 1}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    a->SetLocalPosition({1, 2, 3});
    a->SetLocalScale({2, 2, 2});
    b->SetLocalRotation(Turn(90, kX));
    b->SetParent(a, false);
    Node* other = world().CreateNode("other");
    ASSERT_TRUE(Near(c->position(), {3, 2, 1}));  // fills every cache on the chain
    ASSERT_TRUE(Near(b->position(), {1, 2, 1}));
    k.change(a, b, other);
    EXPECT_TRUE(Near(c->position(), k.expected));
  }
}

TEST_F(NodeTest, FindFollowsPathsOfNames) {
  EXPECT_EQ(world().Find("a"), a);
  EXPECT_EQ(world().Find("a/b/c"), c);
  EXPECT_EQ(a->Find("b/c"), c);
  EXPECT_EQ(world().Find("a/c"), nullptr);
  EXPECT_EQ(world().Find("a//b"), nullptr);
  EXPECT_EQ(world().Find(""), nullptr);
  // Two siblings of one name: the path goes on through whichever has the rest of it.
  Node* b2 = world().CreateNode("b", a);
  Node* d = world().CreateNode("d", b2);
  EXPECT_EQ(world().Find("a/b/d"), d);
  EXPECT_EQ(world().Find("a/b"), b);
}

TEST_F(NodeTest, ActiveInHierarchyFollowsTheParents) {
  c->SetActive(false);
  EXPECT_FALSE(c->activeInHierarchy());
  a->SetActive(false);
  EXPECT_FALSE(a->activeInHierarchy());
  EXPECT_FALSE(b->activeInHierarchy());
  EXPECT_TRUE(b->activeSelf());
  Node* late = world().CreateNode("late", b);
  EXPECT_FALSE(late->activeInHierarchy());

  a->SetActive(true);
  EXPECT_TRUE(b->activeInHierarchy());
  EXPECT_TRUE(late->activeInHierarchy());
  EXPECT_FALSE(c->activeInHierarchy());  // its own flag is still off
  c->SetActive(true);
  EXPECT_TRUE(c->activeInHierarchy());

  Node* off = world().CreateNode("off");
  off->SetActive(false);
  b->SetParent(off);
  EXPECT_FALSE(b->activeInHierarchy());
  EXPECT_FALSE(c->activeInHierarchy());
  b->SetParent(a);
  EXPECT_TRUE(c->activeInHierarchy());
}

}  // namespace
}  // namespace vt::test
