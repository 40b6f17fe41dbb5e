// The pointer: events queued by the platform reach the game one press or release per frame.

#include "Engine/Input.h"
#include "tests/Engine/SeamFixture.h"

namespace vt::test {
namespace {

using Kind = PointerEvent::Kind;

struct Seen {
  bool down, held, up;
  Vector2 at;
};

void ExpectFrame(Input& input, const Seen& s, int frame) {
  input.BeginFrame();
  EXPECT_EQ(input.pointerDown(), s.down) << "frame " << frame;
  EXPECT_EQ(input.pointerHeld(), s.held) << "frame " << frame;
  EXPECT_EQ(input.pointerUp(), s.up) << "frame " << frame;
  EXPECT_EQ(input.pointerPosition(), s.at) << "frame " << frame;
}

TEST(InputTest, AQuickTapQueuedAtOnceIsADownFrameThenAnUpFrame) {
  Input input;
  input.Queue({Kind::Move, {1, 1}});
  input.Queue({Kind::Down, {2, 2}});
  input.Queue({Kind::Move, {3, 3}});
  input.Queue({Kind::Up, {4, 4}});
  input.Queue({Kind::Down, {5, 5}});
  ExpectFrame(input, {true, true, false, {2, 2}}, 1);
  ExpectFrame(input, {false, false, true, {4, 4}}, 2);  // the move before the release applies too
  ExpectFrame(input, {true, true, false, {5, 5}}, 3);
  ExpectFrame(input, {false, true, false, {5, 5}}, 4);  // held, nothing new
  input.Queue({Kind::Move, {6, 7}});
  input.Queue({Kind::Move, {8, 9}});
  ExpectFrame(input, {false, true, false, {8, 9}}, 5);  // moves alone all apply in one frame
}

TEST(InputTest, AReleaseWithoutAPressIsNoTransition) {
  Input input;
  input.Queue({Kind::Up, {4, 4}});
  input.Queue({Kind::Move, {5, 5}});
  ExpectFrame(input, {false, false, false, {5, 5}}, 1);
}

TEST(InputTest, OverTheUiHoldsForTheWholePressAndClearsOnTheNext) {
  Input input;
  input.Queue({Kind::Down, {0, 0}});
  input.BeginFrame();
  input.SetPointerOverUI(true);
  input.Queue({Kind::Up, {0, 0}});
  input.BeginFrame();
  EXPECT_TRUE(input.pointerOverUI());  // the release of a press that began on a button
  input.Queue({Kind::Down, {0, 0}});
  input.BeginFrame();
  EXPECT_FALSE(input.pointerOverUI());
}

TEST_F(SeamTest, InjectedEventsReachTheEngineOnTheNextFrame) {
  Pointer(Kind::Down, 10, 20);
  Pointer(Kind::Up, 30, 40);
  EXPECT_FALSE(engine().input().pointerDown());
  Frames(1);
  EXPECT_TRUE(engine().input().pointerDown());
  EXPECT_EQ(engine().input().pointerPosition(), Vector2(10, 20));
  Frames(1);
  EXPECT_TRUE(engine().input().pointerUp());
  EXPECT_EQ(engine().input().pointerPosition(), Vector2(30, 40));
  Frames(1);
  EXPECT_FALSE(engine().input().pointerUp());
}

}  // namespace
}  // namespace vt::test
