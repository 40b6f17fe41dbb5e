#include "Engine/Input.h"

namespace vt {

void Input::BeginFrame() {
  down_ = false;
  up_ = false;
  while (!queue_.empty()) {
    const PointerEvent e = queue_.front();
    queue_.pop_front();
    position_ = e.position;
    if (e.kind == PointerEvent::Kind::Down) {
      // A second down without an up in between (a lost release) still starts a new press.
      down_ = true;
      held_ = true;
      overUI_ = false;
      break;
    }
    if (e.kind == PointerEvent::Kind::Up) {
      if (!held_) continue;  // a release with no press: nothing to report
      up_ = true;
      held_ = false;
      break;
    }
  }
}

void Input::Reset() {
  queue_.clear();
  down_ = held_ = up_ = overUI_ = false;
}

}  // namespace vt
