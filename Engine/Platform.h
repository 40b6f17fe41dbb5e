#pragma once
// What the engine needs of the machine it runs on. Two implementations: NullPlatform (no window,
// no sound, a virtual clock stepped by the caller) for tests and automation, and the desktop
// front end. Files (content and the player's) go through the platform's Storage. The engine decides
// everything (what is drawn, when a sound starts and stops); a platform only makes it seen and
// heard.

#include <chrono>
#include <cstdint>

namespace vt {

class Input;
class Storage;
struct AudioClip;
struct DrawList;

class Platform {
 public:
  virtual ~Platform() = default;
  // The real-time clock in seconds; it only moves forward.
  virtual double Now() = 0;
  // The wall clock: seconds since 1970-01-01 UTC. Unlike Now() it may jump (the user sets the
  // clock); the game uses it only for waits that must outlast the process.
  virtual int64_t WallClock() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
  }
  // Queues the input that arrived since the last frame into `input`.
  virtual void PollEvents(Input&) {}
  // False when the platform draws nothing, so the engine need not build the frame's draw list.
  virtual bool wantsDrawList() const { return true; }
  // Draws one frame.
  virtual void Render(const DrawList&) {}
  virtual void Vibrate() {}
  // The drawing size in pixels.
  virtual int screenWidth() const = 0;
  virtual int screenHeight() const = 0;
  // The machine's files: the game's content and the player's data folder.
  virtual Storage& storage() = 0;

  // Sound: `id` names one playing instance until StopSound(id) or until it ends by itself.
  virtual void StartSound(uint64_t /*id*/, const AudioClip& /*clip*/, bool /*loop*/,
                          float /*volume*/) {}
  virtual void StopSound(uint64_t /*id*/) {}
  virtual void PauseAudio(bool /*paused*/) {}
};

}  // namespace vt
