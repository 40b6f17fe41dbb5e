// Routines: they run at once up to their first wait, wait on the scaled clock, the real-time
// clock or a frame, and are stopped and freed with their owner, by id, or from inside.
// Each routine below holds a Tracker, whose destructor shows that the routine's frame was freed.

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/Engine/EngineFixture.h"

namespace vt::test {
namespace {

struct Tracker {
  int* freed;
  ~Tracker() { ++*freed; }
};

class Runner : public Component {
 public:
  std::function<void(Runner&)> onUpdate, onDestroy;
  void Update() override {
    if (onUpdate) onUpdate(*this);
  }
  void OnDestroy() override {
    if (onDestroy) onDestroy(*this);
  }
};

std::string Frame() {
  return std::to_string(Engine::Get().time().frameCount());
}

Routine WaitSeconds(double seconds, std::string tag, int* freed) {
  Tracker t{freed};
  Note(tag + " begin @" + Frame());
  co_await WaitForSeconds(seconds);
  Note(tag + " end @" + Frame());
}

Routine WaitRealSeconds(double seconds, int* freed) {
  Tracker t{freed};
  co_await WaitForRealSeconds(seconds);
  Note("real end @" + Frame());
}

Routine EveryFrame(int times, int* freed) {
  Tracker t{freed};
  for (int i = 0; i < times; ++i) {
    co_await NextFrame{};
    Note("tick @" + Frame());
  }
}

Routine Throws(bool beforeFirstWait, int* freed) {
  Tracker t{freed};
  if (beforeFirstWait) throw std::runtime_error("broke at once");
  co_await NextFrame{};
  throw std::runtime_error("broke later");
}

// After a frame (or at once), calls `stop`, then carries on to its next wait. When `stop` has
// stopped this very routine, it must never come back from that wait.
Routine StopsItself(std::function<void()> stop, bool waitFirst, int* freed) {
  Tracker t{freed};
  if (waitFirst) co_await NextFrame{};
  stop();
  Note("after stop @" + Frame());
  co_await NextFrame{};
  Note("resumed @" + Frame());
}

Routine StartsAnother(Component* owner, int* freed) {
  Tracker t{freed};
  co_await NextFrame{};
  owner->StartRoutine(WaitSeconds(0.1, "inner", freed));
  Note("outer carries on @" + Frame());
  co_await NextFrame{};
  Note("outer end @" + Frame());
}

class RoutineTest : public EngineTest {
 protected:
  RoutineTest() { runner = world().CreateNode("runner")->AddComponent<Runner>(); }
  static bool Has(const std::string& line) {
    for (const auto& l : Journal())
      if (l == line) return true;
    return false;
  }
  static bool HasPrefix(const std::string& prefix) {
    for (const auto& l : Journal())
      if (l.rfind(prefix, 0) == 0) return true;
    return false;
  }
  Runner* runner;
  int freed = 0;
};

using Lines = std::vector<std::string>;

TEST_F(RoutineTest, ARoutineRunsAtOnceUpToItsFirstWait) {
  runner->StartRoutine(WaitSeconds(1, "r", &freed));
  EXPECT_EQ(Journal(), (Lines{"r begin @0"}));
  EXPECT_EQ(engine().scheduler().runningRoutines(), 1u);
  // A routine with nothing to wait for is over, and freed, before StartRoutine returns.
  runner->StartRoutine(EveryFrame(0, &freed));
  EXPECT_EQ(freed, 1);
  EXPECT_EQ(engine().scheduler().runningRoutines(), 1u);
}

TEST_F(RoutineTest, WaitForSecondsFollowsTheScaledClock) {
  for (float scale : {1.0f, 2.0f, 0.5f}) {
    SCOPED_TRACE(testing::Message() << "time scale " << scale);
    Journal().clear();
    clock().SetTimeScale(scale);
    const double start = clock().timeExact();
    double endedAt = -1;
    runner->StartRoutine(WaitSeconds(0.5, "r", &freed));
    for (int i = 0; i < 200 && endedAt < 0; ++i) {
      Frames(1);
      if (Journal().size() == 2) endedAt = clock().timeExact() - start;
    }
    EXPECT_GE(endedAt, 0.5 - 1e-6);
    EXPECT_LT(endedAt, 0.5 + kFrame * scale + 1e-6);
  }
  EXPECT_EQ(freed, 3);
}

TEST_F(RoutineTest, WaitForSecondsHoldsWhileTimeStands) {
  runner->StartRoutine(WaitSeconds(0.1, "r", &freed));
  clock().SetTimeScale(0);
  Seconds(2);
  EXPECT_FALSE(HasPrefix("r end"));
  clock().SetTimeScale(1);
  Seconds(0.2);
  EXPECT_TRUE(HasPrefix("r end"));
}

TEST_F(RoutineTest, WaitForRealSecondsIgnoresTheTimeScale) {
  clock().SetTimeScale(0);
  runner->StartRoutine(WaitRealSeconds(0.5, &freed));
  Frames(29);
  EXPECT_TRUE(Journal().empty());
  Frames(2);
  EXPECT_EQ(Journal().size(), 1u);
  EXPECT_EQ(clock().timeExact(), 0.0);
  EXPECT_EQ(freed, 1);
}

TEST_F(RoutineTest, NextFrameResumesOncePerFrameFromTheFrameAfterTheStart) {
  runner->StartRoutine(EveryFrame(3, &freed));
  Frames(4);
  EXPECT_EQ(Journal(), (Lines{"tick @1", "tick @2", "tick @3"}));
  Journal().clear();
  // Started during an update, the first wait still lasts until the next frame.
  runner->onUpdate = [this](Runner& self) {
    if (clock().frameCount() == 6) self.StartRoutine(EveryFrame(2, &freed));
  };
  Frames(4);
  EXPECT_EQ(Journal(), (Lines{"tick @7", "tick @8"}));
  EXPECT_EQ(freed, 2);
}

TEST_F(RoutineTest, ARoutineIsStoppedAndFreedWithItsOwner) {
  struct Case {
    const char* what;
    bool everything;  // every node goes at once (a scene change), not at the end of the frame
    std::function<void(Runner*)> destroy;
  };
  const Case cases[] = {
      {"component destroyed", false, [](Runner* r) { Destroy(r); }},
      {"node destroyed", false, [](Runner* r) { Destroy(&r->node()); }},
      {"parent destroyed", false, [](Runner* r) { Destroy(r->node().parent()); }},
      {"every node destroyed", true, [this](Runner*) { world().DestroyAll(); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Journal().clear();
    freed = 0;
    Node* parent = world().CreateNode("parent");
    Runner* owner = world().CreateNode("owner", parent)->AddComponent<Runner>();
    Runner* bystander = world().CreateNode("bystander")->AddComponent<Runner>();
    int bystanderFreed = 0;
    owner->StartRoutine(WaitSeconds(0.5, "owned", &freed));
    owner->StartRoutine(EveryFrame(100, &freed));
    bystander->StartRoutine(WaitSeconds(0.5, "other", &bystanderFreed));
    Frames(2);
    k.destroy(owner);
    if (!k.everything) {
      EXPECT_EQ(freed, 0);  // still there for the rest of the frame
      Frames(1);
    }
    EXPECT_EQ(freed, 2);
    Journal().clear();
    Seconds(1);
    EXPECT_FALSE(HasPrefix("owned end"));
    EXPECT_FALSE(HasPrefix("tick"));
    EXPECT_EQ(HasPrefix("other end"), !k.everything);
    EXPECT_EQ(bystanderFreed, 1);
    world().DestroyAll();
  }
  EXPECT_EQ(engine().scheduler().runningRoutines(), 0u);
}

TEST_F(RoutineTest, ARoutineStartedFromOnDestroyGoesWithItsOwner) {
  runner->onDestroy = [this](Runner& self) { self.StartRoutine(WaitSeconds(0.1, "last", &freed)); };
  Destroy(&runner->node());
  Frames(1);
  EXPECT_TRUE(HasPrefix("last begin"));
  EXPECT_EQ(freed, 1);
  Seconds(0.5);
  EXPECT_FALSE(HasPrefix("last end"));
  EXPECT_EQ(engine().scheduler().runningRoutines(), 0u);
}

TEST_F(RoutineTest, RoutinesStillWaitingAreFreedWhenTheEngineGoes) {
  runner->StartRoutine(WaitSeconds(10, "r", &freed));
  runner->StartRoutine(WaitRealSeconds(10, &freed));
  Frames(2);
  engine_.reset();
  EXPECT_EQ(freed, 2);
}

TEST_F(RoutineTest, AnExceptionInsideIsLoggedAndTheRoutineFreed) {
  runner->StartRoutine(Throws(true, &freed));
  EXPECT_TRUE(LogMentions("broke at once"));
  EXPECT_EQ(freed, 1);
  runner->StartRoutine(Throws(false, &freed));
  runner->StartRoutine(EveryFrame(3, &freed));
  Frames(3);
  EXPECT_TRUE(LogMentions("broke later"));
  EXPECT_EQ(freed, 3);
  EXPECT_EQ(Journal().size(), 3u);  // the other routine went on
}

TEST_F(RoutineTest, StopRoutineStopsThatOneAtOnceAndStopAllRoutinesOnlyTheOwners) {
  int otherFreed = 0;
  Runner* other = world().CreateNode("other")->AddComponent<Runner>();
  const uint64_t first = runner->StartRoutine(WaitSeconds(0.5, "first", &freed));
  runner->StartRoutine(WaitSeconds(0.5, "second", &freed));
  runner->StartRoutine(WaitSeconds(0.5, "third", &freed));
  other->StartRoutine(WaitSeconds(0.5, "other", &otherFreed));
  Frames(1);
  runner->StopRoutine(first);
  EXPECT_EQ(freed, 1);
  runner->StopRoutine(first);  // again: nothing left to stop
  runner->StopRoutine(0);
  EXPECT_EQ(freed, 1);
  Seconds(0.6);
  EXPECT_FALSE(HasPrefix("first end"));
  EXPECT_TRUE(HasPrefix("second end"));

  runner->StartRoutine(WaitSeconds(0.5, "fourth", &freed));
  other->StartRoutine(WaitSeconds(0.5, "other2", &otherFreed));
  runner->StopAllRoutines();
  EXPECT_EQ(freed, 4);
  Seconds(0.6);
  EXPECT_FALSE(HasPrefix("fourth end"));
  EXPECT_TRUE(HasPrefix("other2 end"));
  EXPECT_EQ(otherFreed, 2);
}

TEST_F(RoutineTest, ARoutineMayStopItselfWhileItRuns) {
  // Each way of stopping from inside must let the running code finish its step, then end the
  // routine at its next wait, freeing it once; the sanitizer build catches a frame freed under
  // its own feet.
  struct Case {
    const char* what;
    bool waitFirst;
    bool byId;
  };
  const Case cases[] = {
      {"by id, after a wait", true, true},
      {"all of the owner's, after a wait", true, false},
      {"all of the owner's, before the first wait", false, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Journal().clear();
    freed = 0;
    int companionFreed = 0;
    uint64_t id = 0;
    Runner* r = runner;
    std::function<void()> stop = [r, &id, by = k.byId] {
      if (by)
        r->StopRoutine(id);
      else
        r->StopAllRoutines();
    };
    runner->StartRoutine(WaitSeconds(1, "companion", &companionFreed));
    id = runner->StartRoutine(StopsItself(stop, k.waitFirst, &freed));
    Frames(3);
    EXPECT_TRUE(HasPrefix("after stop"));
    EXPECT_FALSE(HasPrefix("resumed"));
    EXPECT_EQ(freed, 1);
    Seconds(1.2);
    EXPECT_EQ(HasPrefix("companion end"), k.byId);  // stopping all takes the companion along
    EXPECT_EQ(companionFreed, 1);
    EXPECT_EQ(engine().scheduler().runningRoutines(), 0u);
  }
}

TEST_F(RoutineTest, ARoutineWhoseOwnerIsDestroyedFromInsideEndsAtItsNextWait) {
  Runner* r = runner;
  runner->StartRoutine(StopsItself([r] { Destroy(r); }, true, &freed));
  Frames(1);
  Frames(1);
  EXPECT_TRUE(HasPrefix("after stop"));
  EXPECT_EQ(freed, 1);
  Frames(2);
  EXPECT_FALSE(HasPrefix("resumed"));
}

TEST_F(RoutineTest, ARoutineMayStopAnotherOrStartANewOneWhileItRuns) {
  int waitingFreed = 0;
  uint64_t waiting = runner->StartRoutine(WaitSeconds(0.5, "waiting", &waitingFreed));
  Runner* r = runner;
  runner->StartRoutine(StopsItself([r, &waiting] { r->StopRoutine(waiting); }, true, &freed));
  // StopsItself only stopped the other one here, so it comes back from its next wait.
  Frames(3);
  EXPECT_EQ(waitingFreed, 1);
  EXPECT_TRUE(HasPrefix("resumed"));
  EXPECT_EQ(freed, 1);

  Journal().clear();
  freed = 0;
  runner->StartRoutine(StartsAnother(runner, &freed));
  Frames(1);
  EXPECT_EQ(Journal(), (Lines{"inner begin @" + Frame(), "outer carries on @" + Frame()}));
  Seconds(0.2);
  EXPECT_TRUE(HasPrefix("outer end"));
  EXPECT_TRUE(HasPrefix("inner end"));
  EXPECT_EQ(freed, 2);
  EXPECT_FALSE(HasPrefix("waiting end"));
}

}  // namespace
}  // namespace vt::test
