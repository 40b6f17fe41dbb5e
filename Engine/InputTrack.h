#pragma once
// What reaches the engine from its platform, frame by frame: each frame's time step and the
// pointer events queued on it. Recorded by the replay platform while a run is kept, and given
// back by it to play the run again: with the engine's clock, random generator and input put
// back where the recording started, the same track repeats the run exactly.
//
// Time is counted in ticks of 1/60000 s, whole numbers, so a step read back from a file is the
// very step that was recorded (a frame at 60 per second is 1000 ticks). Equal steps in a row are
// kept as one run, so a long run at a steady pace takes a few bytes.
//
// As JSON (strictly read: a wrong type, a number out of range or a key it does not know is a
// FieldError that names it):
//   {"start": 120000, "frames": 3600,
//    "steps": [1000, 998, [3598, 1000]],          a step, or [count, step] for a run
//    "pointer": [[12, "down", 360, 400], ...]}    [frame, down|move|up, x, y], frames in order

#include <cstdint>
#include <vector>

#include "Engine/FieldCodec.h"
#include "Engine/Input.h"

namespace vt {

struct InputTrack {
  static constexpr int64_t kTicksPerSecond = 60000;
  // Bounds that keep a track small and its reading safe: six hours at 60 frames per second, a
  // step of at most an hour, a million pointer events.
  static constexpr uint64_t kMaxFrames = 6ull * 3600 * 60;
  static constexpr int64_t kMaxStep = 3600 * kTicksPerSecond;  // fits a Run's step
  static constexpr size_t kMaxEvents = 1000000;
  static constexpr int64_t kMaxStart = int64_t{1} << 52;  // exact in a double
  static constexpr float kMaxCoordinate = 1e6f;

  // Eight bytes a run, so even a window's uneven steps (a run each) stay small in memory.
  struct Run {
    uint32_t count = 0;
    int32_t step = 0;
  };
  static_assert(kMaxFrames <= UINT32_MAX && kMaxStep <= INT32_MAX);
  struct Event {
    uint64_t frame = 0;
    PointerEvent event;
  };

  int64_t start = 0;  // the clock, in ticks, when the track begins
  uint64_t frames = 0;
  std::vector<Run> steps;
  std::vector<Event> events;

  // Appends one frame of `step` ticks; false (and nothing kept) once the track is full.
  bool AddFrame(int64_t step);
  // Adds an event on the frame being kept (the last one added); false once the track is full.
  bool AddEvent(const PointerEvent& event);
  // The ticks at the end of the track.
  int64_t end() const;

  Json ToJson() const;
  // Throws FieldError.
  static InputTrack FromJson(const Json& j);
};

// Reads a track frame by frame, as a playback gives it.
class TrackCursor {
 public:
  explicit TrackCursor(const InputTrack* track = nullptr) : track_(track) {
    if (track_) ticks_ = track_->start;
  }
  bool done() const { return !track_ || frame_ >= track_->frames; }
  uint64_t frame() const { return frame_; }
  // The clock at the start of the next frame (at the track's end: the end).
  int64_t ticks() const { return ticks_; }
  // The step of the frame about to run (0 at the end).
  int64_t nextStep() const;
  // Moves on by one frame, appending that frame's events to `out`.
  void Advance(std::vector<PointerEvent>& out);

 private:
  const InputTrack* track_;
  uint64_t frame_ = 0;
  int64_t ticks_ = 0;
  size_t run_ = 0;
  uint64_t inRun_ = 0;
  size_t event_ = 0;
};

}  // namespace vt
