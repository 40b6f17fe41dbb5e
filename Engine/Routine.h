#pragma once
// Resumable routines on C++20 coroutines. A routine is written as a function returning Routine
// that co_awaits WaitForSeconds{s} (the scaled clock), WaitForRealSeconds{s} (the real-time
// clock) or NextFrame{}; it does nothing until a component starts it with StartRoutine, which
// runs it at once up to its first wait. The component owns it from then on: destroying the
// component (or its node) stops the routine and frees its frame. A routine that is stopped
// from its own code (by its id, or by stopping all of its owner's routines) finishes the step
// it is in and ends at its next wait. A routine cannot be rewound.

#include <exception>
#include <utility>

#include "Engine/CoroutineCompat.h"

namespace vt {

struct RoutineWait {
  enum class Kind { None, Frame, Seconds, RealSeconds };
  Kind kind = Kind::None;
  double seconds = 0;
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    std::exception_ptr error;

    Routine get_return_object() {
      return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
    }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool valid() const { return static_cast<bool>(handle_); }
  // Hands the coroutine over to whoever runs it.
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

namespace detail {
struct WaitAwaiter {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = wait; }
  void await_resume() const noexcept {}
};
}  // namespace detail

// Waits this many seconds of the scaled clock (at least until the next frame).
struct WaitForSeconds : detail::WaitAwaiter {
  explicit WaitForSeconds(double s) : WaitAwaiter{{RoutineWait::Kind::Seconds, s}} {}
};
// Waits this many seconds of the real-time clock, whatever the time scale.
struct WaitForRealSeconds : detail::WaitAwaiter {
  explicit WaitForRealSeconds(double s) : WaitAwaiter{{RoutineWait::Kind::RealSeconds, s}} {}
};
// Waits until the next frame.
struct NextFrame : detail::WaitAwaiter {
  NextFrame() : WaitAwaiter{{RoutineWait::Kind::Frame, 0}} {}
};

}  // namespace vt
