#pragma once
// The pointer as the game sees it: one pointer (a mouse or one finger), its position in screen
// pixels (origin at the bottom left, x right, y up) and its transitions this frame.
//
// Platforms queue raw events; BeginFrame(), once per frame, applies the queued events up to and
// including the first Down or Up transition. So a press and a release never land in the same
// frame: a quick tap is a down frame followed by an up frame, and the rest of the queue waits.

#include <deque>
#include <vector>

#include "Engine/Math.h"

namespace vt {

struct PointerEvent {
  enum class Kind { Down, Move, Up };
  Kind kind = Kind::Move;
  Vector2 position{0, 0};  // pixels, origin bottom left
};

// Everything the input holds: the pointer's state and the events still queued.
struct InputState {
  std::vector<PointerEvent> queue;
  Vector2 position{0, 0};
  bool down = false, held = false, up = false, overUI = false;
};

class Input {
 public:
  bool pointerDown() const { return down_; }  // went down this frame
  bool pointerHeld() const {
    return held_;
  }                                       // is down (also on the down frame, not on the up frame)
  bool pointerUp() const { return up_; }  // went up this frame
  Vector2 pointerPosition() const { return position_; }
  // The pointer went down on a shown UI button; it stays set until the pointer goes down
  // again, so the board ignores the whole press.
  bool pointerOverUI() const { return overUI_; }
  void SetPointerOverUI(bool over) { overUI_ = over; }

  void Queue(const PointerEvent& e) { queue_.push_back(e); }
  void BeginFrame();
  size_t queuedEvents() const { return queue_.size(); }
  const PointerEvent& queuedEvent(size_t i) const { return queue_[i]; }
  // Forgets the queue and every state (the pointer is up).
  void Reset();

  InputState state() const {
    return {{queue_.begin(), queue_.end()}, position_, down_, held_, up_, overUI_};
  }
  void Restore(const InputState& s) {
    queue_.assign(s.queue.begin(), s.queue.end());
    position_ = s.position;
    down_ = s.down;
    held_ = s.held;
    up_ = s.up;
    overUI_ = s.overUI;
  }

 private:
  std::deque<PointerEvent> queue_;
  Vector2 position_{0, 0};
  bool down_ = false;
  bool held_ = false;
  bool up_ = false;
  bool overUI_ = false;
};

}  // namespace vt
