#pragma once
// What the engine needs of the machine it runs on. Two implementations: NullPlatform (no window,
// no sound, a virtual clock stepped by the caller) for tests and automation, and the desktop
// front end.

namespace vt {

class World;

class Platform {
 public:
  virtual ~Platform() = default;
  // The real-time clock in seconds; it only moves forward.
  virtual double Now() = 0;
  // Reads the input that arrived since the last frame.
  virtual void PollEvents() {}
  // Draws the world; the null platform draws nothing.
  virtual void Render(World&) {}
  virtual void Vibrate() {}
  virtual int screenWidth() const = 0;
  virtual int screenHeight() const = 0;
};

}  // namespace vt
