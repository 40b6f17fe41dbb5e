// The drag input: picking up a tile, sliding its row or column with wrap-round and snapping,
// the committed rotation of the line, direction changes, taps and the input gate.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "Engine/Collider.h"
#include "Engine/MeshRenderer.h"
#include "Script/Board/MainTile.h"
#include "Script/Board/MainTouch.h"
#include "Script/Play/MainPlay.h"
#include "tests/Script/PlayFixture.h"

namespace {

// Every value differs from its neighbours in both directions along rows and columns... enough
// to tell every tile of a line apart: cell (x, y) holds (x + 2y) mod 5 + 1.
BoardRows Latin() {
  BoardRows rows{};
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) rows[4 - y][x] = (x + 2 * y) % 5 + 1;
  return rows;
}

int Mod5(int v) {
  return ((v % 5) + 5) % 5;
}

// The board after rotating row y (horizontal) or column x (vertical) by k cells.
BoardRows Rotated(const BoardRows& rows, bool horizontal, int line, int k) {
  BoardRows out = rows;
  for (int i = 0; i < 5; ++i) {
    if (horizontal)
      out[4 - line][Mod5(i + k)] = rows[4 - line][i];
    else
      out[4 - Mod5(i + k)][line] = rows[4 - i][line];
  }
  return out;
}

class DragInput : public PlayFixture {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    BoardOnly();
    OpenPlay("Infinite5");
    ASSERT_TRUE(WaitQuiet());
    SetBoard(Latin());
    OpenGate();
  }
};

struct DragCase {
  const char* name;
  CellPoint from;
  std::vector<CellPoint> path;  // where the finger passes, the last point is the release
  bool horizontal;              // the line committed
  int line;                     // its row (horizontal) or column
  int shift;                    // cells it turned by; 0: nothing moved
};

class Drags : public DragInput, public ::testing::WithParamInterface<DragCase> {};

TEST_P(Drags, CommitTheLineUnderTheFinger) {
  const DragCase c = GetParam();
  const BoardRows before = Rows();
  DragPath(c.from, c.path);
  const BoardRows expected = c.shift == 0 ? before : Rotated(before, c.horizontal, c.line, c.shift);
  // The grid right after the release is the rotated line, before any clearing.
  EXPECT_EQ(Rows(), expected) << Describe(Rows()) << "expected\n" << Describe(expected);
  for (MainTile* t : Tiles())
    EXPECT_EQ(play()->TileDATA[t->TilePos.x][t->TilePos.y], t->Value)
        << "tile at " << t->TilePos.x << "," << t->TilePos.y;
  EXPECT_EQ(touch()->touch_Key, c.shift == 0) << "a committed move closes the input gate";
  EXPECT_FALSE(play()->oneStartReadyKey) << "a touch ends settling";
}

INSTANTIATE_TEST_SUITE_P(
    Board, Drags,
    ::testing::Values(DragCase{"RowOneRight", {1, 2}, {{2, 2}}, true, 2, 1},
                      DragCase{"RowTwoLeft", {3, 1}, {{1, 1}}, true, 1, -2},
                      DragCase{"ColumnOneUp", {2, 1}, {{2, 2}}, false, 2, 1},
                      DragCase{"ColumnWrapsDownFromRowZero", {2, 0}, {{2, -1}}, false, 2, -1},
                      DragCase{"ColumnWrapsUpFromRowFour", {3, 4}, {{3, 5}}, false, 3, 1},
                      DragCase{"RowWrapsRightFromColumnFour", {4, 3}, {{5, 3}}, true, 3, 1},
                      DragCase{"RowWrapsLeftFromColumnZero", {0, 0}, {{-1, 0}}, true, 0, -1},
                      DragCase{"RowWrapsPastTheEdgeHalfway", {3, 2}, {{4.8f, 2}}, true, 2, 2},
                      DragCase{"ReleasedAtOnePointThree", {0, 4}, {{1.3f, 4}}, true, 4, 1},
                      DragCase{"ReleasedAtOnePointSeven", {0, 4}, {{1.7f, 4}}, true, 4, 2},
                      DragCase{"SnapsNearAWholeCell", {0, 4}, {{1.85f, 4}}, true, 4, 2},
                      DragCase{"BackToWhereItStarted", {2, 2}, {{2.6f, 2}, {2, 2}}, true, 2, 0},
                      DragCase{"RowThenColumn", {1, 1}, {{3, 1}, {1, 3}}, false, 1, 2},
                      DragCase{"ColumnThenRow", {2, 3}, {{2, 1}, {4, 3}}, true, 3, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DragInput, WhileDraggingTheLineWrapsAndKeepsItsSpacing) {
  Hold({4, 2}, {{4.6f, 2}});  // more than half a cell past the right edge
  const vt::Vector3 o = play()->origin();
  ASSERT_EQ(play()->MoveTileG.size(), 5u);
  std::vector<float> xs;
  for (const auto& t : play()->MoveTileG) {
    const vt::Vector3 at = t->node().position() - o;
    EXPECT_NEAR(at.y, 2, 1e-4f);
    EXPECT_GT(at.x, -0.5f);
    EXPECT_LE(at.x, 4.5f);
    EXPECT_NEAR(at.z, t.get() == touch()->heldTile() ? -1 : -0.5f, 1e-4f);
    xs.push_back(at.x);
  }
  // The held tile of column 4 shows at 4.6 - 5 = -0.4, beside the tile of column 0 at 0.6.
  EXPECT_NEAR(touch()->heldTile()->node().position().x - o.x, -0.4f, 0.05f);
  std::sort(xs.begin(), xs.end());
  for (size_t i = 1; i < xs.size(); ++i) EXPECT_NEAR(xs[i] - xs[i - 1], 1, 1e-3f);
  EXPECT_FLOAT_EQ(touch()->planeDepth(), -2);
  EXPECT_FLOAT_EQ(touch()->heldTile()->node().localScale().x, 1 + play()->AddScale);
}

TEST_F(DragInput, ReleaseExactlyHalfWayKeepsEveryTileInItsOwnCell) {
  const BoardRows before = Rows();
  const vt::Vector2 at = Hold({1, 2}, {{1.4f, 2}});
  // Put the line exactly half-way, as a finger standing at 1.5 would: each tile alone would
  // round its .5 to the even neighbour and two tiles would share a cell.
  const vt::Vector3 o = play()->origin();
  MainTile* held = touch()->heldTile();
  ASSERT_NE(held, nullptr);
  for (const auto& t : play()->MoveTileG) {
    float x = 1.5f + static_cast<float>(t->TilePos.x - held->TilePos.x);
    if (x <= -0.5f) x += 5;
    if (x > 4.5f) x -= 5;
    t->node().SetPosition(o + vt::Vector3(x, 2, -0.5f));
  }
  Up(at);
  // The held tile rounds 1.5 to 2: the whole row turns by one.
  EXPECT_EQ(Rows(), Rotated(before, true, 2, 1)) << Describe(Rows());
  std::set<std::pair<int, int>> cells;
  for (MainTile* t : Tiles()) cells.insert({t->TilePos.x, t->TilePos.y});
  EXPECT_EQ(cells.size(), 25u);
}

TEST_F(DragInput, AMoveThatChangesNothingLeavesInputOpenAndRelightsTheBoard) {
  for (MainTile* t : Tiles()) t->TileStart_Key = true;  // as the refill leaves them
  const vt::Vector2 at = Hold({2, 2}, {{2.1f, 2}});
  for (MainTile* t : Tiles())
    EXPECT_FALSE(t->TileStart_Key) << "a touch lets every tile fall at once";
  // While held, the tile's row and column are dimmed.
  int dimmed = 0;
  for (const auto& cell : play()->BackTileG)
    dimmed += cell->GetComponent<vt::MeshRenderer>()->material()->color().r < 0.5f;
  EXPECT_EQ(dimmed, 9);
  Up(at);
  EXPECT_TRUE(touch()->touch_Key);
  EXPECT_FALSE(play()->boardBusy());
  for (const auto& cell : play()->BackTileG)
    EXPECT_FLOAT_EQ(cell->GetComponent<vt::MeshRenderer>()->material()->color().r, 1);
  EXPECT_FLOAT_EQ(touch()->planeDepth(), 2);
  EXPECT_EQ(GridInvariant(), "");
}

TEST_F(DragInput, ACommittedMoveDimsTheBoardAndSwitchesTheCollidersBackOn) {
  Drag({1, 2}, {2, 2});
  EXPECT_FALSE(touch()->touch_Key);
  for (const auto& cell : play()->BackTileG)
    EXPECT_FLOAT_EQ(cell->GetComponent<vt::MeshRenderer>()->material()->color().r, 0.3f);
  EXPECT_FLOAT_EQ(touch()->planeDepth(), 2);
  for (MainTile* t : Tiles()) {
    EXPECT_FLOAT_EQ(t->node().localScale().x, 1);
    EXPECT_TRUE(t->GetComponent<vt::BoxCollider>()->enabled());
  }
  EXPECT_TRUE(play()->boardBusy()) << "the turn has begun";
}

TEST_F(DragInput, AFingerOffTheBoardPicksNothingUpButResetsTheRunLengths) {
  for (MainTile* t : Tiles()) t->Friend = 7;
  EXPECT_FLOAT_EQ(touch()->planeDepth(), 10) << "behind everything until the first release";
  const vt::Vector2 off = Screen({-3, 2});
  Down(off);
  EXPECT_EQ(touch()->heldTile(), nullptr);
  MoveTo(Screen({-1, 2}, kHoldDepth));
  Up(Screen({-1, 2}, kHoldDepth));
  EXPECT_EQ(Rows(), Latin());
  EXPECT_TRUE(touch()->touch_Key);
  for (MainTile* t : Tiles()) EXPECT_EQ(t->Friend, 1);
}

TEST_F(DragInput, NothingHappensWhileTheGateIsClosed) {
  touch()->touch_Key = false;
  Drag({1, 2}, {3, 2});
  EXPECT_EQ(Rows(), Latin());
  EXPECT_TRUE(play()->oneStartReadyKey) << "no touch reached the board";
  EXPECT_FALSE(play()->boardBusy());
}

// A press that comes while a line is still held: its release was lost, or a second finger came
// down. The held line is let go first, as its release would have let it go (committed where it
// stood, or back in place); only then is the press looked at, and the board keeps one tile per
// cell whatever the order of the events.
struct SecondPressCase {
  const char* name;
  CellPoint from;
  CellPoint heldAt;       // where the first finger holds the line when the second press comes
  CellPoint secondPress;  // a cell under the second press
  int shift;              // the first line's committed turn (its row), 0 if it had not moved
  bool secondPicksUp;     // the second press picks up its tile (the gate is still open)
};

void PrintTo(const SecondPressCase& c, std::ostream* os) {
  *os << c.name;
}

class SecondPress : public DragInput, public ::testing::WithParamInterface<SecondPressCase> {};

TEST_P(SecondPress, SettlesTheHeldLineFirst) {
  const SecondPressCase c = GetParam();
  const BoardRows before = Rows();
  Hold(c.from, {c.heldAt});
  ASSERT_NE(touch()->heldTile(), nullptr);
  Down(Screen(c.secondPress));
  const int row = static_cast<int>(c.from.y);
  const BoardRows afterFirst = c.shift == 0 ? before : Rotated(before, true, row, c.shift);
  EXPECT_EQ(Rows(), afterFirst) << Describe(Rows());
  EXPECT_EQ(touch()->touch_Key, c.shift == 0);
  MainTile* held = touch()->heldTile();
  EXPECT_EQ(held != nullptr, c.secondPicksUp);
  if (held) {
    EXPECT_EQ(held->TilePos.x, static_cast<int>(c.secondPress.x));
    EXPECT_EQ(held->TilePos.y, static_cast<int>(c.secondPress.y));
  }
  // The second finger goes somewhere else and lets go far off the board.
  MoveTo(Screen({c.secondPress.x, c.secondPress.y + 1.2f}, kHoldDepth));
  Up({10, 10});
  ASSERT_TRUE(WaitQuiet());
  EXPECT_EQ(GridInvariant(), "") << Describe(Rows());
  EXPECT_EQ(Tiles().size(), 25u);
  EXPECT_FALSE(touch()->holding());
  EXPECT_FLOAT_EQ(touch()->planeDepth(), 2);
  for (MainTile* t : Tiles()) EXPECT_TRUE(t->GetComponent<vt::BoxCollider>()->enabled());
}

INSTANTIATE_TEST_SUITE_P(
    Board, SecondPress,
    ::testing::Values(
        // The first line had moved: it is committed, the turn begins, the press is not taken.
        SecondPressCase{"MovedLineIsCommitted", {0, 2}, {2, 2}, {3, 4}, 2, false},
        SecondPressCase{"MovedLineSecondPressOnTheSameRow", {1, 3}, {2, 3}, {4, 3}, 1, false},
        // Mid-way between cells the line is committed where it rounds to.
        SecondPressCase{
            "LineBetweenCellsIsCommittedWhereItRounds", {0, 1}, {1.6f, 1}, {2, 0}, 2, false},
        // The first line stood where it started: nothing moved, the press picks up its tile.
        SecondPressCase{"UnmovedLineLetsTheNewPressPickUp", {1, 1}, {1.1f, 1}, {3, 3}, 0, true},
        SecondPressCase{"UnmovedLineNewPressOnTheSameLine", {1, 1}, {0.9f, 1}, {4, 1}, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The pointer events of a finger that was dragging when a second one came down and both let go
// off the board (screen pixels, as the platform reports them).
TEST_F(DragInput, RawSecondPressAndReleaseOffTheBoardKeepOneTilePerCell) {
  Pointer(vt::PointerEvent::Kind::Down, {62, 606});
  Pointer(vt::PointerEvent::Kind::Move, {490, 362});
  Frames(2);
  Pointer(vt::PointerEvent::Kind::Down, {359, 886});
  Pointer(vt::PointerEvent::Kind::Up, {10, 10});
  ASSERT_TRUE(WaitQuiet());
  EXPECT_EQ(GridInvariant(), "") << Describe(Rows());
  EXPECT_FALSE(touch()->holding());
}

// A held line whose gate is closed under it (the play ends, another part takes the board) goes
// back to its cells uncommitted.
TEST_F(DragInput, ALineHeldWhenTheGateClosesGoesBackUncommitted) {
  const BoardRows before = Rows();
  const vt::Vector2 at = Hold({1, 2}, {{3, 2}});
  touch()->touch_Key = false;
  Frames(1);
  EXPECT_FALSE(touch()->holding());
  EXPECT_EQ(Rows(), before);
  for (MainTile* t : Tiles()) {
    const vt::Vector3 p = t->node().position() - play()->origin();
    EXPECT_FLOAT_EQ(p.x, static_cast<float>(t->TilePos.x));
    EXPECT_FLOAT_EQ(p.y, static_cast<float>(t->TilePos.y));
    EXPECT_FLOAT_EQ(t->node().localScale().x, 1);
  }
  Up(at);
  EXPECT_EQ(Rows(), before);
  EXPECT_FALSE(play()->boardBusy());
}

// The drag sound: each time the finger has gone more than a sixth of the screen's width from
// where it last sounded, at most once a frame. (The test content has no sound clips, so each
// request shows as the sound manager's line for a missing clip.)
struct SoundCase {
  const char* name;
  CellPoint to;
  int frames;
  int sounds;
};

class DragSounds : public DragInput, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(DragSounds, SoundEverySixthOfTheScreen) {
  const SoundCase c = GetParam();
  auto requests = [&] {
    int n = 0;
    for (const auto& e : engine().log().entries()) n += e.text.find("KaKaKa") != std::string::npos;
    return n;
  };
  const int before = requests();
  // From column 0 to the target the finger travels about 126 px per cell on this screen
  // (720 px wide: a sound every 120 px).
  Drag({0, 2}, c.to, c.frames);
  EXPECT_EQ(requests() - before, c.sounds);
}

INSTANTIATE_TEST_SUITE_P(Board, DragSounds,
                         ::testing::Values(SoundCase{"ShortDragIsSilent", {0.8f, 2}, 20, 0},
                                           SoundCase{"AcrossTheBoardInSmallSteps", {4, 2}, 40, 4},
                                           SoundCase{"AtMostOnceAFrame", {4, 2}, 2, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
