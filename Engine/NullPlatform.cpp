#include "Engine/NullPlatform.h"

#include <algorithm>
#include <cmath>

#include "Engine/Engine.h"

namespace vt {

long NullPlatform::Step(Engine& engine, double seconds) {
  if (!(seconds > 0)) return 0;
  const long frames = std::max(1L, std::lround(seconds * kFrameRate));
  StepFrames(engine, frames);
  return frames;
}

void NullPlatform::StepFrames(Engine& engine, long frames) {
  for (long i = 0; i < frames; ++i) {
    // The clock is a whole number of frames, so long runs do not drift.
    ++frames_;
    now_ = base_ + static_cast<double>(frames_) / kFrameRate;
    engine.RunFrame();
  }
}

}  // namespace vt
