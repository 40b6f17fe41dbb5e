/*
 * Wraps another platform to record its clock and pointer input, or to play a recorded track in
 * their place. Time is kept in whole ticks: Now() sets ticks_, and PollEvents stores the step
 * since the previous recorded frame, so Now() has to come first in a frame. During playback both
 * the time and the events come from the cursor, and the real input is only watched for a press.
 */
#include "Engine/ReplayPlatform.h"

#include <cmath>

namespace vt {

int64_t ReplayPlatform::Quantized() {
  return std::llround(inner_.Now() * static_cast<double>(kTicksPerSecond));
}

double ReplayPlatform::Now() {
  if (playing_) {
    // Looks one step ahead; the cursor's Advance is left to PollEvents.
    ticks_ = cursor_.ticks() + cursor_.nextStep();
  } else {
    const int64_t t = Quantized() + offset_;
    if (t > ticks_) ticks_ = t;  // the clock only moves forward
  }
  return static_cast<double>(ticks_) / static_cast<double>(kTicksPerSecond);
}

void ReplayPlatform::PollEvents(Input& input) {
  if (frameHook_) frameHook_();
  if (playing_) {
    // Real events go to a scratch input and are dropped, so they cannot mix with the recorded
    // ones; a press only sets interrupted_.
    inner_.PollEvents(scratch_);
    for (size_t i = 0; i < scratch_.queuedEvents(); ++i)
      if (scratch_.queuedEvent(i).kind == PointerEvent::Kind::Down) interrupted_ = true;
    scratch_.Reset();
    frameEvents_.clear();
    cursor_.Advance(frameEvents_);
    const int w = inner_.screenWidth(), h = inner_.screenHeight();
    const bool scale = recordedW_ > 0 && recordedH_ > 0 && (w != recordedW_ || h != recordedH_);
    for (PointerEvent e : frameEvents_) {
      if (scale) {
        // Recorded at width 720 and played at 1080, x 360 becomes 540.
        e.position.x = e.position.x * static_cast<float>(w) / static_cast<float>(recordedW_);
        e.position.y = e.position.y * static_cast<float>(h) / static_cast<float>(recordedH_);
      }
      input.Queue(e);
    }
    return;
  }
  // Events queued before this call are not the inner platform's, so recording starts after them.
  const size_t before = input.queuedEvents();
  inner_.PollEvents(input);
  if (!tracking_) return;
  // Once the track refuses a frame or an event, recording stops for good, but the input still
  // reaches the engine.
  if (!track_.AddFrame(ticks_ - trackLast_)) {
    tracking_ = false;
    trackFull_ = true;
    return;
  }
  trackLast_ = ticks_;
  // A window resized during the play: its pointer is kept on the screen the track began on.
  const int w = inner_.screenWidth(), h = inner_.screenHeight();
  const bool resized =
      w > 0 && h > 0 && trackW_ > 0 && trackH_ > 0 && (w != trackW_ || h != trackH_);
  for (size_t i = before; i < input.queuedEvents(); ++i) {
    PointerEvent e = input.queuedEvent(i);
    if (resized) {
      e.position.x = e.position.x * static_cast<float>(trackW_) / static_cast<float>(w);
      e.position.y = e.position.y * static_cast<float>(trackH_) / static_cast<float>(h);
    }
    if (!track_.AddEvent(e)) {
      tracking_ = false;
      trackFull_ = true;
      return;
    }
  }
}

void ReplayPlatform::StartTrack() {
  track_ = InputTrack{};
  track_.start = ticks_;
  trackLast_ = ticks_;
  trackW_ = inner_.screenWidth();
  trackH_ = inner_.screenHeight();
  tracking_ = true;
  trackFull_ = false;
}

void ReplayPlatform::StartPlayback(InputTrack track, int recordedWidth, int recordedHeight) {
  tracking_ = false;
  playback_ = std::move(track);
  // The cursor is built on the member because the parameter is gone after this call.
  cursor_ = TrackCursor(&playback_);
  recordedW_ = recordedWidth;
  recordedH_ = recordedHeight;
  playing_ = true;
  interrupted_ = false;
  ticks_ = playback_.start;
}

void ReplayPlatform::EndPlayback() {
  EndPlayback(cursor_.ticks());
}

void ReplayPlatform::EndPlayback(int64_t resumeTicks) {
  if (!playing_) return;
  playing_ = false;
  interrupted_ = false;
  ticks_ = resumeTicks;
  // Makes the live clock carry on from the resume point: resuming at 5000 when the inner clock
  // reads 4200 gives an offset of 800.
  offset_ = resumeTicks - Quantized();
}

// Turning this on again replaces the earlier MemoryStorage, so no reference to that one may be
// kept.
void ReplayPlatform::UseMemoryFiles(bool on) {
  if (on)
    memoryFiles_ = std::make_unique<MemoryStorage>(&inner_.storage());
  else
    memoryFiles_.reset();
}

}  // namespace vt
