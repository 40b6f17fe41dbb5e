#pragma once
// Timers and routines. A timer runs an action once the scaled clock reaches its due time, if
// the object guarding it still exists (delayed calls by name, destruction after a delay). The
// timers wait in a heap ordered by due time and creation order, so a frame looks only at those
// that are due, however many are pending. Routines are resumed when what they wait for is over.

#include <cstdint>
#include <functional>
#include <vector>

#include "Engine/Object.h"
#include "Engine/Routine.h"

namespace vt {

class Clock;
class Component;
class Log;

class Scheduler {
 public:
  Scheduler(const Clock& clock, Log& log) : clock_(clock), log_(log) {}
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Runs `action` when `delay` seconds of the scaled clock have passed, unless `guard` is gone.
  // A timer set while due timers run waits at least until the next frame.
  void After(double delay, Ref<Object> guard, std::function<void()> action);
  // The same on the real-time clock: it runs after `delay` real seconds whatever the time scale
  // (even at time scale 0, when the scaled clock stands still).
  void AfterReal(double delay, Ref<Object> guard, std::function<void()> action);

  uint64_t StartRoutine(Component* owner, Routine routine);
  void StopRoutine(uint64_t id);
  void StopRoutines(const Component* owner);

  // Runs the timers that are due, in due order, then resumes the routines whose wait is over.
  void RunDue();

  size_t pendingTimers() const { return timers_.size(); }
  size_t pendingRealTimers() const { return realTimers_.size(); }
  size_t runningRoutines() const { return routines_.size(); }
  void Clear();

 private:
  struct Timer {
    double due;
    uint64_t seq;
    Ref<Object> guard;
    std::function<void()> action;
  };
  struct RoutineEntry {
    uint64_t id;
    Ref<Component> owner;
    Routine::Handle handle;
    RoutineWait::Kind kind;
    double wakeTime;
    uint64_t wakeFrame;
    bool running = false;  // its code is on the call stack: its frame cannot be freed yet
    bool stopped = false;  // stopped while running: freed as soon as it next waits
  };
  static bool Later(const Timer& a, const Timer& b) {
    return a.due > b.due || (a.due == b.due && a.seq > b.seq);
  }
  // Resumes routines_[index] and schedules its next wait; false when it has finished or was
  // stopped meanwhile (its frame is freed then).
  bool Resume(size_t index);
  void Schedule(RoutineEntry& entry);
  // Frees a routine's frame, or, if its code is running, marks it to be freed when it next waits.
  void Stop(RoutineEntry& entry);
  void EraseFinished();
  void RunDueTimers(std::vector<Timer>& heap, double now, uint64_t firstNew);

  const Clock& clock_;
  Log& log_;
  std::vector<Timer> timers_;      // a binary heap under Later, on the scaled clock
  std::vector<Timer> realTimers_;  // the same on the real-time clock
  uint64_t nextSeq_ = 0;
  std::vector<RoutineEntry> routines_;
  uint64_t nextRoutineId_ = 1;
  // Passes over routines_ in progress (a routine may start or stop others while it runs):
  // entries are only erased when none is, so indices stay valid.
  int busy_ = 0;
};

}  // namespace vt
