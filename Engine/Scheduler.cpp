#include "Engine/Scheduler.h"

#include <algorithm>
#include <exception>
#include <string>

#include "Engine/Clock.h"
#include "Engine/Component.h"
#include "Engine/Log.h"

namespace vt {

Scheduler::~Scheduler() { Clear(); }

void Scheduler::Clear() {
  timers_.clear();
  for (auto& r : routines_)
    if (r.handle) r.handle.destroy();
  routines_.clear();
}

void Scheduler::After(double delay, Ref<Object> guard, std::function<void()> action) {
  timers_.push_back(Timer{clock_.timeExact() + std::max(0.0, delay), nextSeq_++, std::move(guard), std::move(action)});
  std::push_heap(timers_.begin(), timers_.end(), Later);
}

uint64_t Scheduler::StartRoutine(Component* owner, Routine routine) {
  if (!routine.valid() || !owner) return 0;
  owner->hasRoutines_ = true;
  RoutineEntry entry{nextRoutineId_++, Ref<Component>(owner), routine.Release(), RoutineWait::Kind::None, 0, 0};
  if (!Resume(entry)) return entry.id;
  Schedule(entry);
  routines_.push_back(std::move(entry));
  return routines_.back().id;
}

void Scheduler::Schedule(RoutineEntry& entry) {
  const RoutineWait w = entry.handle.promise().wait;
  entry.kind = w.kind;
  entry.wakeFrame = clock_.frameCount() + 1;  // every wait lasts at least until the next frame
  entry.wakeTime = w.kind == RoutineWait::Kind::RealSeconds ? clock_.realtimeExact() + w.seconds
                                                            : clock_.timeExact() + w.seconds;
}

bool Scheduler::Resume(RoutineEntry& entry) {
  entry.handle.promise().wait = {};
  entry.handle.resume();
  if (!entry.handle.done()) return true;
  if (auto error = entry.handle.promise().error) {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      log_.Error(std::string("A routine failed: ") + e.what());
    } catch (...) {
      log_.Error("A routine failed");
    }
  }
  entry.handle.destroy();
  entry.handle = {};
  return false;
}

void Scheduler::StopRoutine(uint64_t id) {
  for (auto& r : routines_)
    if (r.id == id && r.handle) {
      r.handle.destroy();
      r.handle = {};
    }
  if (!resuming_) std::erase_if(routines_, [](const RoutineEntry& r) { return !r.handle; });
}

void Scheduler::StopRoutines(const Component* owner) {
  for (auto& r : routines_)
    if (r.handle && (r.owner.get() == owner || !r.owner)) {
      r.handle.destroy();
      r.handle = {};
    }
  if (!resuming_) std::erase_if(routines_, [](const RoutineEntry& r) { return !r.handle; });
}

void Scheduler::RunDue() {
  const double now = clock_.timeExact();
  const uint64_t firstNew = nextSeq_;
  while (!timers_.empty() && timers_.front().due <= now && timers_.front().seq < firstNew) {
    std::pop_heap(timers_.begin(), timers_.end(), Later);
    Timer t = std::move(timers_.back());
    timers_.pop_back();
    if (!t.guard) continue;
    try {
      t.action();
    } catch (const std::exception& e) {
      log_.Error(std::string("A delayed call failed: ") + e.what());
    }
  }

  // Routines: resume those whose wait is over. Routines started meanwhile are appended and
  // wait at least until the next frame.
  resuming_ = true;
  const size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineEntry& r = routines_[i];
    if (!r.handle) continue;
    if (!r.owner || r.owner->IsDestroyed()) {
      r.handle.destroy();
      r.handle = {};
      continue;
    }
    bool due = clock_.frameCount() >= r.wakeFrame;
    if (due && r.kind == RoutineWait::Kind::Seconds) due = clock_.timeExact() >= r.wakeTime;
    if (due && r.kind == RoutineWait::Kind::RealSeconds) due = clock_.realtimeExact() >= r.wakeTime;
    if (!due) continue;
    RoutineEntry entry = r;  // the vector may grow while the routine runs
    if (Resume(entry)) Schedule(entry);
    routines_[i] = entry;
  }
  resuming_ = false;
  std::erase_if(routines_, [](const RoutineEntry& r) { return !r.handle; });
}

}  // namespace vt
