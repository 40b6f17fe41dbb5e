// Delayed calls by name (Component::Invoke) and the timers under them: due on the scaled clock,
// run in due order and then in the order they were asked for, never in the pass that set them,
// and harmless when their component is gone.

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "Engine/TypeRegistry.h"
#include "tests/Engine/EngineFixture.h"

namespace vt::test {
namespace {

class Caller : public Component {
 public:
  void A() { Mark("A"); }
  void B() { Mark("B"); }
  void C() { Mark("C"); }
  void D() { Mark("D"); }
  void E() { Mark("E"); }
  void Chain() {
    Mark("Chain");
    Invoke("A", 0);
  }
  void Again() {
    Mark("Again");
    if (++agains < 5) Invoke("Again", 0);
  }
  void Boom() {
    Mark("Boom");
    throw std::runtime_error("the call went off");
  }
  int agains = 0;
  double lastTime = -1;

 private:
  void Mark(const std::string& what) {
    lastTime = engine().time().timeExact();
    Note(what + " @" + std::to_string(engine().time().frameCount()));
  }
};

class Unlisted : public Component {};

class SchedulerTest : public EngineTest {
 protected:
  SchedulerTest() {
    TypeRegistry::Global()
        .Add<Caller>("SchedCaller")
        .Operation("A", &Caller::A)
        .Operation("B", &Caller::B)
        .Operation("C", &Caller::C)
        .Operation("D", &Caller::D)
        .Operation("E", &Caller::E)
        .Operation("Chain", &Caller::Chain)
        .Operation("Again", &Caller::Again)
        .Operation("Boom", &Caller::Boom);
    caller = world().CreateNode("caller")->AddComponent<Caller>();
  }
  Caller* caller;
};

using Lines = std::vector<std::string>;

TEST_F(SchedulerTest, ACallRunsOnceItsDelayHasPassedOnTheScaledClock) {
  for (float scale : {1.0f, 2.0f, 0.5f}) {
    SCOPED_TRACE(testing::Message() << "time scale " << scale);
    Journal().clear();
    clock().SetTimeScale(scale);
    const double start = clock().timeExact();
    caller->Invoke("A", 0.5f);
    for (int i = 0; i < 200 && Journal().empty(); ++i) Frames(1);
    ASSERT_EQ(Journal().size(), 1u);
    const double waited = caller->lastTime - start;
    EXPECT_GE(waited, 0.5 - 1e-6);
    EXPECT_LT(waited, 0.5 + kFrame * scale + 1e-6);  // in the first frame that reached it
    Frames(30);
    EXPECT_EQ(Journal().size(), 1u);
  }
}

// The turn pipeline counts in delays of whole frames ("0.1 s later", "1 s later"); each must
// land on the frame that is exactly that much later, not one after, wherever the clock stands.
TEST_F(SchedulerTest, DelaysOfWholeFramesLandOnThatFrame) {
  const struct {
    float delay;
    int frames;
  } cases[] = {{0.1f, 6}, {0.5f, 30}, {1.0f, 60}, {2.0f, 120}, {1.0f / 60.0f, 1}};
  Frames(37);  // start away from zero, where sums of frame lengths are least exact
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "delay " << c.delay);
    Journal().clear();
    const uint64_t asked = clock().frameCount();
    caller->Invoke("A", c.delay);
    Frames(c.frames - 1);
    EXPECT_TRUE(Journal().empty()) << "ran early";
    Frames(1);
    EXPECT_EQ(Journal(), (Lines{"A @" + std::to_string(asked + static_cast<uint64_t>(c.frames))}));
  }
}

TEST_F(SchedulerTest, CallsRunInDueOrderThenInTheOrderTheyWereAskedFor) {
  caller->Invoke("A", 0.3f);
  caller->Invoke("B", 0.1f);
  caller->Invoke("C", 0.2f);
  caller->Invoke("D", 0.1f);
  caller->Invoke("E", 0.1f);
  // One long frame (capped at a quarter second) makes B, C, D and E due in the same pass.
  platform_.Advance(0.3);
  Frames(1);
  EXPECT_EQ(Journal(), (Lines{"B @1", "D @1", "E @1", "C @1"}));
  Seconds(0.1);
  EXPECT_EQ(Journal().back().substr(0, 2), "A ");
  EXPECT_EQ(Journal().size(), 5u);
}

TEST_F(SchedulerTest, ManyTimersRunSortedByDueTimeAndStableForTies) {
  // Delays on a coarse grid make many ties; the run order must be a stable sort by delay.
  Random random(99);
  std::vector<std::pair<double, int>> asked;
  std::vector<int> ran;
  for (int i = 0; i < 500; ++i) {
    const double delay = 0.05 * random.Range(0, 40);
    asked.emplace_back(delay, i);
    engine().scheduler().After(delay, caller, [&ran, i] { ran.push_back(i); });
  }
  std::stable_sort(asked.begin(), asked.end(),
                   [](const auto& x, const auto& y) { return x.first < y.first; });
  Seconds(2.5);
  ASSERT_EQ(ran.size(), asked.size());
  for (size_t k = 0; k < ran.size(); ++k) ASSERT_EQ(ran[k], asked[k].second) << "at " << k;
  EXPECT_EQ(engine().scheduler().pendingTimers(), 0u);
}

TEST_F(SchedulerTest, AnUnknownOperationIsLoggedAndNothingRuns) {
  const size_t pending = engine().scheduler().pendingTimers();
  caller->Invoke("Missing", 0);
  EXPECT_TRUE(LogMentions("\"Missing\""));
  Unlisted* unlisted = world().CreateNode("unlisted")->AddComponent<Unlisted>();
  unlisted->Invoke("A", 0);  // a class that never registered has no operations at all
  EXPECT_EQ(ErrorCount(), 2u);
  EXPECT_EQ(engine().scheduler().pendingTimers(), pending);
  Frames(3);
  EXPECT_TRUE(Journal().empty());
}

TEST_F(SchedulerTest, ACallWhoseComponentIsGoneDoesNothing) {
  caller->Invoke("A", 0.2f);
  Caller* other = world().CreateNode("other")->AddComponent<Caller>();
  other->Invoke("B", 0.2f);
  Destroy(&caller->node());
  Frames(1);
  Seconds(1);
  ASSERT_EQ(Journal().size(), 1u);
  EXPECT_EQ(Journal()[0].substr(0, 2), "B ");
  EXPECT_EQ(engine().scheduler().pendingTimers(), 0u);
}

TEST_F(SchedulerTest, ACallAskedForFromOnDestroyNeverRuns) {
  class Leaving : public Caller {
   public:
    void OnDestroy() override { Invoke("A", 0); }
  };
  TypeRegistry::Global().Add<Leaving>("SchedLeaving").Operation("A", &Caller::A);
  Leaving* leaving = world().CreateNode("leaving")->AddComponent<Leaving>();
  Destroy(leaving);
  Frames(3);
  EXPECT_TRUE(Journal().empty());
  EXPECT_EQ(engine().scheduler().pendingTimers(), 0u);
}

TEST_F(SchedulerTest, ACallAskedForByADueCallWithNoDelayWaitsForTheNextFrame) {
  caller->Invoke("Chain", 0);
  caller->Invoke("Again", 0);
  Frames(1);
  EXPECT_EQ(Journal(), (Lines{"Chain @1", "Again @1"}));
  Frames(5);
  EXPECT_EQ(Journal(), (Lines{"Chain @1", "Again @1", "A @2", "Again @2", "Again @3", "Again @4",
                              "Again @5"}));
}

TEST_F(SchedulerTest, TimeScaleZeroHoldsCallsUntilTimeMovesAgain) {
  caller->Invoke("A", 0.1f);
  clock().SetTimeScale(0);
  Seconds(2);
  EXPECT_TRUE(Journal().empty());
  clock().SetTimeScale(1);
  Seconds(0.2);
  EXPECT_EQ(Journal().size(), 1u);
}

TEST_F(SchedulerTest, AFailingCallIsLoggedAndTheOthersStillRun) {
  caller->Invoke("Boom", 0.1f);
  caller->Invoke("A", 0.1f);
  Seconds(0.2);
  EXPECT_EQ(Journal().size(), 2u);
  EXPECT_EQ(Journal().back().substr(0, 2), "A ");
  EXPECT_TRUE(LogMentions("the call went off"));
}

}  // namespace
}  // namespace vt::test
