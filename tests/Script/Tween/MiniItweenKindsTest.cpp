// The tween kinds that turn nodes, colour materials, drive the time scale and feed values to
// callbacks, on the virtual clock.

#include <memory>
#include <string>
#include <vector>

#include "Engine/AnimationCurve.h"
#include "Engine/MeshRenderer.h"
#include "tests/Script/TweenFixture.h"

namespace tween_test {
namespace {

const vt::Vector3 kX(1, 0, 0), kY(0, 1, 0), kZ(0, 0, 1);

// --- Rotate --------------------------------------------------------------------------------

TEST_F(TweenTest, RotateHalfWayIsTheNormalisedAverageOfTheTwoRotations) {
  const vt::Quaternion end = vt::EulerDegrees({0, 90, 0});
  MiniItween::RotateTo(node, vt::Vector3(0, 90, 0), 1);
  Frames(30);
  const vt::Quaternion start = vt::IdentityRotation();
  // Component by component, half way from (0, 0, 0, 1) to (0, 0.7071, 0, 0.7071) is (0, 0.3536, 0,
  // 0.8536). Normalised, that is (0, 0.3827, 0, 0.9239), a turn of 45 degrees about Y. The tween
  // lasts 60 frames, so 30 frames reach its middle.
  const vt::Quaternion average = vt::NormalizedRotation(vt::QuaternionXYZW(
      (start.x + end.x) / 2, (start.y + end.y) / 2, (start.z + end.z) / 2, (start.w + end.w) / 2));
  const vt::Quaternion now = node->localRotation();
  EXPECT_NEAR(now.x, average.x, 1e-6f);
  EXPECT_NEAR(now.y, average.y, 1e-6f);
  EXPECT_NEAR(now.z, average.z, 1e-6f);
  EXPECT_NEAR(now.w, average.w, 1e-6f);
  EXPECT_TRUE(
      SameRotation(now, vt::AngleAxis(45, kY)));  // for a half way the same as turning evenly
  Frames(30);
  EXPECT_TRUE(SameRotation(node->localRotation(), vt::AngleAxis(90, kY)));
  EXPECT_TRUE(Tweens().empty());
}

// Euler angles follow the engine's order: the turn about Z first, then X, then Y.
TEST_F(TweenTest, RotateEulerAnglesTurnZThenXThenY) {
  MiniItween::RotateTo(node, vt::Vector3(30, 90, 20), 0.5f, Ease::EaseInOutCubic);
  Frames(30);
  // In a quaternion product the right-hand factor acts first, so this reads Z, X, Y from right to
  // left.
  const vt::Quaternion expected =
      vt::AngleAxis(90, kY) * vt::AngleAxis(30, kX) * vt::AngleAxis(20, kZ);
  EXPECT_TRUE(SameRotation(node->localRotation(), expected));
}

TEST_F(TweenTest, RotateInWorldOrParentSpace) {
  for (bool useWorld : {false, true}) {
    SCOPED_TRACE(useWorld ? "world" : "parent-relative");
    vt::Node* parent = world().CreateNode("Parent");
    // A parent at rest would make local and world rotation equal, and the test could not tell the
    // two modes apart. The turn about Z keeps them different, which the last check of the loop
    // confirms.
    parent->SetLocalRotation(vt::AngleAxis(90, kZ));
    vt::Node* child = world().CreateNode("Child", parent);
    const vt::Quaternion target = vt::AngleAxis(90, kY);
    MiniItween::RotateTo(child, target, 0.5f, Ease::Linear, useWorld);
    Frames(30);
    EXPECT_TRUE(SameRotation(useWorld ? child->rotation() : child->localRotation(), target));
    EXPECT_FALSE(SameRotation(useWorld ? child->localRotation() : child->rotation(), target));
  }
}

TEST_F(TweenTest, RotateWithEasingInterpolatesByTheEasedValue) {
  const vt::Quaternion end = vt::AngleAxis(120, kZ);
  MiniItween::RotateTo(node, end, 1, Ease::EaseInQuad);
  Frames(30);
  // EaseInQuad squares the progress, so half the time gives a quarter of the way.
  const float f = 0.25f;
  // The start is the identity, so x, y and z grow from 0 and w falls from 1. With end = (0, 0,
  // 0.866, 0.5) the blend is (0, 0, 0.2165, 0.875), a turn of about 27.8 degrees. Turning evenly
  // would give 30, so this point tells the two methods apart, which the half way point cannot.
  const vt::Quaternion expected = vt::NormalizedRotation(
      vt::QuaternionXYZW(end.x * f, end.y * f, end.z * f, 1 + (end.w - 1) * f));
  EXPECT_TRUE(SameRotation(node->localRotation(), expected));
}

// --- Rotate around -------------------------------------------------------------------------

TEST_F(TweenTest, RotateAroundMovesAlongTheCircleAndTurnsTheNodeAlike) {
  node->SetPosition({1, 0, 0});
  MiniItween::RotateAround(node, vt::Vector3(0, 0, 0), kZ, 90, 1);
  Frames(30);
  // On the circle (not the chord): every step starts again from the recorded pose.
  const float h = std::sqrt(0.5f);
  // This is 45 degrees along the unit circle. A straight line between the ends would pass (0.5,
  // 0.5, 0) here.
  EXPECT_TRUE(Near(node->position(), {h, h, 0}));
  EXPECT_TRUE(SameRotation(node->rotation(), vt::AngleAxis(45, kZ)));
  Frames(30);
  EXPECT_TRUE(Near(node->position(), {0, 1, 0}));  // a right-handed quarter turn about +Z
  EXPECT_TRUE(Near(node->rotation() * kX, kY));
  EXPECT_TRUE(Tweens().empty());
}

TEST_F(TweenTest, RotateAroundWithoutTurningItselfKeepsTheOrientation) {
  const vt::Quaternion tilt = vt::AngleAxis(30, kX);
  node->SetPosition({1, 0, 0});
  node->SetRotation(tilt);
  // The last argument, false, moves the node without turning it. The starting tilt is not the
  // identity, so a rotation that was reset rather than left alone would show too.
  MiniItween::RotateAround(node, vt::Vector3(0, 0, 0), kZ, 90, 1, Ease::EaseInQuad, false);
  Frames(30);
  const float a = 22.5f * vt::kDeg2Rad;  // a quarter of the way: EaseInQuad at one half
  EXPECT_TRUE(Near(node->position(), {std::cos(a), std::sin(a), 0}));
  EXPECT_TRUE(SameRotation(node->rotation(), tilt));
  Frames(30);
  EXPECT_TRUE(Near(node->position(), {0, 1, 0}));
  EXPECT_TRUE(SameRotation(node->rotation(), tilt));
}

TEST_F(TweenTest, RotateAroundWithEasingTurnsTheNodeToo) {
  node->SetPosition({0, 0, 2});
  MiniItween::RotateAround(node, vt::Vector3(0, 0, 0), kY, -90, 0.5f, Ease::Linear);
  Frames(30);
  // A right-handed quarter turn about +Y takes +z to +x, so -90 degrees takes (0, 0, 2) to (-2, 0,
  // 0).
  EXPECT_TRUE(Near(node->position(), {-2, 0, 0}));
  EXPECT_TRUE(SameRotation(node->rotation(), vt::AngleAxis(-90, kY)));
}

// An arc between two points, given by its angle, with prefer deciding on which side the centre
// lies. The axis is (0, 0, -1) in each case, so a positive turn is clockwise seen from +z and a
// negative one goes the other way.
struct ArcCase {
  const char* what;
  vt::Vector3 from;
  vt::Vector3 toPos;
  float angle;
  int prefer;
  vt::Vector3 point;  // the centre of the arc
  float turn;         // the angle recorded, about (0, 0, -1)
};

TEST_F(TweenTest, RotateAroundAlongAnArcEndsOnItsTarget) {
  // The centre lies off the midpoint of the chord by half the chord divided by tan(angle / 2). In
  // the first case that is 1 / tan(45) = 1, so (1, 0) moves to (1, -1); at 180 degrees it is 0. A
  // flip mirrors the centre across the chord and negates the turn, so the arc still ends at toPos.
  // The half turn with prefer 3 has its centre on the chord, and the sign alone makes it pass
  // above.
  const ArcCase cases[] = {
      {"quarter", {0, 0, 0}, {2, 0, 0}, 90, 1, {1, -1, 0}, 90},
      {"half: the centre is the midpoint", {0, 0, 0}, {2, 0, 0}, 180, 1, {1, 0, 0}, 180},
      {"a negative angle counts as positive", {0, 0, 0}, {2, 0, 0}, -90, 1, {1, -1, 0}, 90},
      {"raised off the plane", {0, 0, 1}, {2, 0, 1}, 90, 1, {1, -1, 1}, 90},
      {"prefer 2 flips to the +x side", {0, 0, 0}, {2, -2, 0}, 90, 2, {2, 0, 0}, -90},
      {"prefer 2 keeps a centre on the +x side", {0, 0, 0}, {2, 2, 0}, 90, 2, {2, 0, 0}, 90},
      {"prefer 3 keeps a centre below", {0, 0, 0}, {2, 0, 0}, 90, 3, {1, -1, 0}, 90},
      {"prefer 3 flips a centre above", {0, 0, 0}, {-2, 0, 0}, 90, 3, {-1, -1, 0}, -90},
      {"prefer 3, a half turn", {0, 0, 0}, {-2, 0, 0}, 180, 3, {-1, 0, 0}, -180},
      {"an unknown prefer is prefer 1", {0, 0, 0}, {2, 0, 0}, 90, 7, {1, -1, 0}, 90},
  };
  for (const ArcCase& c : cases) {
    SCOPED_TRACE(c.what);
    vt::Node* n = world().CreateNode("Arc");
    n->SetPosition(c.from);
    MiniItween* t = MiniItween::RotateAround(n, c.toPos, c.angle, 1, Ease::Linear, false, c.prefer);
    ASSERT_TRUE(t->myExtraData && t->myExtraData->rotateAroundInfo);
    const ForMiniItween::RotateAroundInfo& info = *t->myExtraData->rotateAroundInfo;
    EXPECT_TRUE(Near(info.v3_Point, c.point));
    EXPECT_NEAR(info.f_Angle, c.turn, 1e-4f);
    EXPECT_EQ(info.v3_Axis, vt::Vector3(0, 0, -1));
    EXPECT_EQ(info.v3_OldPos, c.from);
    const float radius = glm::length(c.from - c.point);
    Frames(30);
    // In the first case the radius is sqrt(2), while the middle of the chord is just 1 from the
    // centre, so cutting straight across would fail here.
    EXPECT_NEAR(glm::length(n->position() - c.point), radius, 1e-4f);  // on the circle
    Frames(30);
    EXPECT_TRUE(Near(n->position(), c.toPos, 1e-4f));
  }
  EXPECT_TRUE(Logged(vt::LogLevel::Info, "就不能看看说明吗，啊"));
  EXPECT_EQ(log().entries().size(), 1u);  // only the unknown prefer complained
}

TEST_F(TweenTest, RotateAroundPreferFourPicksASideAtRandomAndStillArrives) {
  std::vector<vt::Node*> nodes;
  int clockwise = 0, counter = 0;
  // The side is random, so a single node would prove nothing. If both sides are equally likely,
  // all 16 fall on the same one about once in 32768 runs.
  for (int i = 0; i < 16; ++i) {
    vt::Node* n = world().CreateNode("Arc");
    MiniItween* t =
        MiniItween::RotateAround(n, vt::Vector3(0, 2, 0), 60, 0.5f, Ease::Linear, true, 4);
    (t->myExtraData->rotateAroundInfo->f_Angle > 0 ? clockwise : counter)++;
    nodes.push_back(n);
  }
  EXPECT_GT(clockwise, 0);
  EXPECT_GT(counter, 0);
  Frames(30);
  for (vt::Node* n : nodes) EXPECT_TRUE(Near(n->position(), {0, 2, 0}, 1e-4f));
}

// --- Colour --------------------------------------------------------------------------------

class ColorTweenTest : public TweenTest {
 protected:
  // Both renderers hold the same material, opaque blue. The tests watch the second renderer and
  // this pointer to see that a tween on the node leaves the original alone.
  ColorTweenTest() {
    material = std::make_shared<vt::Material>("Tile/Tile1", vt::Color(0, 0, 1, 1));
    renderer = node->AddComponent<vt::MeshRenderer>(material);
    otherRenderer = world().CreateNode("Other")->AddComponent<vt::MeshRenderer>(material);
  }
  V4 Shown() const { return V4(renderer->sharedMaterial->color()); }
  std::shared_ptr<vt::Material> material;
  vt::MeshRenderer* renderer;
  vt::MeshRenderer* otherRenderer;
};

TEST_F(ColorTweenTest, ColorFromToShowsTheFromColourAtOnce) {
  MiniItween::ColorFromTo(node, V4(1, 0, 0, 1), V4(0, 1, 0, 0), 1, Ease::Linear);
  EXPECT_EQ(Shown(), V4(1, 0, 0, 1));  // before any frame
  Frames(30);
  EXPECT_TRUE(Near(Shown(), V4(0.5f, 0.5f, 0, 0.5f)));
  Frames(30);
  EXPECT_EQ(Shown(), V4(0, 1, 0, 0));
  // The tween paints this node's own copy of the material; the other node keeps the original.
  EXPECT_EQ(otherRenderer->sharedMaterial->color(), vt::Color(0, 0, 1, 1));
  EXPECT_EQ(material->color(), vt::Color(0, 0, 1, 1));
}

TEST_F(ColorTweenTest, ColorToStartsFromTheCurrentColour) {
  MiniItween::ColorTo(node, V4(1, 1, 1, 0), 1);
  Frames(30);
  EXPECT_TRUE(Near(Shown(), V4(0.5f, 0.5f, 1, 0.5f)));
  Frames(30);
  EXPECT_EQ(Shown(), V4(1, 1, 1, 0));
}

TEST_F(TweenTest, AColourTweenWithoutARendererWritesNothing) {
  int calls = 0;
  // The tween still runs its 12 frames and reports its end once. Fifteen frames go past that, so a
  // callback made every frame would give a higher count.
  MiniItween::ColorTo(node, V4(1, 0, 0, 1), 0.2f, Ease::Linear)->myDelegateFunc.Add([&] {
    ++calls;
  });
  Frames(15);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(node->components().empty());
}

// --- Time scale ----------------------------------------------------------------------------

TEST_F(TweenTest, TimeScaleRunsTheWorldSlowAndRecoversOverRealTime) {
  MiniItween::TimeScale(vt::AnimationCurve::Linear(0, 0.2f, 1, 1), 2);
  vt::Ref<vt::Node> item = MiniItween::miniItween_TimeScaleItem;
  ASSERT_TRUE(item);
  EXPECT_EQ(item->name, "MiniItween_TimeScaleItem");
  Frames(60);
  // One second of two along the curve from 0.2 to 1: 0.2 + 0.8 * 0.5 = 0.6. The frames count real
  // time; progress measured on the slowed clock would lag behind this.
  EXPECT_NEAR(engine.time().timeScale(), 0.6f, 1e-5f);  // the curve at one half
  Frames(59);
  EXPECT_LT(engine.time().timeScale(), 1.0f);
  Frames(1);  // 2 s of real time, even though the world ran slow
  EXPECT_EQ(engine.time().timeScale(), 1.0f);
  // About 1.2 s of scaled time passed in those 2 s (the average of 0.2 and 1, twice).
  EXPECT_NEAR(engine.time().time(), 1.2f, 0.02f);
  EXPECT_TRUE(Tweens(item.get()).empty());
  // The node outlives its tween by half a second of real time.
  Frames(29);
  // After 29 frames of the half second the node is still there. The 30th removes it and empties
  // the static reference as well.
  EXPECT_TRUE(item);
  Frames(1);
  EXPECT_FALSE(item);
  EXPECT_FALSE(MiniItween::miniItween_TimeScaleItem);
  EXPECT_EQ(engine.time().timeScale(), 1.0f);
}

// A curve that ends at 0 stops the scaled clock; the node still goes half a second later.
TEST_F(TweenTest, TimeScaleNodeGoesOnTheRealClockEvenWhenTimeStands) {
  MiniItween::TimeScale(vt::AnimationCurve::Linear(0, 1, 1, 0), 1);
  vt::Ref<vt::Node> item = MiniItween::miniItween_TimeScaleItem;
  Frames(60);
  EXPECT_EQ(engine.time().timeScale(), 0.0f);
  const float frozen = engine.time().time();
  Frames(30);
  EXPECT_FALSE(item);
  EXPECT_EQ(engine.time().time(), frozen);
}

TEST_F(TweenTest, TimeScaleAgainHalfWayRestartsFromTheNewCurve) {
  MiniItween::TimeScale(vt::AnimationCurve::Linear(0, 0.2f, 1, 1), 2);
  vt::Ref<vt::Node> first = MiniItween::miniItween_TimeScaleItem;
  Frames(60);
  MiniItween::TimeScale(vt::AnimationCurve::Linear(0, 0.5f, 1, 0.9f), 2);
  vt::Ref<vt::Node> second = MiniItween::miniItween_TimeScaleItem;
  // The second call makes a new node at once, while the old one is gone by the next frame.
  EXPECT_FALSE(first == second);
  Frames(1);
  EXPECT_FALSE(first);  // gone, and its tween set nothing more
  // One frame of 120 into the new curve, which climbs 0.4 from 0.5. The old tween, had it still
  // written, would have put the scale near 0.6.
  EXPECT_NEAR(engine.time().timeScale(), 0.5f + 0.4f / 120, 1e-5f);
  int items = 0;
  // The comparison adds 0 or 1, so this counts the top-level nodes with that name; a restart may
  // not leave two.
  for (const auto& root : world().roots()) items += root->name == "MiniItween_TimeScaleItem";
  EXPECT_EQ(items, 1);
  Frames(119);
  EXPECT_EQ(engine.time().timeScale(), 0.9f);  // 2 s after the restart
  EXPECT_TRUE(Tweens(second.get()).empty());
}

// --- Value callback ------------------------------------------------------------------------

TEST_F(TweenTest, V4DelegateIsCalledAtCreationThenEveryFrameAndLastWithTheToValue) {
  std::vector<V4> values;
  const V4 from(0, 0, 0, 0), to(4, 8, 12, 16);
  MiniItween* t = MiniItween::V4DelegateFromTo(node, from, to, 0.5f, Ease::Linear,
                                               [&](V4 v) { values.push_back(v); });
  ASSERT_EQ(values.size(), 1u);
  EXPECT_EQ(values[0], from);
  std::vector<std::string> second;
  // This delegate joins after the call made at creation, so it stays one behind: 15 calls against
  // 16 after 15 frames.
  t->myExtraData->AddV4Delegate([&](V4) { second.push_back("second"); });
  Frames(15);
  ASSERT_EQ(values.size(), 16u);
  EXPECT_TRUE(Near(values.back(), V4(2, 4, 6, 8)));
  EXPECT_EQ(second.size(), 15u);
  Frames(15);
  // One call at creation plus one for each of the 30 frames. The count stands at 31 after more
  // frames, so a finished tween makes no further calls.
  ASSERT_EQ(values.size(), 31u);
  EXPECT_EQ(values.back(), to);
  Frames(15);
  EXPECT_EQ(values.size(), 31u);
  EXPECT_TRUE(Tweens().empty());
  EXPECT_EQ(node->localPosition(), vt::Vector3(0, 0, 0));  // the node only hosts it
}

}  // namespace
}  // namespace tween_test
