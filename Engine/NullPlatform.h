#pragma once
// The headless platform: no window, no sound, and a virtual real-time clock that only moves
// when the caller steps it. Tests and the automation driver run the real game on it.

#include "Engine/Platform.h"

namespace vt {

class Engine;

class NullPlatform : public Platform {
 public:
  static constexpr double kFrameRate = 60.0;

  NullPlatform(int width = 720, int height = 1280) : width_(width), height_(height) {}

  double Now() override { return now_; }
  int screenWidth() const override { return width_; }
  int screenHeight() const override { return height_; }
  void Vibrate() override { ++vibrations_; }
  int vibrations() const { return vibrations_; }

  // Moves the clock without running a frame.
  void Advance(double seconds) {
    base_ += seconds;
    now_ += seconds;
  }

  // Runs whole frames at kFrameRate for `seconds` of virtual time (rounded to whole frames,
  // at least one frame for any positive duration). Returns the number of frames run.
  long Step(Engine& engine, double seconds);
  // Runs exactly `frames` frames at kFrameRate.
  void StepFrames(Engine& engine, long frames);

 private:
  double now_ = 0;
  double base_ = 0;
  long frames_ = 0;
  int width_;
  int height_;
  int vibrations_ = 0;
};

}  // namespace vt
