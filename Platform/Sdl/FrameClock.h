#pragma once
// The desktop's real-time clock as the game sees it: wall time, but at most `maxStep` seconds
// per reading (a stall, a debugger, a dragged window never turns into one giant step), and
// standing still while the game is in the background (it comes back where it left off).

namespace vt {

class FrameClock {
 public:
  explicit FrameClock(double maxStep = 0.1) : maxStep_(maxStep) {}

  // The game's clock at the given wall-clock reading (seconds, any zero).
  double Read(double wallNow);
  // From this wall-clock reading on, the clock stands still (true) or moves again (false).
  void SetStopped(bool stopped, double wallNow);
  bool stopped() const { return stopped_; }

 private:
  double maxStep_;
  double lastWall_ = 0;
  bool started_ = false;
  bool stopped_ = false;
  double now_ = 0;
};

}  // namespace vt
