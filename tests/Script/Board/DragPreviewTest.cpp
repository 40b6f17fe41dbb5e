// The drag preview and the hint, through the real input path: what a held line shows against a
// brute force of our own (not the board's rules unit), what the release then really does, and
// when the hint shows, what it shows and when it never does.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "Script/Board/DragPreview.h"
#include "Script/Board/MainTile.h"
#include "Script/Board/MainTouch.h"
#include "Script/Board/MoveHint.h"
#include "Script/Data/SystemSettings.h"
#include "Script/Play/MainPlay.h"
#include "tests/Script/PlayFixture.h"

namespace {

// ---- A model of the rules, written apart from the game's ----------------------------------

using Grid = std::array<std::array<int32_t, 5>, 5>;  // [x][y]
using Cells = std::set<std::pair<int, int>>;

Grid ToGrid(const BoardRows& rows) {
  Grid g{};
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) g[x][y] = rows[4 - y][x];
  return g;
}

// A tile's colour for matching: the plain colour of a special tile, 6 for the five-run tile,
// none (0) for a blank or an empty cell.
int Colour(int32_t v) {
  return v > 0 ? v % 10 : 0;
}

// Every cell in a straight, unbroken segment of three or more of one colour.
Cells ModelClears(const Grid& g) {
  Cells out;
  for (int horizontal = 0; horizontal < 2; ++horizontal)
    for (int line = 0; line < 5; ++line) {
      auto at = [&](int i) { return horizontal ? g[i][line] : g[line][i]; };
      int start = 0;
      while (start < 5) {
        int end = start + 1;
        while (end < 5 && Colour(at(end)) == Colour(at(start))) ++end;
        if (Colour(at(start)) != 0 && end - start >= 3)
          for (int i = start; i < end; ++i)
            out.insert(horizontal ? std::pair{i, line} : std::pair{line, i});
        start = end;
      }
    }
  return out;
}

// Half a charge to the hero of each colour cleared; a five-run tile one charge to each of the
// five heroes (the whole party plays in "Infinite5").
std::array<float, 5> ModelPower(const Grid& g, const Cells& cleared) {
  std::array<float, 5> power{};
  for (const auto& [x, y] : cleared) {
    const int c = Colour(g[x][y]);
    if (c == 6)
      for (float& p : power) p += 1;
    else
      power[c - 1] += 0.5f;
  }
  return power;
}

// The row (horizontal) or column `line` turned by k cells.
Grid ModelShift(const Grid& g, bool horizontal, int line, int k) {
  Grid out = g;
  for (int i = 0; i < 5; ++i) {
    const int to = ((i + k) % 5 + 5) % 5;
    if (horizontal)
      out[to][line] = g[i][line];
    else
      out[line][to] = g[line][i];
  }
  return out;
}

Cells AsSet(const std::vector<TileCell>& cells) {
  Cells out;
  for (const TileCell& c : cells) out.insert({c.x, c.y});
  return out;
}

// Boards that clear often: few colours, now and then a special, a five-run or a blank tile.
BoardRows RandomBoard(std::mt19937& gen) {
  std::uniform_int_distribution<int> colours(3, 5);
  const int n = colours(gen);
  std::uniform_int_distribution<int> colour(1, n);
  std::uniform_int_distribution<int> odd(0, 19);
  BoardRows rows{};
  for (auto& r : rows)
    for (int32_t& v : r) {
      v = colour(gen);
      const int k = odd(gen);
      if (k == 0) v += 10;
      if (k == 1) v = 6;
      if (k == 2) v = -1;
    }
  return rows;
}

class DragPreviewTest : public PlayFixture {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    BoardOnly();
    OpenPlay("Infinite5");
    ASSERT_TRUE(WaitQuiet());
  }
  DragPreview* preview() { return play()->node().GetComponent<DragPreview>(); }
  MoveHint* hint() { return play()->node().GetComponent<MoveHint>(); }
  // The cells under the glows that show, the line's wrapping taken round.
  Cells GlowCells() {
    Cells out;
    for (const auto& child : play()->node().children()) {
      if (child->name != "PreviewGlow" || !child->activeSelf()) continue;
      const vt::Vector3 at = child->position() - play()->origin();
      const int x = static_cast<int>(std::lround(at.x));
      const int y = static_cast<int>(std::lround(at.y));
      out.insert({(x % 5 + 5) % 5, (y % 5 + 5) % 5});
    }
    return out;
  }
  // Lets the rest of a turn run out (the heroes find nobody to strike).
  void FinishTurn() {
    ASSERT_TRUE(WaitQuiet());
    for (int frame = 0; frame < 900 && play()->turnBusy(); ++frame) Frames(1);
    ASSERT_FALSE(play()->turnBusy());
  }
};

TEST_F(DragPreviewTest, HeldLinesShowWhatAnIndependentModelClearsAndCharges) {
  std::mt19937 gen(11);
  std::uniform_int_distribution<int> cell(0, 4);
  // Where the finger holds the line, in cells from where it went down; a half-way point would
  // be a toss-up, so none is.
  const float kAlong[] = {0.7f, 1.3f, 2.0f, 2.6f, -0.6f, -1.0f, -1.7f, -2.4f, 3.2f, 1.1f};
  int held = 0;
  int withClears = 0;
  for (int board = 0; board < 16; ++board) {
    const BoardRows rows = RandomBoard(gen);
    SetBoard(rows);
    OpenGate();
    Frames(1);
    ASSERT_TRUE(touch()->touch_Key);
    const Grid grid = ToGrid(rows);
    for (int horizontal = 0; horizontal < 2; ++horizontal)
      for (int line = 0; line < 5; ++line) {
        const int along = cell(gen);
        const CellPoint from = horizontal ? CellPoint{float(along), float(line)}
                                          : CellPoint{float(line), float(along)};
        if (grid[int(from.x)][int(from.y)] == 6) continue;  // a tap, not a hold
        // Down where the finger's later points lie (the drag plane's depth), so that every move
        // runs straight along the line on screen.
        Down(Screen(from, kHoldDepth));
        ASSERT_TRUE(touch()->holding());
        for (float d : kAlong) {
          const CellPoint at =
              horizontal ? CellPoint{from.x + d, from.y} : CellPoint{from.x, from.y + d};
          MoveTo(Screen(at, kHoldDepth));
          const int k = static_cast<int>(std::lround(d));
          const Grid after = ModelShift(grid, horizontal, line, k);
          const Cells expected = k % 5 == 0 ? Cells{} : ModelClears(after);
          ASSERT_TRUE(preview()->shown());
          EXPECT_EQ(AsSet(preview()->pass().cleared), expected)
              << Describe(rows) << (horizontal ? "row " : "column ") << line << " by " << d;
          const std::array<float, 5> power = ModelPower(after, expected);
          for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(preview()->pass().power[i], power[i]);
          if (d == std::round(d)) {
            // Snapped on a whole cell: the glows stand on exactly the cells that would clear.
            EXPECT_EQ(GlowCells(), expected) << Describe(rows) << "line " << line << " by " << d;
          }
          ++held;
          withClears += !expected.empty();
        }
        // Back to where it started: nothing would clear, and letting go there moves nothing.
        MoveTo(Screen(from, kHoldDepth));
        EXPECT_TRUE(preview()->shown());
        EXPECT_TRUE(preview()->pass().cleared.empty());
        Up(Screen(from, kHoldDepth));
        EXPECT_FALSE(preview()->shown()) << "the preview goes with the release";
        ASSERT_EQ(Rows(), rows);
      }
  }
  EXPECT_GT(held, 1000);
  EXPECT_GT(withClears, 100) << "the boards must clear often enough to test anything";
}

TEST_F(DragPreviewTest, TheRulesAreAskedOnlyWhenTheLineSnapsToAnotherCell) {
  SetBoard({{{1, 2, 3, 4, 5}, {2, 3, 4, 5, 1}, {3, 4, 5, 1, 2}, {4, 5, 1, 2, 3}, {5, 1, 2, 3, 4}}});
  OpenGate();
  Frames(1);
  Down(Screen({1, 2}));
  MoveTo(Screen({2.0f, 2}, kHoldDepth));
  const long first = preview()->passes();
  // Twenty frames wandering inside the same snapped cell.
  for (int i = 0; i < 20; ++i) MoveTo(Screen({1.6f + 0.04f * i, 2}, kHoldDepth));
  EXPECT_EQ(preview()->passes(), first);
  MoveTo(Screen({3.0f, 2}, kHoldDepth));
  EXPECT_EQ(preview()->passes(), first + 1);
  Up(Screen({1, 2}, kHoldDepth));
}

TEST_F(DragPreviewTest, TheReleaseClearsAndChargesWhatThePreviewShowed) {
  std::mt19937 gen(3);
  std::uniform_int_distribution<int> colour(1, 5);
  std::uniform_int_distribution<int> line(0, 4);
  std::uniform_int_distribution<int> shift(-2, 2);
  int checked = 0;
  for (int round = 0; round < 60 && checked < 10; ++round) {
    BoardRows rows{};
    for (auto& r : rows)
      for (int32_t& v : r) v = colour(gen);
    const bool horizontal = round % 2 == 0;
    const int l = line(gen);
    const int k = shift(gen);
    if (k == 0 || ModelClears(ModelShift(ToGrid(rows), horizontal, l, k)).empty()) continue;
    ++checked;
    SetBoard(rows);
    play()->playerPower = {};
    OpenGate();
    Frames(1);
    const CellPoint from = horizontal ? CellPoint{2, float(l)} : CellPoint{float(l), 2};
    const CellPoint to = horizontal ? CellPoint{2.0f + k, float(l)} : CellPoint{float(l), 2.0f + k};
    const vt::Vector2 at = Hold(from, {to});
    const BoardRules::Pass shown = preview()->pass();
    Up(at);
    Step(0.1 + 1.0 / 60);  // through the first clearing pass
    Cells emptied;
    for (int x = 0; x < 5; ++x)
      for (int y = 0; y < 5; ++y)
        if (play()->TileDATA[x][y] == 0 || play()->TileDATA[x][y] > 5) emptied.insert({x, y});
    EXPECT_EQ(AsSet(shown.cleared), emptied) << Describe(rows);
    EXPECT_EQ(play()->playerPower, shown.power) << Describe(rows);
    FinishTurn();
  }
  EXPECT_GE(checked, 8);
}

// ---- The hint -------------------------------------------------------------------------------

// The most tiles any of the 40 moves clears, by the model.
size_t ModelMostCleared(const Grid& g) {
  size_t most = 0;
  for (int horizontal = 0; horizontal < 2; ++horizontal)
    for (int line = 0; line < 5; ++line)
      for (int k : {-2, -1, 1, 2})
        most = std::max(most, ModelClears(ModelShift(g, horizontal, line, k)).size());
  return most;
}

TEST_F(DragPreviewTest, AfterEightSecondsUntouchedTheHintShowsAMoveThatClearsTheMost) {
  std::mt19937 gen(21);
  int shown = 0;
  for (int round = 0; round < 12; ++round) {
    BoardRows rows{};
    std::uniform_int_distribution<int> colour(1, 5);
    for (auto& r : rows)
      for (int32_t& v : r) v = colour(gen);
    if (!ModelClears(ToGrid(rows)).empty()) continue;  // a board at rest has no run
    SetBoard(rows);
    OpenGate();
    Step(MoveHint::kWait - 0.2);
    EXPECT_FALSE(hint()->shown()) << "not before the wait is over";
    Step(0.3);
    const size_t most = ModelMostCleared(ToGrid(rows));
    ASSERT_EQ(hint()->shown(), most > 0) << Describe(rows);
    if (most == 0) continue;
    ++shown;
    const BoardRules::Move m = hint()->move();
    const Grid after = ModelShift(ToGrid(rows), m.row, m.index, m.offset);
    EXPECT_EQ(ModelClears(after).size(), most) << Describe(rows);
    // The drag it shows performs that move through the real input.
    const TileCell from = MoveHint::DragFrom(m);
    const TileCell to = MoveHint::DragTo(m);
    Drag({float(from.x), float(from.y)}, {float(to.x), float(to.y)});
    EXPECT_FALSE(hint()->shown()) << "a touch hides it";
    Step(0.1 + 1.0 / 60);
    size_t emptied = 0;
    for (const auto& column : play()->TileDATA)
      for (int32_t v : column) emptied += v == 0 || v > 5;
    EXPECT_EQ(emptied, most) << Describe(rows);
    FinishTurn();
  }
  EXPECT_GE(shown, 6);
}

TEST_F(DragPreviewTest, AnyTouchHidesTheHintAndStartsTheWaitAgain) {
  SetBoard({{{1, 2, 3, 4, 5}, {2, 3, 4, 5, 1}, {1, 4, 5, 1, 2}, {4, 5, 1, 2, 3}, {5, 1, 2, 3, 4}}});
  OpenGate();
  Step(MoveHint::kWait + 0.1);
  ASSERT_TRUE(hint()->shown());
  // A touch off the board, over nothing: it moves nothing and still counts.
  Tap({-3, -3});
  EXPECT_FALSE(hint()->shown());
  EXPECT_TRUE(touch()->touch_Key);
  Step(MoveHint::kWait - 0.5);
  EXPECT_FALSE(hint()->shown());
  Step(0.6);
  EXPECT_TRUE(hint()->shown());
}

TEST_F(DragPreviewTest, WithHintsOffNoHintEverShows) {
  SystemSettings::Get().hints = false;
  SetBoard({{{1, 2, 3, 4, 5}, {2, 3, 4, 5, 1}, {1, 4, 5, 1, 2}, {4, 5, 1, 2, 3}, {5, 1, 2, 3, 4}}});
  OpenGate();
  for (int i = 0; i < 60; ++i) {
    Step(1);
    ASSERT_FALSE(hint()->shown()) << "after " << i + 1 << " s";
  }
}

TEST_F(DragPreviewTest, NoHintWhileTheBoardIsShut) {
  SetBoard({{{1, 2, 3, 4, 5}, {2, 3, 4, 5, 1}, {1, 4, 5, 1, 2}, {4, 5, 1, 2, 3}, {5, 1, 2, 3, 4}}});
  // The gate stays shut: a turn is running, say.
  Step(MoveHint::kWait * 3);
  EXPECT_FALSE(hint()->shown());
}

}  // namespace
