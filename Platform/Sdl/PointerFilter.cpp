/*
 * Boils mouse and touch events down to one pointer. Take drops the events that cannot count and
 * turns finger positions into window points, then Pass maps them to the game and pairs each press
 * with its release through pressed_. finger_ remembers which finger made the press, so Take can
 * turn the others away.
 */
#include "Platform/Sdl/PointerFilter.h"

namespace vt {

std::optional<PointerEvent> PointerFilter::Pass(PointerEvent::Kind kind, Vector2 windowPoint,
                                                const WindowMetrics& metrics) {
  const GamePointer p = MapWindowToGame(windowPoint, metrics);
  switch (kind) {
    case PointerEvent::Kind::Down:
      if (!p.inside) return std::nullopt;  // a press on a bar is not the game's
      pressed_ = true;
      break;
    case PointerEvent::Kind::Move:
      if (!pressed_ && !p.inside) return std::nullopt;
      break;
    case PointerEvent::Kind::Up:
      if (!pressed_) return std::nullopt;
      pressed_ = false;
      break;
  }
  return PointerEvent{kind, p.position};
}

std::optional<PointerEvent> PointerFilter::Take(const WindowPointer& e,
                                                const WindowMetrics& metrics) {
  switch (e.source) {
    case WindowPointer::Source::MouseFromTouch:
      return std::nullopt;
    case WindowPointer::Source::Mouse:
      if (finger_) return std::nullopt;
      // Moves skip the button test, so hovering reaches the game too.
      if (e.kind != PointerEvent::Kind::Move && !e.leftButton) return std::nullopt;
      return Pass(e.kind, e.point, metrics);
    case WindowPointer::Source::Finger:
      break;
  }
  // A finger at 0.5 across a window 400 points wide is at 200.
  const Vector2 point(e.point.x * static_cast<float>(metrics.windowW),
                      e.point.y * static_cast<float>(metrics.windowH));
  if (e.kind == PointerEvent::Kind::Down) {
    if (finger_ || pressed_) return std::nullopt;  // a second finger, or the mouse is down
    std::optional<PointerEvent> down = Pass(e.kind, point, metrics);
    if (down) finger_ = e.finger;  // else it landed on a bar
    return down;
  }
  if (!finger_ || *finger_ != e.finger) return std::nullopt;
  // Forgotten before Pass clears pressed_, so the next finger down can become the pointer.
  if (e.kind == PointerEvent::Kind::Up) finger_.reset();
  return Pass(e.kind, point, metrics);
}

}  // namespace vt
