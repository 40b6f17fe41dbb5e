// The game's one pointer out of the window's mouse and touch events: the first finger only,
// mouse events made from touches ignored, a press on a bar refused.

#include "Platform/Sdl/PointerFilter.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vt {
namespace {

using Kind = PointerEvent::Kind;
using Source = WindowPointer::Source;

// A square window: the 9:16 game in the middle, bars left and right of it.
const WindowMetrics kWindow{200, 200, 200, 200};
// At 200 high the 9:16 game is about 112 wide, so it spans roughly x 44 to 156: 100 and 110 land
// in it, 10 on the left bar.
constexpr Vector2 kIn{100, 120}, kIn2{110, 60}, kBar{10, 100};

WindowPointer Mouse(Kind kind, Vector2 at, bool left = true) {
  return {Source::Mouse, kind, left, 0, at};
}
// Carries the left button like a real mouse press, so the source is the only thing that can make
// the filter drop it.
WindowPointer FromTouch(Kind kind, Vector2 at) {
  return {Source::MouseFromTouch, kind, true, 0, at};
}
// Finger positions are fractions of the window, unlike the mouse's points, hence the division by
// kWindow's 200: kIn becomes (0.5, 0.6). The left flag is false because a finger must pass without
// it.
WindowPointer Finger(Kind kind, int64_t id, Vector2 at) {
  return {Source::Finger, kind, false, id, {at.x / 200.0f, at.y / 200.0f}};
}

struct Step {
  WindowPointer event;
  // Empty means Take must return nothing for this event.
  std::optional<Kind> passes;  // what the game sees, if anything
  // Left at its default in steps that pass nothing, since the loop moves on before reading it.
  Vector2 at{0, 0};            // where the game sees it (window points, as the event)
};

TEST(PointerFilterTest, OnePointerForTheGame) {
  const std::optional<Kind> none;
  const struct {
    const char* name;
    std::vector<Step> steps;
  } cases[] = {
      {"a mouse press, drag and release",
       {{Mouse(Kind::Down, kIn), Kind::Down, kIn},
        {Mouse(Kind::Move, kIn2), Kind::Move, kIn2},
        {Mouse(Kind::Up, kIn2), Kind::Up, kIn2}}},
      {"a press on a bar is refused, with what follows it",
       {{Mouse(Kind::Down, kBar), none},
        {Mouse(Kind::Move, kBar), none},
        {Mouse(Kind::Up, kBar), none},
        {Mouse(Kind::Move, kIn), Kind::Move, kIn}}},  // moving over the game is seen
      {"a press dragged onto a bar stays the game's until released",
       {{Mouse(Kind::Down, kIn), Kind::Down, kIn},
        {Mouse(Kind::Move, kBar), Kind::Move, kBar},
        {Mouse(Kind::Up, kBar), Kind::Up, kBar}}},
      {"other mouse buttons are not the pointer",
       {{Mouse(Kind::Down, kIn, false), none}, {Mouse(Kind::Up, kIn, false), none}}},
      {"mouse events made from a touch are ignored, the finger is seen",
       {{Finger(Kind::Down, 5, kIn), Kind::Down, kIn},
        {FromTouch(Kind::Down, kIn), none},
        {FromTouch(Kind::Move, kIn2), none},
        {Finger(Kind::Move, 5, kIn2), Kind::Move, kIn2},
        {FromTouch(Kind::Up, kIn2), none},
        {Finger(Kind::Up, 5, kIn2), Kind::Up, kIn2}}},
      {"the first finger only, until it lifts",
       {{Finger(Kind::Down, 1, kIn), Kind::Down, kIn},
        {Finger(Kind::Down, 2, kIn2), none},
        {Finger(Kind::Move, 2, kIn), none},
        {Finger(Kind::Up, 1, kIn), Kind::Up, kIn},
        {Finger(Kind::Move, 2, kIn2), none},  // still not the game's
        {Finger(Kind::Up, 2, kIn2), none},
        {Finger(Kind::Down, 3, kIn2), Kind::Down, kIn2},
        {Finger(Kind::Up, 3, kIn2), Kind::Up, kIn2}}},
      {"a finger on a bar is refused and the next one is taken",
       {{Finger(Kind::Down, 1, kBar), none},
        {Finger(Kind::Move, 1, kIn), none},
        {Finger(Kind::Down, 2, kIn), Kind::Down, kIn},
        {Finger(Kind::Up, 1, kIn), none},
        {Finger(Kind::Up, 2, kIn), Kind::Up, kIn}}},
      {"a finger while the mouse is held is not seen",
       {{Mouse(Kind::Down, kIn), Kind::Down, kIn},
        {Finger(Kind::Down, 1, kIn2), none},
        {Mouse(Kind::Up, kIn), Kind::Up, kIn},
        {Finger(Kind::Up, 1, kIn2), none}}},
      {"the mouse while a finger is down is not seen",
       {{Finger(Kind::Down, 1, kIn), Kind::Down, kIn},
        {Mouse(Kind::Move, kIn2), none},
        {Mouse(Kind::Down, kIn2), none},
        {Mouse(Kind::Up, kIn2), none},
        {Finger(Kind::Up, 1, kIn), Kind::Up, kIn},
        {Mouse(Kind::Move, kIn2), Kind::Move, kIn2}}},
  };
  for (const auto& c : cases) {
    // The filter remembers who holds the pointer from one event to the next, so the steps of a
    // case share one filter and each case starts with a new one.
    PointerFilter filter;
    for (size_t i = 0; i < c.steps.size(); ++i) {
      const Step& s = c.steps[i];
      const std::optional<PointerEvent> got = filter.Take(s.event, kWindow);
      const std::string where = std::string(c.name) + ", step " + std::to_string(i + 1);
      // Stops the test on a mismatch, because the lines below dereference the result and later
      // steps depend on this one's outcome.
      ASSERT_EQ(got.has_value(), s.passes.has_value()) << where;
      if (!got) continue;
      EXPECT_EQ(got->kind, *s.passes) << where;
      // The expected place comes from the same mapping the game area tests pin with numbers, so
      // this checks which point was passed on. For a drag onto kBar it is the clamped one, x = 0
      // and y = 200 - 100 = 100.
      const Vector2 expected = MapWindowToGame(s.at, kWindow).position;
      // A finger's position was divided by 200 and has to be scaled back up, so exact equality
      // could fail on rounding.
      EXPECT_NEAR(got->position.x, expected.x, 1e-3) << where;
      EXPECT_NEAR(got->position.y, expected.y, 1e-3) << where;
    }
    // Refused presses count here too: a press on a bar, another button or a second finger must not
    // leave the filter holding a pointer once the case ends.
    EXPECT_FALSE(filter.pressed()) << c.name << ": every press was released";
  }
}

}  // namespace
}  // namespace vt
