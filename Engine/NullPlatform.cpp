/*
 * Feeds injected pointer events to the engine, records sounds and optionally the draw list, and
 * runs frames on a clock that it sets just before each RunFrame.
 */
#include "Engine/NullPlatform.h"

#include <algorithm>
#include <cmath>

#include "Engine/AudioClip.h"
#include "Engine/Engine.h"

namespace vt {

void NullPlatform::PollEvents(Input& input) {
  for (const PointerEvent& e : pending_) input.Queue(e);
  pending_.clear();
}

void NullPlatform::Render(const DrawList& list) {
  if (keepDrawList_) lastDrawList_ = list;
}

void NullPlatform::StartSound(uint64_t id, const AudioClip& clip, bool loop, float volume) {
  started_.push_back({id, clip.path, loop, volume});
}

std::vector<std::string> NullPlatform::TakeStartedSounds() {
  std::vector<std::string> out;
  out.reserve(started_.size());
  for (const StartedSound& s : started_) out.push_back(s.path);
  started_.clear();
  stopped_.clear();
  return out;
}

long NullPlatform::Step(Engine& engine, double seconds) {
  // Negated so that a NaN duration also runs nothing.
  if (!(seconds > 0)) return 0;
  // 0.5 s gives 30 frames; 0.001 s rounds to 0 and is raised to 1.
  const long frames = std::max(1L, std::lround(seconds * kFrameRate));
  StepFrames(engine, frames);
  return frames;
}

void NullPlatform::StepFrames(Engine& engine, long frames) {
  for (long i = 0; i < frames; ++i) {
    // The clock is a whole number of frames, so long runs do not drift.
    ++frames_;
    // base_ carries the seconds added by Advance(), which would otherwise be lost when the time is
    // recomputed here.
    now_ = base_ + static_cast<double>(frames_) / kFrameRate;
    engine.RunFrame();
  }
}

}  // namespace vt
