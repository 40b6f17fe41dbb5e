#pragma once
// Which of the window's mouse and touch events are the game's pointer. The game has one pointer:
//   - the first finger down is it until it lifts; other fingers meanwhile are not seen;
//   - the mouse is it while no finger is down (and a finger that lands while the mouse button is
//     held is not seen); only the left button counts;
//   - mouse events the system makes from touches are ignored, since the finger is already seen;
//   - a press that lands on a bar beside the game is not the game's, nor are the moves and the
//     release that follow it; a press in the game that is dragged onto a bar stays the game's
//     (the position is kept at the game's edge) until it is released.
// Pure: no SDL calls, so a table test can play any sequence of events through it.

#include <cstdint>
#include <optional>

#include "Engine/Input.h"
#include "Engine/Math.h"
#include "Platform/Sdl/GameArea.h"

namespace vt {

// One mouse or touch event as the window reports it.
struct WindowPointer {
  enum class Source { Mouse, MouseFromTouch, Finger };
  Source source = Source::Mouse;
  PointerEvent::Kind kind = PointerEvent::Kind::Move;
  bool leftButton = true;  // for a mouse press or release: it is the left button
  int64_t finger = 0;      // for a finger: which one
  // Mouse: window points (origin top left). Finger: fractions of the window, 0..1.
  Vector2 point{0, 0};
};

class PointerFilter {
 public:
  // The game's pointer event for a window event, or nothing when it is not the game's.
  std::optional<PointerEvent> Take(const WindowPointer& e, const WindowMetrics& metrics);

  // The game's pointer is down (by the mouse or the finger).
  bool pressed() const { return pressed_; }

 private:
  std::optional<PointerEvent> Pass(PointerEvent::Kind kind, Vector2 windowPoint,
                                   const WindowMetrics& metrics);

  bool pressed_ = false;
  std::optional<int64_t> finger_;
};

}  // namespace vt
