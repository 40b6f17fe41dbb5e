// The tween component on the virtual clock: its time base, finishing, callbacks, removal, and the
// move, scale and shake kinds.

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Engine/AnimationCurve.h"
#include "Engine/Random.h"
#include "Engine/TypeRegistry.h"
#include "Script/Tween/Easing.h"
#include "tests/Script/TweenFixture.h"

namespace tween_test {
namespace {

// --- Time base and finishing --------------------------------------------------------------

struct FinishCase {
  // Goes into SCOPED_TRACE, so a failing check names its row.
  const char* what;
  long framesBefore;    // how long the engine has run when the tween is created
  long durationFrames;  // the duration, in frames of 1/60 s
  bool scaled;
};

// A move from (0, 0, 0) to (10, 0, 0) stands half way after half its time and lands exactly on
// its target on the frame its time is over, however late in a session it starts.
TEST_F(TweenTest, MoveLandsExactlyOnTheFrameItsTimeIsOver) {
  // The last two unscaled rows straddle 1024 s: 61434 frames are 1023.9 s, and 60 frames later the
  // clock reads 1024.9 s. At 1024 the spacing of float values doubles from 2^-14 to 2^-13, so a
  // time base that rounds could finish a frame early or late there.
  const FinishCase cases[] = {
      {"1 s at once", 0, 60, false},
      {"1 s after 7 frames", 7, 60, false},
      {"1 s after 16.7 minutes", 60007, 60, false},
      {"0.3 s after 16.7 minutes", 60007, 18, false},
      {"1 s across 1024 s", 61434, 60, false},
      {"0.3 s across 1024 s", 61430, 18, false},
      {"scaled, 1 s at once", 0, 60, true},
      {"scaled, 0.3 s later", 12345, 18, true},
  };
  for (const FinishCase& c : cases) {
    SCOPED_TRACE(c.what);
    Frames(c.framesBefore - static_cast<long>(engine.time().frameCount()));
    node->SetLocalPosition({0, 0, 0});
    // The pointer is good until the frame that ends the tween, which removes the component from
    // the node. Nothing below may use t after that frame.
    MiniItween* t = MiniItween::MoveTo(node, vt::Vector3(10, 0, 0),
                                       static_cast<float>(c.durationFrames / 60.0));
    // MoveTo does not take the clock mode, so it is set on the returned tween before the first
    // frame steps it.
    t->b_handleScaleTime = c.scaled;
    // The duration is split as half, half less one, and one, so durationFrames has to be even: 18
    // frames run as 9 + 8 + 1, and 60 as 30 + 29 + 1.
    Frames(c.durationFrames / 2);
    EXPECT_NEAR(node->localPosition().x, 5.0f, 1e-3f);
    Frames(c.durationFrames / 2 - 1);
    EXPECT_LT(node->localPosition().x, 10.0f);
    ASSERT_EQ(Tweens().size(), 1u);
    Frames(1);
    // Exact equality, not Near: the last step has to leave the target itself, with no rounding
    // residue from the interpolation.
    EXPECT_EQ(node->localPosition(), vt::Vector3(10, 0, 0));
    EXPECT_TRUE(Tweens().empty());
    EXPECT_TRUE(node->components().empty());  // really gone, not only pending
    Frames(10);
    EXPECT_EQ(node->localPosition(), vt::Vector3(10, 0, 0));
  }
}

TEST_F(TweenTest, WorldAndParentRelativeMoves) {
  vt::Node* parent = world().CreateNode("Parent");
  parent->SetLocalPosition({100, 0, 0});
  node->SetParent(parent, false);
  // The last argument picks the space. With false the target is relative to the parent, so the
  // node ends at local (1, 0, 0), which is world (101, 0, 0) under the parent at x = 100.
  MiniItween::MoveTo(node, vt::Vector3(1, 0, 0), 0.5f, Ease::Linear, false);
  Frames(30);
  EXPECT_TRUE(Near(node->localPosition(), {1, 0, 0}));
  // The same numbers now name a world position, so x has to travel from 101 back to 1 although the
  // local position already equals the target.
  MiniItween::MoveTo(node, vt::Vector3(1, 0, 0), 0.5f, Ease::Linear, true);
  Frames(15);
  EXPECT_TRUE(Near(node->position(), {51, 0, 0}));  // half way from world (101, 0, 0) to (1, 0, 0)
  Frames(15);
  EXPECT_TRUE(Near(node->position(), {1, 0, 0}));
}

TEST_F(TweenTest, ScaleRunsFromTheCurrentScale) {
  node->SetLocalScale({2, 2, 2});
  MiniItween::ScaleTo(node, vt::Vector3(4, 0, 2), 1, Ease::EaseOutQuad);
  Frames(30);
  // EaseOutQuad at half time gives 1 - 0.5 * 0.5 = 0.75. From 2, x rises towards 4 to 3.5, y falls
  // towards 0 to 0.5, and z, whose start and target are equal, stays at 2.
  EXPECT_TRUE(Near(node->localScale(), {2 + 2 * 0.75f, 2 - 2 * 0.75f, 2}));
  Frames(30);
  EXPECT_EQ(node->localScale(), vt::Vector3(4, 0, 2));
  EXPECT_TRUE(Tweens().empty());
}

struct ZeroCase {
  const char* what;
  bool scaled;
  float timeScale;
};

// The row with time standing is the hardest one: scaled time never advances there, so the tween
// has to finish with an elapsed time of 0 and still write its target and call back once.
TEST_F(TweenTest, ADurationOfZeroFinishesOnTheFirstStep) {
  const ZeroCase cases[] = {
      {"real time", false, 1}, {"scaled", true, 1}, {"scaled, time standing", true, 0}};
  for (const ZeroCase& c : cases) {
    SCOPED_TRACE(c.what);
    engine.time().SetTimeScale(c.timeScale);
    // The row before left the node on the target. Without this reset a later row would pass even
    // if its tween wrote nothing.
    node->SetLocalPosition({0, 0, 0});
    int calls = 0;
    MiniItween* t = MiniItween::MoveTo(node, vt::Vector3(3, 4, 5), 0);
    t->b_handleScaleTime = c.scaled;
    t->myDelegateFunc.Add([&] { ++calls; });
    Frames(1);
    EXPECT_EQ(node->localPosition(), vt::Vector3(3, 4, 5));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(Tweens().empty());
  }
}

// Two nodes run the same move side by side, one on each clock, so a single run of frames shows
// both the clock that ignores the time scale and the one that stands still with it.
TEST_F(TweenTest, RealTimeIgnoresTheTimeScaleAndScaledTimeFreezesAtZero) {
  vt::Node* scaledNode = world().CreateNode("Scaled");
  engine.time().SetTimeScale(0);
  MiniItween::MoveTo(node, vt::Vector3(10, 0, 0), 1);
  MiniItween::MoveTo(scaledNode, vt::Vector3(10, 0, 0), 1)->b_handleScaleTime = true;
  Frames(60);
  EXPECT_EQ(node->localPosition(), vt::Vector3(10, 0, 0));
  EXPECT_TRUE(Tweens().empty());
  Frames(60);
  EXPECT_EQ(scaledNode->localPosition(), vt::Vector3(0, 0, 0));
  ASSERT_EQ(Tweens(scaledNode).size(), 1u);
  // Exactly the full second is left, because 120 frames at time scale 0 add nothing to scaled
  // time.
  EXPECT_EQ(Tweens(scaledNode)[0]->ReturnLeftTime(), 1.0f);

  engine.time().SetTimeScale(0.5f);  // from now on half speed: 2 s of real time for the second
  // 60 frames at half speed are 0.5 s of scaled time, half of the move, so x is 5. The 2 s that
  // passed at scale 0 must not count.
  Frames(60);
  EXPECT_NEAR(scaledNode->localPosition().x, 5.0f, 1e-4f);
  Frames(60);
  EXPECT_EQ(scaledNode->localPosition(), vt::Vector3(10, 0, 0));
  EXPECT_TRUE(Tweens(scaledNode).empty());
}

TEST_F(TweenTest, ADelayCountsDownInScaledTimeInBothModes) {
  // The wait is the same in both modes, but what follows it differs, so the two branches below
  // expect different frame counts.
  for (bool scaled : {false, true}) {
    SCOPED_TRACE(scaled ? "scaled" : "real time");
    vt::Node* n = world().CreateNode("Delayed");
    engine.time().SetTimeScale(0);
    MiniItween* t = MiniItween::MoveTo(n, vt::Vector3(10, 0, 0), 1);
    t->b_handleScaleTime = scaled;
    t->f_DelayTime = 0.5f;
    Frames(300);  // five seconds with time standing: the delay never runs out
    EXPECT_EQ(n->localPosition(), vt::Vector3(0, 0, 0));
    ASSERT_EQ(Tweens(n).size(), 1u);
    // A delay that counted real time would have run out after 30 of the 300 frames.
    EXPECT_EQ(t->f_DelayTime, 0.5f);
    engine.time().SetTimeScale(1);
    Frames(30);  // the delay runs out; that frame still applies nothing
    EXPECT_EQ(n->localPosition(), vt::Vector3(0, 0, 0));
    if (scaled) {
      // Scaled time counts only what passed after the delay.
      Frames(31);
      // A frame moves the node by 10 / 60 = 0.167, and 31 frames would give 5.167. The tolerance
      // of one frame leaves open whether the move starts counting on the frame the delay ends or
      // on the next one.
      EXPECT_NEAR(n->localPosition().x, 5.0f, 10.0f / 60 + 1e-4f);
      Frames(31);
    } else {
      // Real time counts from creation less the delay: the 5 s spent waiting are long past, so
      // the first step after the delay finishes the tween.
      Frames(2);
    }
    EXPECT_EQ(n->localPosition(), vt::Vector3(10, 0, 0));
    EXPECT_TRUE(Tweens(n).empty());
  }
}

// With time running at normal speed the delay costs a real-time move nothing: 30 frames of delay
// and 60 of movement end it on frame 90, where the test above has the move finish at once after a
// long standstill.
TEST_F(TweenTest, ADelayedRealTimeMoveRunsItsSecondAfterTheDelay) {
  MiniItween* t = MiniItween::MoveTo(node, vt::Vector3(10, 0, 0), 1);
  t->f_DelayTime = 0.5f;
  Frames(30);
  EXPECT_EQ(node->localPosition(), vt::Vector3(0, 0, 0));
  Frames(30);
  EXPECT_NEAR(node->localPosition().x, 5.0f, 10.0f / 60 + 1e-4f);  // within a frame of half way
  Frames(30);
  EXPECT_EQ(node->localPosition(), vt::Vector3(10, 0, 0));
  EXPECT_TRUE(Tweens().empty());
}

TEST_F(TweenTest, ReturnLeftTimeIsAsOfTheLastStep) {
  MiniItween* t = MiniItween::MoveTo(node, vt::Vector3(1, 0, 0), 2);
  EXPECT_EQ(t->ReturnLeftTime(), 2.0f);
  Frames(30);
  EXPECT_FLOAT_EQ(t->ReturnLeftTime(), 1.5f);
  platform.Advance(0.25);  // the clock moves, but no step has seen it
  // A value worked out from the clock at the time of the call would be 2 - 0.5 - 0.25 = 1.25.
  EXPECT_FLOAT_EQ(t->ReturnLeftTime(), 1.5f);
}

// --- Easing --------------------------------------------------------------------------------

// Each easing type drives the tween by the curve of the same number.
TEST_F(TweenTest, EveryEasingTypeDrivesTheTweenByItsCurve) {
  const vt::AnimationCurve curve({{0, 0, 0, 0}, {1, 1, 4, 4}});
  std::vector<vt::Node*> nodes;
  // All the tweens start in the same frame, one node for each easing number, so a single run of 15
  // frames brings them to the same ratio.
  for (int i = 0; i <= 32; ++i) {
    vt::Node* n = world().CreateNode("Eased");
    // Running from 0 to 1 makes the node's x equal to the eased value, so it can be compared with
    // the curve directly.
    MiniItween* t = MiniItween::MoveTo(n, vt::Vector3(1, 0, 0), 1, static_cast<Ease>(i));
    if (i == static_cast<int>(Ease::AnimationCurve))
      t->myExtraData = std::make_unique<ForMiniItween::ExtraData>(curve);
    nodes.push_back(n);
  }
  Frames(15);  // ratio 0.25
  for (int i = 0; i <= 32; ++i) {
    // Two kinds are worked out here and not by index: AnimationCurve, which depends on the curve
    // handed to its tween, and Pow, expected to square the ratio, 0.25 * 0.25 = 0.0625.
    float expected;
    if (i == static_cast<int>(Ease::AnimationCurve))
      expected = curve.Evaluate(0.25f);
    else if (i == static_cast<int>(Ease::Pow))
      expected = 0.25f * 0.25f;
    else
      expected = Easing::ByIndex(i)(0, 1, 0.25f);
    EXPECT_NEAR(nodes[static_cast<size_t>(i)]->localPosition().x, expected, 1e-6f)
        << "easing type " << i;
  }
}

TEST_F(TweenTest, EaseOutBackOvershootsThenSettlesOnTheTarget) {
  MiniItween::MoveTo(node, vt::Vector3(10, 0, 0), 1, Ease::EaseOutBack);
  float furthest = 0;
  // Stops one frame short of the 60, so the overshoot is measured while the tween runs and the
  // landing is checked apart from it.
  for (int i = 0; i < 59; ++i) {
    Frames(1);
    furthest = std::max(furthest, node->localPosition().x);
  }
  EXPECT_GT(furthest, 10.9f);  // about 11 near 0.58 s
  EXPECT_LT(furthest, 11.01f);
  Frames(1);
  EXPECT_EQ(node->localPosition(), vt::Vector3(10, 0, 0));
}

TEST_F(TweenTest, TheEasingTypeIsReadOnlyAtTheStart) {
  MiniItween* t = MiniItween::MoveTo(node, vt::Vector3(1, 0, 0), 1, Ease::EaseInQuad);
  // The first step settles the curve, so the change of type has to come after it to show that it
  // is ignored.
  Frames(1);
  t->myEasingType = Ease::Linear;
  Frames(29);
  // EaseInQuad at half time gives 0.5 * 0.5 = 0.25. Had the later change to Linear counted, x
  // would be 0.5.
  EXPECT_NEAR(node->localPosition().x, 0.25f, 1e-6f);
}

// A tween that cannot apply anything (no kind bound, as scene data makes it) still runs its time
// and finishes with its callbacks, writing nothing.
TEST_F(TweenTest, ATweenWithNothingBoundFinishesWithoutWriting) {
  node->SetLocalPosition({1, 2, 3});
  int calls = 0;
  // Added directly, without a factory, so the test has to supply the duration and the start time
  // itself. 0.25 s are the 15 frames stepped below.
  auto* bare = node->AddComponent<MiniItween>();
  bare->duringTime = 0.25f;
  bare->startTime = engine.time().realtime();
  bare->myDelegateFunc.Add([&] { ++calls; });
  Frames(15);
  EXPECT_EQ(node->localPosition(), vt::Vector3(1, 2, 3));
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(Tweens().empty());
}

// An easing number that no curve has is refused where the data is read, naming the field; the
// tween keeps its default easing. Every number the enumeration has is taken.
TEST_F(TweenTest, SceneDataWithAnEasingNumberOutsideTheListIsAReadErrorNamingTheField) {
  MiniItween::Register(vt::TypeRegistry::Global());
  const int last = static_cast<int>(Ease::AnimationCurve2);
  // The values just outside each end of the range, and one far beyond it.
  for (int easing : {-1, last + 1, 99}) {
    SCOPED_TRACE(easing);
    // The check on the number of entries is for this row alone, so the messages of the row before
    // have to go.
    log().Clear();
    engine.resources().Override(
        "Fx/Odd", vt::Json{{"name", "Fx"},
                           {"components",
                            {{{"type", "MiniItween"}, {"fields", {{"myEasingType", easing}}}}}}});
    vt::Node* fx = engine.Instantiate(*engine.resources().Load("Fx/Odd"));
    ASSERT_NE(fx, nullptr);
    // The bad field costs only itself: the node and its component are still made.
    ASSERT_EQ(Tweens(fx).size(), 1u);
    EXPECT_EQ(Tweens(fx)[0]->myEasingType, Ease::Normal);
    ASSERT_EQ(log().entries().size(), 1u);
    EXPECT_EQ(
        log().entries()[0].text,
        "Template Fx/Odd, node Fx: MiniItween.myEasingType: expected a whole number from 0 to " +
            std::to_string(last) + ", got " + std::to_string(easing));
    vt::Destroy(fx);
  }
  // The first and last numbers of the range go straight through the field's setter, without a
  // template, and must be taken as they are.
  for (int easing : {0, last}) {
    vt::Node* fx = world().CreateNode("Fx");
    vt::Component* c = fx->AddComponent(*vt::TypeRegistry::Global().Find("MiniItween"));
    c->type()->FindField("myEasingType")->set(*c, vt::Json(easing));
    EXPECT_EQ(static_cast<int>(dynamic_cast<MiniItween*>(c)->myEasingType), easing);
  }
}

TEST_F(TweenTest, AnAnimationCurveEasingWithoutACurveStaysAtTheStart) {
  node->SetLocalPosition({1, 0, 0});
  // With no curve to evaluate the node never leaves its start, and even the finish leaves it at
  // (1, 0, 0) and not on the target. The tween still ends on time, after 10 + 20 frames for 0.5 s.
  MiniItween::MoveTo(node, vt::Vector3(5, 0, 0), 0.5f, Ease::AnimationCurve);
  Frames(10);
  EXPECT_EQ(node->localPosition(), vt::Vector3(1, 0, 0));
  Frames(20);
  EXPECT_EQ(node->localPosition(), vt::Vector3(1, 0, 0));
  EXPECT_TRUE(Tweens().empty());
}

// --- Callbacks -----------------------------------------------------------------------------

TEST_F(TweenTest, CallbacksRunOnceInTheOrderAddedAfterTheFinalValue) {
  std::vector<std::string> calls;
  MiniItween* t = MiniItween::MoveTo(node, vt::Vector3(10, 0, 0), 0.5f);
  // Builds a callback that notes whether the node already stood on the target when it ran. The
  // label is captured by value because the parameter is gone by the time the callback runs.
  auto record = [&](std::string what) {
    return [&calls, this, what] {
      calls.push_back(what +
                      (node->localPosition() == vt::Vector3(10, 0, 0) ? " at end" : " early"));
    };
  };
  t->myDelegateFuncWithObject.Add(
      [&](vt::Node* go) { calls.push_back(go == node ? "node 1" : "other node"); });
  t->myDelegateFunc.Add(record("plain 1"));
  // Add hands back what Remove needs to take this one callback out again; the others keep their
  // order.
  const auto dropped = t->myDelegateFunc.Add(record("dropped"));
  t->myDelegateFunc.Add(record("plain 2"));
  t->myDelegateFuncWithObject.Add(
      [&](vt::Node* go) { calls.push_back(go == node ? "node 2" : "other node"); });
  EXPECT_TRUE(t->myDelegateFunc.Remove(dropped));
  Frames(29);
  EXPECT_TRUE(calls.empty());
  Frames(1);
  // The two lists run one after the other, plain callbacks first, so "node 1" comes third although
  // it was added before any of them. Order of adding counts within a list.
  EXPECT_EQ(calls,
            (std::vector<std::string>{"plain 1 at end", "plain 2 at end", "node 1", "node 2"}));
  Frames(30);
  EXPECT_EQ(calls.size(), 4u);
}

TEST_F(TweenTest, ACallbackMayChainANewTweenOnTheSameNode) {
  MiniItween* first = MiniItween::MoveTo(node, vt::Vector3(10, 0, 0), 0.5f);
  int finished = 0;
  // The callback runs while the first tween is still finishing. Deleting the running move must not
  // upset that, and the end of the first tween must not take the new one with it.
  first->myDelegateFuncWithObject.Add([&](vt::Node* go) {
    ++finished;
    // The tile drop's way: cancel a running move, then start the next one.
    MiniItween::DeleteType(go, MiniItween::Type::Move);
    // The final value is written before the callbacks run, so this move starts from (10, 0, 0),
    // and 15 of its 30 frames later y is 5.
    MiniItween::MoveTo(go, vt::Vector3(10, 10, 0), 0.5f);
  });
  Frames(30);
  EXPECT_EQ(node->localPosition(), vt::Vector3(10, 0, 0));
  Frames(15);
  EXPECT_TRUE(Near(node->localPosition(), {10, 5, 0}));
  ASSERT_EQ(Tweens().size(), 1u);
  Frames(15);
  EXPECT_EQ(node->localPosition(), vt::Vector3(10, 10, 0));
  // The callback belongs to the first tween, so the second one finishes without calling it.
  EXPECT_EQ(finished, 1);
  EXPECT_TRUE(Tweens().empty());
}

// A callback that throws must not leave the tween behind to finish again every frame.
TEST_F(TweenTest, AThrowingCallbackStillEndsTheTweenOnce) {
  int calls = 0;
  MiniItween* t = MiniItween::MoveTo(node, vt::Vector3(1, 0, 0), 0.1f);
  t->myDelegateFunc.Add([&] {
    ++calls;
    throw std::runtime_error("boom");
  });
  // The move takes 6 frames, which leaves 14 more in which a tween left behind would call again.
  // The exception must not come out of Frames either: it ends up in the log as an error.
  Frames(20);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(Tweens().empty());
  bool logged = false;
  for (const auto& e : log().entries())
    logged = logged || (e.level == vt::LogLevel::Error && e.text.find("boom") != std::string::npos);
  EXPECT_TRUE(logged);
}

// --- Several tweens and removal --------------------------------------------------------------

TEST_F(TweenTest, TwoMovesOnOneNodeBothApplyAndTheLastToFinishWins) {
  MiniItween::MoveTo(node, vt::Vector3(10, 0, 0), 1);
  MiniItween::MoveTo(node, vt::Vector3(0, 10, 0), 0.5f);
  Frames(15);
  // Both moves write the whole position, so the later write hides the first: 15 of the second
  // move's 30 frames give y = 5, and the x of 2.5 from the first is lost.
  EXPECT_TRUE(Near(node->localPosition(), {0, 5, 0}));  // the one stepped last in the frame
  Frames(30);
  // After 45 frames only the first move is left. It works from its own start and not from where
  // the other left the node, so x is 10 * 45 / 60 = 7.5 and y is back at 0.
  EXPECT_TRUE(Near(node->localPosition(), {7.5f, 0, 0}));
  Frames(15);
  EXPECT_EQ(node->localPosition(), vt::Vector3(10, 0, 0));
}

struct DeleteCase {
  const char* what;
  std::vector<MiniItween::Type> stack;  // in attachment order
  MiniItween::Type deleteType;
  std::vector<MiniItween::Type> left;
};

TEST_F(TweenTest, DeleteTypeLooksOnlyAtTheFirstTween) {
  using K = MiniItween::Type;
  // DeleteType takes away at most one tween, and only if the first on the node is of the asked
  // kind. Two moves therefore leave one, and a move behind a scale stays.
  const DeleteCase cases[] = {
      {"no tween", {}, K::Move, {}},
      {"first is the kind", {K::Shake, K::Move}, K::Shake, {K::Move}},
      {"first is another kind", {K::Move, K::Shake}, K::Shake, {K::Move, K::Shake}},
      {"two of the kind", {K::Move, K::Move}, K::Move, {K::Move}},
      {"scale then move", {K::Scale, K::Move}, K::Move, {K::Scale, K::Move}},
  };
  for (const DeleteCase& c : cases) {
    SCOPED_TRACE(c.what);
    vt::Node* n = world().CreateNode("Stack");
    // Durations of 10 s keep the tweens from finishing within the two frames stepped, so whatever
    // is missing afterwards was taken by DeleteType.
    for (K kind : c.stack) {
      if (kind == K::Move) MiniItween::MoveTo(n, vt::Vector3(1, 0, 0), 10);
      if (kind == K::Scale) MiniItween::ScaleTo(n, vt::Vector3(2, 2, 2), 10);
      // Straight onto the node: the shake factory would first remove a shake in front.
      if (kind == K::Shake) MiniItween::Shake(n, vt::Vector3(0.1f, 0.1f, 0.1f), 10, Ease::Linear);
    }
    Frames(1);
    MiniItween::DeleteType(n, c.deleteType);
    Frames(1);
    EXPECT_EQ(Kinds(n), c.left);
    EXPECT_EQ(n->components().size(), c.left.size());
  }
}

TEST_F(TweenTest, ATweenRemovedByDeleteTypeStaysWhereItWasAndCallsNothing) {
  int calls = 0;
  MiniItween* t = MiniItween::MoveTo(node, vt::Vector3(10, 0, 0), 1);
  t->myDelegateFunc.Add([&] { ++calls; });
  t->myDelegateFuncWithObject.Add([&](vt::Node*) { ++calls; });
  Frames(30);
  MiniItween::DeleteType(node, MiniItween::Type::Move);
  Frames(60);
  // Half of the move was done when it was deleted: 10 * 30 / 60 = 5, with no jump to the target.
  EXPECT_NEAR(node->localPosition().x, 5.0f, 1e-4f);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(Tweens().empty());
}

// A tween deleted during the frame, by a component stepped before it, takes no step that frame.
TEST_F(TweenTest, DeletingDuringTheFrameStopsTheTweenAtOnce) {
  struct Canceller : vt::Component {
    vt::Node* target = nullptr;
    bool armed = false;
    void Update() override {
      if (armed) MiniItween::DeleteType(target, MiniItween::Type::Move);
    }
  };
  // Made before the move, because its Update has to run ahead of the tween's step in the frame.
  auto* canceller = world().CreateNode("Canceller")->AddComponent<Canceller>();
  canceller->target = node;
  MiniItween::MoveTo(node, vt::Vector3(10, 0, 0), 1);
  Frames(30);
  canceller->armed = true;
  Frames(1);
  // One more step would have put x at 10 * 31 / 60 = 5.167.
  EXPECT_NEAR(node->localPosition().x, 5.0f, 1e-4f);
}

// --- Shake ---------------------------------------------------------------------------------

// Each step draws three floats from the engine's generator, x then y then z, and puts each axis
// within k times the amplitude of the centre, k = 1 - eased value; the last step lands on the
// centre exactly.
TEST_F(TweenTest, ShakeJittersByTheEngineGeneratorAndEndsOnTheCentre) {
  // Both curves leave the range from 0 to 1, which takes k out of it too: EaseInOutBack dips below
  // 0, so k exceeds 1, and EaseOutBack rises above 1, so k turns negative.
  for (Ease ease : {Ease::EaseInOutBack, Ease::EaseOutBack}) {
    SCOPED_TRACE(static_cast<int>(ease));
    vt::Node* n = world().CreateNode("Enemy");
    const vt::Vector3 centre(1, 2, 3), amplitude(0.1f, 0.2f, 0.05f);
    n->SetPosition(centre);
    vt::Random mirror(0);
    // Copied before the shake is made, so the match below also shows that the factory draws no
    // number itself. The seed given above is overwritten here.
    mirror = engine.random();  // the same state as the engine's generator from here on
    const double startReal = engine.time().realtimeExact();
    MiniItween::Shake(n, amplitude, 0.5f, ease);
    float widest = 0;
    for (int frame = 1; frame < 30; ++frame) {
      Frames(1);
      // The difference is taken between the exact times and narrowed to float afterwards, so a
      // late start costs the ratio no precision.
      const float ratio = static_cast<float>(engine.time().realtimeExact() - startReal) / 0.5f;
      const float k = 1 - Easing::ByIndex(static_cast<int>(ease))(0, 1, ratio);
      // Separate declarators are evaluated from left to right, which keeps the draws in the order
      // x, y, z. As arguments of one constructor call in parentheses their order would be
      // unspecified.
      const float r1 = mirror.Range(0.0f, 2.0f), r2 = mirror.Range(0.0f, 2.0f),
                  r3 = mirror.Range(0.0f, 2.0f);
      // A draw of 0 gives the centre less k * amplitude, 1 the centre, and 2 the centre plus k *
      // amplitude. With centre 1, amplitude 0.1, k 0.5 and a draw of 1.5, x is 1 - 0.05 + 0.075 =
      // 1.025.
      const vt::Vector3 expected(centre.x - k * amplitude.x + k * amplitude.x * r1,
                                 centre.y - k * amplitude.y + k * amplitude.y * r2,
                                 centre.z - k * amplitude.z + k * amplitude.z * r3);
      // Stops at the first mismatch, since one draw too many or too few would put all later frames
      // out of step as well.
      ASSERT_TRUE(Near(n->position(), expected, 1e-5f)) << "frame " << frame;
      const vt::Vector3 offset = glm::abs(n->position() - centre);
      EXPECT_LE(offset.x, std::abs(k) * amplitude.x + 1e-5f);
      widest = std::max(widest, offset.x / amplitude.x);
    }
    // At most about 1.1 amplitudes, when EaseInOutBack dips below 0.
    EXPECT_LE(widest, 1.1f);
    EXPECT_GT(widest, 0.3f);  // it did shake
    Frames(1);
    EXPECT_EQ(n->position(), centre);
    EXPECT_TRUE(Tweens(n).empty());
  }
}

TEST_F(TweenTest, ASecondShakeReplacesTheFirstAndCentresWhereTheNodeIsNow) {
  node->SetPosition({5, 5, 5});
  int firstCalls = 0;
  MiniItween::Shake(node, vt::Vector3(0.1f, 0.1f, 0.1f), 1, Ease::EaseOutBack)
      ->myDelegateFunc.Add([&] { ++firstCalls; });
  Frames(10);
  const vt::Vector3 now = node->position();
  EXPECT_NE(now, vt::Vector3(5, 5, 5));
  MiniItween* second =
      MiniItween::Shake(node, vt::Vector3(0.1f, 0.1f, 0.1f), 0.5f, Ease::EaseOutBack);
  // The new centre is the jittered position of this moment and not the (5, 5, 5) the first shake
  // swung around, so repeated shakes can shift a node for good.
  EXPECT_EQ(second->startV4, V4(now));
  ASSERT_EQ(Tweens().size(), 1u);
  Frames(30);
  EXPECT_EQ(node->position(), now);
  // Being replaced is not finishing: the first shake's callback does not run.
  EXPECT_EQ(firstCalls, 0);
  EXPECT_TRUE(Tweens().empty());
}

TEST_F(TweenTest, ShakeAroundAGivenCentre) {
  node->SetPosition({9, 9, 9});
  MiniItween::Shake(node, vt::Vector3(0.1f, 0.1f, 0.1f), 0.5f, Ease::Linear, vt::Vector3(1, 1, 1));
  Frames(10);
  // Linear after 10 of 30 frames leaves k = 2/3, so the offset is at most 0.067 on each axis. The
  // node has left (9, 9, 9) for the given centre and does not return there.
  EXPECT_TRUE(Near(node->position(), {1, 1, 1}, 0.1f));
  Frames(20);
  EXPECT_EQ(node->position(), vt::Vector3(1, 1, 1));
}

// --- Robustness ----------------------------------------------------------------------------

TEST_F(TweenTest, FactoriesGivenNoNodeDoNothing) {
  using M = MiniItween;
  const V4 v(1, 1, 1, 1);
  const vt::Vector3 p(1, 0, 0);
  EXPECT_EQ(M::MoveTo(nullptr, p, 1), nullptr);
  EXPECT_EQ(M::ScaleTo(nullptr, p, 1), nullptr);
  EXPECT_EQ(M::RotateTo(nullptr, p, 1), nullptr);
  EXPECT_EQ(M::RotateAround(nullptr, p, p, 90, 1), nullptr);
  EXPECT_EQ(M::RotateAround(nullptr, p, 90, 1, Ease::Normal, true, 1), nullptr);
  EXPECT_EQ(M::Shake(nullptr, p, 1, Ease::Normal), nullptr);
  EXPECT_EQ(M::ColorTo(nullptr, v, 1), nullptr);
  EXPECT_EQ(M::ColorFromTo(nullptr, v, v, 1, Ease::Normal), nullptr);
  EXPECT_EQ(M::VertexColorTo(nullptr, v, 1, Ease::Normal), nullptr);
  EXPECT_EQ(M::VertexColorFromTo(nullptr, v, v, 1, Ease::Normal), nullptr);
  EXPECT_EQ(M::MeshTo(nullptr, v, 1, Ease::Normal), nullptr);
  EXPECT_EQ(M::MeshTo(nullptr, v, 1, Ease::Normal, {3, 1, 0, 2}, true), nullptr);
  EXPECT_EQ(M::V4DelegateFromTo(nullptr, v, v, 1, Ease::Normal, [](V4) {}), nullptr);
  // These return nothing, so the check is that they come back without a crash and, below, without
  // a log entry.
  M::DeleteType(nullptr, MiniItween::Type::Move);
  M::SetVertexColor(nullptr, v);
  M::TrunOverMesh(nullptr);
  EXPECT_TRUE(log().entries().empty());
}

TEST_F(TweenTest, ATweenGoesWithItsNode) {
  int calls = 0;
  MiniItween::MoveTo(node, vt::Vector3(1, 0, 0), 0.5f)->myDelegateFunc.Add([&] { ++calls; });
  Frames(5);
  vt::Destroy(node);
  // Runs well past the 30 frames of the move, so a tween that outlived its node would have called
  // back by then. The node pointer must not be used here any more.
  Frames(60);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(log().entries().empty());
}

// A node destroyed during the frame its tween finishes takes the tween with it: no final value
// and no callbacks on a node that is going, also when it goes with a parent.
TEST_F(TweenTest, ATweenWhoseNodeIsDestroyedInItsLastFrameCallsNothing) {
  struct Killer : vt::Component {
    vt::Node* victim = nullptr;
    long atFrame = 0;
    void Update() override {
      // Fires on one frame number, which the test sets to the frame in which the tween would
      // finish.
      if (static_cast<long>(engine().time().frameCount()) == atFrame) vt::Destroy(victim);
    }
  };
  for (bool viaParent : {false, true}) {
    SCOPED_TRACE(viaParent ? "parent destroyed" : "node destroyed");
    auto* killer = world().CreateNode("Killer")->AddComponent<Killer>();  // steps before the tween
    vt::Node* parent = world().CreateNode("Parent");
    vt::Node* n = world().CreateNode("Tile", parent);
    int calls = 0;
    MiniItween* t = MiniItween::MoveTo(n, vt::Vector3(10, 0, 0), 0.5f);
    t->myDelegateFunc.Add([&] { ++calls; });
    t->myDelegateFuncWithObject.Add([&](vt::Node*) { ++calls; });
    killer->victim = viaParent ? parent : n;
    killer->atFrame = static_cast<long>(engine.time().frameCount()) + 30;
    // The raw pointer n tells nothing once the node is gone, while the reference turns false.
    vt::Ref<vt::Node> ref(n);
    Frames(29);
    const float before = n->localPosition().x;
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(calls, 0);
    // Shows that the tween was still under way one frame earlier, so the destruction really fell
    // into its finishing frame.
    EXPECT_LT(before, 10.0f);
    vt::Destroy(&killer->node());
  }
}

// --- Scene data ----------------------------------------------------------------------------

TEST_F(TweenTest, SceneDataKeepsTheEasingAndThePlainPartsOfTheExtraData) {
  MiniItween::Register(vt::TypeRegistry::Global());
  const vt::TypeInfo* type = vt::TypeRegistry::Global().Find("MiniItween");
  ASSERT_NE(type, nullptr);
  std::vector<std::string> names;
  for (const auto& f : type->fields) names.push_back(f.name);
  // Just these two fields are stored, in this order. The duration, the start time and the
  // callbacks are not among them.
  EXPECT_EQ(names, (std::vector<std::string>{"myExtraData", "myEasingType"}));

  MiniItween* source = MiniItween::RotateAround(node, vt::Vector3(0, 0, 0), vt::Vector3(0, 0, 1),
                                                90, 1, Ease::EaseOutBack);
  // RotateAround fills in the rotation part of the extra data. The curve is added by hand so that
  // both optional parts make the round trip.
  source->myExtraData->animationCurve = vt::AnimationCurve::Linear(0, 0.2f, 1, 1);
  const vt::Json data = type->DumpFields(*source);
  // The easing is stored as its number, so renumbering the enumeration would change the meaning of
  // stored data.
  EXPECT_EQ(data["myEasingType"], 29);

  vt::Node* other = world().CreateNode("Other");
  vt::Component* copy = other->AddComponent(*type);
  // Goes through the type's own setters, keyed by the names DumpFields wrote, so writer and reader
  // are tested against each other.
  for (const auto& f : type->fields) f.set(*copy, data[f.name]);
  auto* tween = dynamic_cast<MiniItween*>(copy);
  ASSERT_NE(tween, nullptr);
  EXPECT_EQ(tween->myEasingType, Ease::EaseOutBack);
  ASSERT_TRUE(tween->myExtraData && tween->myExtraData->rotateAroundInfo &&
              tween->myExtraData->animationCurve);
  EXPECT_EQ(tween->myExtraData->rotateAroundInfo->f_Angle, 90);
  EXPECT_EQ(tween->myExtraData->rotateAroundInfo->v3_Axis, vt::Vector3(0, 0, 1));
  EXPECT_EQ(*tween->myExtraData->animationCurve, *source->myExtraData->animationCurve);
}

}  // namespace
}  // namespace tween_test
