#pragma once
// The headless platform: no window, no sound, and a virtual real-time clock that only moves
// when the caller steps it. Tests and the automation driver run the real game on it. It keeps
// what a test wants to look at: injected pointer events, the sounds started, the vibrations,
// and (only if asked, since building it costs time) the last draw list. Its files are the
// storage it is given (the desktop's, for the headless driver and tests of real content), else
// files in memory of its own.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Engine/DrawList.h"
#include "Engine/Input.h"
#include "Engine/MemoryStorage.h"
#include "Engine/Platform.h"

namespace vt {

class Engine;

class NullPlatform : public Platform {
 public:
  static constexpr double kFrameRate = 60.0;

  // Files in memory, empty at first (memoryStorage() sets them up and injects faults).
  NullPlatform(int width = 720, int height = 1280) : width_(width), height_(height) {}
  // Files in `storage`, which outlives the platform.
  explicit NullPlatform(Storage& storage, int width = 720, int height = 1280)
      : width_(width), height_(height), storage_(&storage) {}
  NullPlatform(const NullPlatform&) = delete;
  NullPlatform& operator=(const NullPlatform&) = delete;

  Storage& storage() override { return *storage_; }
  // The platform's own files in memory (those in use unless it was given a storage).
  MemoryStorage& memoryStorage() { return memory_; }

  double Now() override { return now_; }
  // A virtual wall clock: it starts at a fixed moment and moves with the virtual clock, so a run
  // repeats exactly; tests set it or move it on to try waits that outlast the process.
  static constexpr int64_t kWallClockStart = 1767225600;  // 2026-01-01 00:00:00 UTC
  int64_t WallClock() override { return wallStart_ + static_cast<int64_t>(now_); }
  void SetWallClock(int64_t seconds) { wallStart_ = seconds - static_cast<int64_t>(now_); }
  void AdvanceWallClock(int64_t seconds) { wallStart_ += seconds; }
  int screenWidth() const override { return width_; }
  int screenHeight() const override { return height_; }
  void SetScreenSize(int width, int height) {
    width_ = width;
    height_ = height;
  }
  void Vibrate() override { ++vibrations_; }
  int vibrations() const { return vibrations_; }

  // Input: events injected here reach the engine's input on the next frame.
  void InjectPointer(const PointerEvent& e) { pending_.push_back(e); }
  void PollEvents(Input& input) override;

  // Drawing: nothing is drawn; with SetKeepDrawList(true) the engine builds each frame's list
  // and the last one is kept here.
  void SetKeepDrawList(bool keep) { keepDrawList_ = keep; }
  bool wantsDrawList() const override { return keepDrawList_; }
  void Render(const DrawList& list) override;
  const DrawList& lastDrawList() const { return lastDrawList_; }

  // Sound: every started sound is recorded by its clip path, until taken.
  struct StartedSound {
    uint64_t id = 0;
    std::string path;
    bool loop = false;
    float volume = 1;
  };
  void StartSound(uint64_t id, const AudioClip& clip, bool loop, float volume) override;
  void StopSound(uint64_t id) override { stopped_.push_back(id); }
  void PauseAudio(bool paused) override { audioPaused_ = paused; }
  // The clip paths started since the last call, in order; the record is emptied.
  std::vector<std::string> TakeStartedSounds();
  // The sounds started and stopped since the last TakeStartedSounds() or ClearSounds().
  const std::vector<StartedSound>& startedSounds() const { return started_; }
  const std::vector<uint64_t>& stoppedSounds() const { return stopped_; }
  void ClearSounds() {
    started_.clear();
    stopped_.clear();
  }
  bool audioPaused() const { return audioPaused_; }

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
  int64_t wallStart_ = kWallClockStart;
  long frames_ = 0;
  int width_;
  int height_;
  MemoryStorage memory_;
  Storage* storage_ = &memory_;
  int vibrations_ = 0;
  std::vector<PointerEvent> pending_;
  bool keepDrawList_ = false;
  DrawList lastDrawList_;
  std::vector<StartedSound> started_;
  std::vector<uint64_t> stopped_;
  bool audioPaused_ = false;
};

}  // namespace vt
