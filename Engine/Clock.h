#pragma once
// The engine's clock. Once per frame it reads the platform's real-time clock and derives the
// frame's durations from it:
//  - realtime(): the real-time clock, seconds since the engine started; it ignores the time
//    scale (on the null platform it is the virtual clock that tests step).
//  - unscaledDeltaTime(): real seconds since the previous frame, capped at maxDeltaTime.
//  - deltaTime(): the frame's duration on the scaled clock = unscaled delta * timeScale.
//  - time(): the scaled clock, the sum of all deltaTime so far; delayed calls, routines and
//    destruction timers run on it.
// All readings are constant within a frame.

#include <cstdint>

namespace vt {

// Everything the clock holds, so that a run can be picked up from any frame exactly (a replay
// puts the clock back where its recording started).
struct ClockState {
  double time = 0;
  double delta = 0;
  double unscaledDelta = 0;
  double realtime = 0;
  double startReal = 0;
  float timeScale = 1.0f;
  uint64_t frameCount = 0;
};

class Clock {
 public:
  // Sets the real-time clock's zero: the reading of the platform's clock when the engine starts.
  void Start(double realNow);
  // Begins a new frame at the given reading of the platform's real-time clock.
  void BeginFrame(double realNow);

  float time() const { return static_cast<float>(time_); }
  double timeExact() const { return time_; }
  float deltaTime() const { return static_cast<float>(delta_); }
  float unscaledDeltaTime() const { return static_cast<float>(unscaledDelta_); }
  float realtime() const { return static_cast<float>(realtime_); }
  double realtimeExact() const { return realtime_; }
  float timeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
  uint64_t frameCount() const { return frameCount_; }

  ClockState state() const {
    return {time_, delta_, unscaledDelta_, realtime_, startReal_, timeScale_, frameCount_};
  }
  void Restore(const ClockState& s) {
    time_ = s.time;
    delta_ = s.delta;
    unscaledDelta_ = s.unscaledDelta;
    realtime_ = s.realtime;
    startReal_ = s.startReal;
    timeScale_ = s.timeScale;
    frameCount_ = s.frameCount;
  }

  // A long stall (a debugger, a suspended window) must not turn into one giant step.
  static constexpr double maxDeltaTime = 0.25;

 private:
  double time_ = 0;
  double delta_ = 0;
  double unscaledDelta_ = 0;
  double realtime_ = 0;
  double startReal_ = 0;
  float timeScale_ = 1.0f;
  uint64_t frameCount_ = 0;
};

}  // namespace vt
