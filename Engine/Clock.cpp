/*
 * Turns successive real-time readings into frame deltas and running totals.
 */
#include "Engine/Clock.h"

#include <algorithm>

namespace vt {

void Clock::Start(double realNow) {
  startReal_ = realNow;
  realtime_ = 0;
  unscaledDelta_ = 0;
}

void Clock::BeginFrame(double realNow) {
  const double now = realNow - startReal_;
  // A backward reading gives 0 and a 2 s stall gives 0.25; realtime_ still takes the full reading,
  // so the excess is dropped, not carried over.
  unscaledDelta_ = std::clamp(now - realtime_, 0.0, maxDeltaTime);
  realtime_ = now;
  delta_ = unscaledDelta_ * static_cast<double>(timeScale_);
  time_ += delta_;
  ++frameCount_;
}

}  // namespace vt
