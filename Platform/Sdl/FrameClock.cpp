#include "Platform/Sdl/FrameClock.h"

#include <algorithm>

namespace vt {

double FrameClock::Read(double wallNow) {
  if (!started_) {
    started_ = true;
    lastWall_ = wallNow;
  }
  const double step = std::max(0.0, wallNow - lastWall_);
  lastWall_ = wallNow;
  if (!stopped_) now_ += std::min(step, maxStep_);
  return now_;
}

void FrameClock::SetStopped(bool stopped, double wallNow) {
  Read(wallNow);  // what ran up to now still counts (or, when coming back, the time away not)
  stopped_ = stopped;
}

}  // namespace vt
