#pragma once
// A platform between the real one and the engine that can keep, or give back, what makes a run
// happen: the clock's steps and the pointer events (an InputTrack). Everything else (drawing,
// sound, vibration, the screen's size) goes to the platform inside.
//
// Live, it passes the inner platform's events on and reads its clock in whole ticks
// (InputTrack::kTicksPerSecond): what the engine sees is a whole number of ticks, so a recorded
// step read back is exact. (At 60 frames per second on the null platform the reading is the
// very double the null platform gives.) While a track is kept, each frame is appended to it.
//
// In playback the clock and the pointer come from a track instead; the inner platform's events
// are still taken (the window goes on answering), but its pointer only counts as a wish to stop
// (interrupted()). When the track is over, the clock stands still until EndPlayback(), which
// puts the live clock back and lets it go on from a given reading.
//
// Memory files: with UseMemoryFiles(true) the player's files are a fresh set in memory (content
// is still read from the inner platform), so nothing a playback does reaches the player's own.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "Engine/InputTrack.h"
#include "Engine/MemoryStorage.h"
#include "Engine/Platform.h"

namespace vt {

class ReplayPlatform : public Platform {
 public:
  static constexpr int64_t kTicksPerSecond = InputTrack::kTicksPerSecond;

  explicit ReplayPlatform(Platform& inner) : inner_(inner) {}
  ReplayPlatform(const ReplayPlatform&) = delete;
  ReplayPlatform& operator=(const ReplayPlatform&) = delete;

  Platform& inner() { return inner_; }

  double Now() override;
  int64_t WallClock() override { return inner_.WallClock(); }
  void PollEvents(Input& input) override;
  bool wantsDrawList() const override { return drawing_ && inner_.wantsDrawList(); }
  // Whether frames are drawn (by default they are): a replay run faster draws only some.
  void SetDrawing(bool drawing) { drawing_ = drawing; }
  void Render(const DrawList& list) override { inner_.Render(list); }
  void Vibrate() override { inner_.Vibrate(); }
  int screenWidth() const override { return inner_.screenWidth(); }
  int screenHeight() const override { return inner_.screenHeight(); }
  Storage& storage() override { return memoryFiles_ ? *memoryFiles_ : inner_.storage(); }
  void StartSound(uint64_t id, const AudioClip& clip, bool loop, float volume) override {
    inner_.StartSound(id, clip, loop, volume);
  }
  void StopSound(uint64_t id) override { inner_.StopSound(id); }
  void PauseAudio(bool paused) override { inner_.PauseAudio(paused); }

  // Called at the start of every frame's input, live or in playback, before anything else.
  void SetFrameHook(std::function<void()> hook) { frameHook_ = std::move(hook); }

  // The clock as last given to the engine, in ticks.
  int64_t ticks() const { return ticks_; }

  // --- Recording.
  // Starts a new track at the current reading; every later frame is kept in it, its pointer on
  // the screen as it is now (positions on a screen resized later are scaled back to it).
  void StartTrack();
  void StopTrack() { tracking_ = false; }
  bool tracking() const { return tracking_; }
  // True when the kept track filled up and stopped keeping frames.
  bool trackFull() const { return trackFull_; }
  const InputTrack& track() const { return track_; }

  // --- Playback.
  // From the next frame on, the clock and the pointer are the track's. `recordedWidth` and
  // `recordedHeight` are the screen the track's pointer was on: on a screen of another size the
  // positions are scaled to it.
  void StartPlayback(InputTrack track, int recordedWidth, int recordedHeight);
  bool playing() const { return playing_; }
  bool playbackOver() const { return playing_ && cursor_.done(); }
  uint64_t playbackFrame() const { return cursor_.frame(); }
  const InputTrack& playbackTrack() const { return playback_; }
  // The player pressed during the playback.
  bool interrupted() const { return interrupted_; }
  // Back to the live clock and pointer; the clock goes on from `resumeTicks` (by default where
  // the playback left it).
  void EndPlayback();
  void EndPlayback(int64_t resumeTicks);

  // --- Files.
  void UseMemoryFiles(bool on);
  MemoryStorage* memoryFiles() { return memoryFiles_.get(); }

 private:
  int64_t Quantized();

  Platform& inner_;
  int64_t ticks_ = 0;
  int64_t offset_ = 0;  // live: ticks = inner's reading in ticks + offset_
  bool drawing_ = true;
  bool tracking_ = false;
  bool trackFull_ = false;
  int64_t trackLast_ = 0;
  int trackW_ = 0, trackH_ = 0;  // the screen the kept pointer is on
  InputTrack track_;
  bool playing_ = false;
  bool interrupted_ = false;
  InputTrack playback_;
  TrackCursor cursor_;
  int recordedW_ = 0, recordedH_ = 0;
  Input scratch_;
  std::vector<PointerEvent> frameEvents_;
  std::unique_ptr<MemoryStorage> memoryFiles_;
  std::function<void()> frameHook_;
};

}  // namespace vt
