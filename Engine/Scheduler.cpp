#include "Engine/Scheduler.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "Engine/Clock.h"
#include "Engine/Component.h"
#include "Engine/Log.h"

namespace vt {
namespace {
// Delays are given in float seconds and the clock adds up frame lengths, so "0.1 s later" can
// fall a few nanoseconds past the frame that is exactly 0.1 s later. A microsecond of slack
// lets it land on that frame.
constexpr double kDueSlack = 1e-6;
}  // namespace

Scheduler::~Scheduler() {
  Clear();
}

void Scheduler::Clear() {
  timers_.clear();
  realTimers_.clear();
  std::vector<RoutineEntry> all;
  all.swap(routines_);
  for (auto& r : all)
    if (Routine::Handle h = std::exchange(r.handle, {})) h.destroy();
}

void Scheduler::After(double delay, Ref<Object> guard, std::function<void()> action) {
  timers_.push_back(Timer{clock_.timeExact() + std::max(0.0, delay), nextSeq_++, std::move(guard),
                          std::move(action)});
  std::push_heap(timers_.begin(), timers_.end(), Later);
}

void Scheduler::AfterReal(double delay, Ref<Object> guard, std::function<void()> action) {
  realTimers_.push_back(Timer{clock_.realtimeExact() + std::max(0.0, delay), nextSeq_++,
                              std::move(guard), std::move(action)});
  std::push_heap(realTimers_.begin(), realTimers_.end(), Later);
}

uint64_t Scheduler::StartRoutine(Component* owner, Routine routine) {
  if (!routine.valid() || !owner) return 0;
  owner->hasRoutines_ = true;
  const uint64_t id = nextRoutineId_++;
  // Listed before it first runs, so that its own code can already stop it.
  routines_.push_back(
      RoutineEntry{id, Ref<Component>(owner), routine.Release(), RoutineWait::Kind::None, 0, 0});
  Resume(routines_.size() - 1);
  if (busy_ == 0) EraseFinished();
  return id;
}

void Scheduler::Schedule(RoutineEntry& entry) {
  const RoutineWait w = entry.handle.promise().wait;
  entry.kind = w.kind;
  entry.wakeFrame = clock_.frameCount() + 1;  // every wait lasts at least until the next frame
  entry.wakeTime = w.kind == RoutineWait::Kind::RealSeconds ? clock_.realtimeExact() + w.seconds
                                                            : clock_.timeExact() + w.seconds;
}

bool Scheduler::Resume(size_t index) {
  Routine::Handle h = routines_[index].handle;  // resume() is not const in every library
  routines_[index].running = true;
  h.promise().wait = {};
  ++busy_;
  h.resume();
  --busy_;
  RoutineEntry& entry = routines_[index];  // the list may have grown while it ran
  entry.running = false;
  if (!h.done() && !entry.stopped) {
    Schedule(entry);
    return true;
  }
  if (auto error = h.done() ? h.promise().error : nullptr) {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      log_.Error(std::string("A routine failed: ") + e.what());
    } catch (...) {
      log_.Error("A routine failed");
    }
  }
  entry.handle = {};
  h.destroy();
  return false;
}

void Scheduler::Stop(RoutineEntry& entry) {
  if (!entry.handle) return;
  if (entry.running) {
    entry.stopped = true;
    return;
  }
  // Cleared first: freeing the frame runs destructors, which may call back in here.
  std::exchange(entry.handle, {}).destroy();
}

void Scheduler::EraseFinished() {
  std::erase_if(routines_, [](const RoutineEntry& r) { return !r.handle; });
}

void Scheduler::StopRoutine(uint64_t id) {
  ++busy_;
  for (size_t i = 0; i < routines_.size(); ++i)
    if (routines_[i].id == id) Stop(routines_[i]);
  --busy_;
  if (busy_ == 0) EraseFinished();
}

void Scheduler::StopRoutines(const Component* owner) {
  ++busy_;
  for (size_t i = 0; i < routines_.size(); ++i)
    if (routines_[i].owner.get() == owner || !routines_[i].owner) Stop(routines_[i]);
  --busy_;
  if (busy_ == 0) EraseFinished();
}

void Scheduler::RunDueTimers(std::vector<Timer>& heap, double now, uint64_t firstNew) {
  while (!heap.empty() && heap.front().due <= now + kDueSlack && heap.front().seq < firstNew) {
    std::pop_heap(heap.begin(), heap.end(), Later);
    Timer t = std::move(heap.back());
    heap.pop_back();
    if (!t.guard) continue;
    try {
      t.action();
    } catch (const std::exception& e) {
      log_.Error(std::string("A delayed call failed: ") + e.what());
    } catch (...) {
      log_.Error("A delayed call failed");
    }
  }
}

void Scheduler::RunDue() {
  const uint64_t firstNew = nextSeq_;
  RunDueTimers(timers_, clock_.timeExact(), firstNew);
  RunDueTimers(realTimers_, clock_.realtimeExact(), firstNew);

  // Routines: resume those whose wait is over. Routines started meanwhile are appended and
  // wait at least until the next frame.
  ++busy_;
  const size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineEntry& r = routines_[i];
    if (!r.handle) continue;
    if (!r.owner || r.owner->IsDestroyed()) {
      Stop(r);
      continue;
    }
    bool due = clock_.frameCount() >= r.wakeFrame;
    if (due && r.kind == RoutineWait::Kind::Seconds)
      due = clock_.timeExact() + kDueSlack >= r.wakeTime;
    if (due && r.kind == RoutineWait::Kind::RealSeconds)
      due = clock_.realtimeExact() + kDueSlack >= r.wakeTime;
    if (due) Resume(i);
  }
  --busy_;
  if (busy_ == 0) EraseFinished();
}

}  // namespace vt
