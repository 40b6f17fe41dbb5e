#pragma once
// Where the enemies' badges go on the screen. Each badge hangs under its enemy: centred on the
// enemy's screen point (the point of the floor at its feet) where it can be, its top edge a
// little below the lowest feet of the line-up, so the badges form one row under the enemies.
// Neighbours never overlap: a badge that would touch the next is pushed sideways, as far as it
// may go while its enemy's point stays well inside it; none leaves the stage picture. When one
// row cannot hold them all (enemies standing too close together for their badges), every
// second badge goes to a second row under the first.
//
// All in screen pixels, origin at the bottom left.

#include <vector>

#include "Engine/Math.h"
#include "Engine/Rect.h"

namespace vt {
class Node;
}  // namespace vt

namespace badge_layout {

struct Rules {
  float gap = 6;        // between two badges, and under the feet
  float edge = 4;       // from the picture's edges
  float inset = 0.25f;  // how far inside its badge an enemy's point stays, in badge widths
};

// The rectangle of each badge, in the order of `points`.
std::vector<vt::Rect> LayOut(const std::vector<vt::Vector2>& points, vt::Vector2 badgeSize,
                             const vt::Rect& picture, const Rules& rules = {});

// The rectangle a UI node is drawn in on the screen: the one place the game asks the engine's UI
// layout for it.
vt::Rect ScreenRectOf(const vt::Node& node);

}  // namespace badge_layout
