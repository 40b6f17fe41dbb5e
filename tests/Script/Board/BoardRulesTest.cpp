// The board's rules on a bare grid: runs, what a clear leaves, compaction, moved lines, the
// first pass and the best move; and the same first pass played out by the real board.

#include "Script/Board/BoardRules.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "Script/Board/MainTile.h"
#include "Script/Play/MainPlay.h"
#include "tests/Script/PlayFixture.h"

namespace {

using BoardRules::Grid;
using BoardRules::Move;
constexpr int B = -1;  // blank tile

// Rows as they look on screen (top row first) to the grid's [x][y].
Grid FromRows(const BoardRows& rows) {
  Grid g{};
  // The last row written is y 0, the bottom of the board, so rows[4][0] lands in g[0][0] and
  // rows[0][0] in g[0][4].
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) g[x][y] = rows[4 - y][x];
  return g;
}

constexpr BoardRows kAllBlank{
    {{B, B, B, B, B}, {B, B, B, B, B}, {B, B, B, B, B}, {B, B, B, B, B}, {B, B, B, B, B}}};

// --- Runs ----------------------------------------------------------------------------------

struct RuleRunCase {
  const char* name;
  BoardRows rows;
  // Given as {x, y} with y counted from the bottom, so {2, 0} is the third tile of the last row
  // written. A cell off the grid, such as {5, 0}, is a legal question and must give 0.
  TileCell cell;
  // 0 stands for a cell that can be in no run (blank, empty or off the board); a coloured tile
  // with no like neighbour still counts itself and gives 1.
  int32_t run;
};

class RuleRuns : public ::testing::TestWithParam<RuleRunCase> {};

// The row is measured first and wins as soon as it reaches three, even over a column of five;
// otherwise the column's length is the answer, even when it is shorter. So the last tile of 1 1 2
// 1 1 gives 1, not 2, because its pair in the row is dropped for a column holding nothing but
// itself.
TEST_P(RuleRuns, AreMeasuredAsAScanDoes) {
  const RuleRunCase& c = GetParam();
  EXPECT_EQ(BoardRules::RunThrough(FromRows(c.rows), c.cell), c.run);
}

// The case's name becomes part of the test's name, so googletest needs each one to be unique and
// made of letters, digits or underscores, with no spaces.
INSTANTIATE_TEST_SUITE_P(
    Board, RuleRuns,
    ::testing::Values(
        RuleRunCase{
            "RowOfThree",
            {{{B, B, B, B, B}, {B, B, B, B, B}, {B, B, B, B, B}, {B, B, B, B, B}, {1, 1, 1, B, B}}},
            {2, 0},
            3},
        RuleRunCase{"SpecialTileRunsWithItsColour",
                    {{{B, B, B, B, B},
                      {B, B, B, B, B},
                      {B, B, B, B, B},
                      {B, B, B, B, B},
                      {4, 14, 4, 4, B}}},
                    {0, 0},
                    4},
        RuleRunCase{"TwoSpecialsOfOneColourRunToo",
                    {{{B, B, B, B, B},
                      {B, B, B, B, B},
                      {B, B, B, B, B},
                      {B, B, B, B, B},
                      {13, 13, 3, B, B}}},
                    {2, 0},
                    3},
        RuleRunCase{
            "ShortRowFallsBackToTheColumn",
            {{{B, B, B, B, B}, {B, B, B, B, B}, {2, B, B, B, B}, {2, B, B, B, B}, {2, 2, B, B, B}}},
            {0, 0},
            3},
        RuleRunCase{
            "ARowOfThreeHidesALongerColumn",
            {{{5, B, B, B, B}, {5, B, B, B, B}, {5, B, B, B, B}, {5, B, B, B, B}, {5, 5, 5, B, B}}},
            {0, 0},
            3},
        RuleRunCase{
            "FiveRunTilesRunWithEachOther",
            {{{B, B, B, B, B}, {B, B, B, B, B}, {B, B, B, B, B}, {B, B, B, B, B}, {6, 6, 6, B, B}}},
            {1, 0},
            3},
        RuleRunCase{
            "APairInTheRowIsForgottenForTheColumn",
            {{{B, B, B, B, B}, {B, B, B, B, B}, {B, B, B, B, B}, {B, B, B, B, B}, {1, 1, 2, 1, 1}}},
            {4, 0},
            1},
        RuleRunCase{"BlankStandsInNoRun", kAllBlank, {2, 2}, 0},
        RuleRunCase{
            "EmptyStandsInNoRun",
            {{{B, B, B, B, B}, {B, B, B, B, B}, {B, B, B, B, B}, {B, B, B, B, B}, {0, 0, 0, B, B}}},
            {1, 0},
            0},
        RuleRunCase{"OffTheBoard", kAllBlank, {5, 0}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A moved run of four turns the tile into its colour plus ten, so 3 becomes 13, while 13 stays 13
// and does not grow to 23. From five on the result is 6 whatever the colour was. A run of three,
// or one that formed without being moved, leaves 0.
TEST(BoardRulesLeftBehind, OnlyAMovedRunOfFourOrMoreLeavesATile) {
  struct Case {
    int32_t value, run;
    bool moved;
    int32_t left;
  };
  for (const Case& c :
       {Case{3, 3, true, 0}, Case{3, 4, false, 0}, Case{3, 4, true, 13}, Case{13, 4, true, 13},
        Case{2, 5, true, 6}, Case{2, 5, false, 0}, Case{5, 7, true, 6}})
    EXPECT_EQ(BoardRules::LeftBehind(c.value, c.run, c.moved), c.left)
        << c.value << " run " << c.run << (c.moved ? " moved" : "");
}

// --- Compaction and moved lines --------------------------------------------------------------

TEST(BoardRulesCompact, ColumnsCloseUpDownwardsInOrder) {
  // 0 is a gap but a blank (-1) is a tile and falls like the others: in column 3 the blank drops
  // from y 2 to 0 and the 4 above it from y 4 to 1. Column 1 starts with a 5 already at the
  // bottom, which must not be reported as a fall.
  const Grid before = FromRows(
      {{{1, 0, 0, 4, 0}, {0, 2, 0, 0, 0}, {3, 0, 0, B, 0}, {0, 0, 0, 0, 0}, {0, 5, 0, 0, 0}}});
  Grid g = before;
  std::vector<std::pair<TileCell, TileCell>> falls;
  BoardRules::Compact(g, [&](TileCell from, TileCell to) { falls.push_back({from, to}); });
  EXPECT_EQ(
      g,
      FromRows(
          {{{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {1, 2, 0, 4, 0}, {3, 5, 0, B, 0}}}));
  // Each tile that changed cell was heard of once, lower tiles first.
  const std::vector<std::pair<TileCell, TileCell>> expected{
      {{0, 2}, {0, 0}}, {{3, 2}, {3, 0}}, {{1, 3}, {1, 1}}, {{0, 4}, {0, 1}}, {{3, 4}, {3, 1}}};
  // Comparing vectors makes the order part of the contract: falls come by the height they start
  // from, across all columns, and from left to right within one height. Going column by column
  // would report {0, 4} before {3, 2} and fail here.
  EXPECT_EQ(falls, expected);
}

TEST(BoardRulesShifted, ALineWrapsRoundItsEdges) {
  // The bottom row starts with 11 instead of 1 so that the two ends of column 0 differ; otherwise
  // its moves by 1 and by -1 could not show which end went where.
  const Grid g = FromRows(
      {{{1, 2, 3, 4, 5}, {B, B, B, B, B}, {B, B, B, B, B}, {B, B, B, B, B}, {11, 2, 3, 4, 5}}});
  struct Case {
    Move move;
    BoardRows rows;
  };
  // A positive offset moves a row to the right and a column up, and what leaves one end enters at
  // the other. Column 0 reads 11 B B B 1 from the bottom, so one step up gives 1 11 B B B. An
  // offset of 5 is a full turn and changes nothing.
  for (const Case& c : {Case{{true, 4, 1},
                             {{{5, 1, 2, 3, 4},
                               {B, B, B, B, B},
                               {B, B, B, B, B},
                               {B, B, B, B, B},
                               {11, 2, 3, 4, 5}}}},
                        Case{{true, 4, -2},
                             {{{3, 4, 5, 1, 2},
                               {B, B, B, B, B},
                               {B, B, B, B, B},
                               {B, B, B, B, B},
                               {11, 2, 3, 4, 5}}}},
                        Case{{true, 4, 5},
                             {{{1, 2, 3, 4, 5},
                               {B, B, B, B, B},
                               {B, B, B, B, B},
                               {B, B, B, B, B},
                               {11, 2, 3, 4, 5}}}},
                        Case{{false, 0, 1},
                             {{{B, 2, 3, 4, 5},
                               {B, B, B, B, B},
                               {B, B, B, B, B},
                               {11, B, B, B, B},
                               {1, 2, 3, 4, 5}}}},
                        Case{{false, 0, -1},
                             {{{11, 2, 3, 4, 5},
                               {1, B, B, B, B},
                               {B, B, B, B, B},
                               {B, B, B, B, B},
                               {B, 2, 3, 4, 5}}}}})
    EXPECT_EQ(BoardRules::Shifted(g, c.move), FromRows(c.rows))
        << (c.move.row ? "row " : "column ") << c.move.index << " by " << c.move.offset;
}

// --- The first pass and the best move --------------------------------------------------------

TEST(BoardRulesFirstPass, ChargesHalfAPointATileAndFiveForAFiveRunTile) {
  // Special tiles count as their plain colour here, so 4 4 14 down the right edge is a run of
  // three and 2 2 12 2 a run of four. With the three 6s that makes 3 + 4 + 3 = 10 cleared cells.
  const Grid g = FromRows(
      {{{B, B, B, B, 4}, {B, B, B, B, 4}, {6, 6, 6, B, 14}, {B, B, B, B, B}, {2, 2, 12, 2, B}}});
  const BoardRules::Pass all5 = BoardRules::FirstPass(g, {true, true, true, true, true});
  EXPECT_EQ(all5.cleared.size(), 10u);
  // Hero 2: four tiles; hero 4: three; three five-run tiles give each hero 1 apiece three times.
  EXPECT_EQ(all5.power, (std::array<float, 5>{3, 2 + 3, 3, 1.5f + 3, 3}));
  // A party of three: each five-run tile's five charges go 1, 3, 5, 1, 3.
  const BoardRules::Pass three = BoardRules::FirstPass(g, {true, false, true, false, true});
  // Heroes 1 and 3 get two charges from each of the three 6s and hero 5 gets one, hence 6, 6 and
  // 3. Heroes 2 and 4 are not in the party and get no share of those, yet the half charges of
  // their own colours still count: 4 x 0.5 = 2 and 3 x 0.5 = 1.5.
  EXPECT_EQ(three.power, (std::array<float, 5>{6, 2, 6, 1.5f, 3}));
}

TEST(BoardRulesBestMove, FindsTheMoveThatClearsMostAndPrefersTheMiddle) {
  // Row 1 by two either way lines up four 3s; row 3 by one lines up three 1s.
  const Grid g = FromRows(
      {{{B, B, B, B, B}, {1, 1, B, B, 1}, {B, B, B, B, B}, {3, 3, B, 3, 3}, {B, B, B, B, B}}});
  const BoardRules::Best best = BoardRules::BestMove(g, {true, true, true, true, true});
  ASSERT_TRUE(best.found);
  EXPECT_EQ(best.cleared, 4);
  // Moving 3 3 B 3 3 by -2 gives B 3 3 3 3 and by 2 gives 3 3 3 3 B, four tiles either way, while
  // a single step lines up just three. Between the two equal moves the negative offset is
  // expected.
  EXPECT_EQ(best.move, (Move{true, 1, -2}));
  // Rows 4 and 1 can each clear three: row 1 is nearer the middle, and one step is shorter.
  const Grid tie = FromRows(
      {{{2, 2, B, B, 2}, {B, B, B, B, B}, {B, B, B, B, B}, {1, 1, B, B, 1}, {B, B, B, B, B}}});
  const BoardRules::Best near = BoardRules::BestMove(tie, {true, true, true, true, true});
  ASSERT_TRUE(near.found);
  EXPECT_EQ(near.cleared, 3);
  // One step to the right turns 1 1 B B 1 into 1 1 1 B B; one step to the left gives 1 B B 1 1,
  // which clears nothing. Two steps either way also clear three but are longer. Row 1 is one row
  // from the middle, row 4 is two.
  EXPECT_EQ(near.move, (Move{true, 1, 1}));
  // With nothing to clear, the search must say so through found and not offer a move that clears
  // zero.
  EXPECT_FALSE(BoardRules::BestMove(FromRows(kAllBlank), {true, true, true, true, true}).found);
}

// An independent brute force over every move agrees with the search on random boards.
TEST(BoardRulesBestMove, NoMoveClearsMoreThanTheOneFound) {
  // The fixed seed gives the same boards on each run with the same standard library, so the round
  // number in a failure message is enough to find the board again.
  std::mt19937 gen(11);
  std::uniform_int_distribution<int> colour(1, 5);
  for (int round = 0; round < 300; ++round) {
    Grid g{};
    for (auto& column : g)
      for (int32_t& v : column) v = colour(gen);
    // The boards are not settled first, so a run that already stands and survives the move counts
    // too, both in the search and in the brute force below.
    const BoardRules::Best best = BoardRules::BestMove(g, {true, true, true, true, true});
    size_t most = 0;
    for (bool row : {true, false})
      for (int index = 0; index < 5; ++index)
        for (int offset = 1; offset < 5; ++offset) {
          // Offsets 1 to 4 cover every distinct turn of a five-cell line, since 3 ends where -2
          // does and 4 where -1 does. Two directions, five lines and four offsets make 40 moves.
          const Grid after = BoardRules::Shifted(g, Move{row, index, offset});
          // Counts cells, not runs: a cell where a row and a column run cross adds one, not two.
          size_t n = 0;
          for (int x = 0; x < 5; ++x)
            for (int y = 0; y < 5; ++y) n += BoardRules::RunThrough(after, {x, y}) >= 3;
          most = std::max(most, n);
        }
    // The number of tiles is compared and not the move, because several moves may tie for the
    // most. When nothing was found the brute force must have counted 0 as well.
    EXPECT_EQ(best.found ? static_cast<size_t>(best.cleared) : 0u, most) << "round " << round;
  }
}

// --- The real board plays the same first pass --------------------------------------------------

class BoardRulesOnTheBoard : public PlayFixture {};

TEST_F(BoardRulesOnTheBoard, ARealDragClearsAndChargesWhatTheRulesForesee) {
  BoardOnly();
  OpenPlay("Infinite5");
  ASSERT_TRUE(WaitQuiet());
  std::mt19937 gen(5);
  std::uniform_int_distribution<int> colour(1, 5);
  std::uniform_int_distribution<int> line(0, 4);
  // At most two cells, because the drag starts at the middle cell: 2 + 2 = 4 is the last cell on
  // the board.
  std::uniform_int_distribution<int> shift(1, 2);
  int checked = 0;
  for (int round = 0; round < 40 && checked < 12; ++round) {
    BoardRows rows{};
    for (auto& r : rows)
      for (int32_t& v : r) v = colour(gen);
    const Move move{round % 2 == 0, line(gen), shift(gen)};
    const BoardRules::Pass foreseen =
        BoardRules::FirstPass(BoardRules::Shifted(FromRows(rows), move), play()->UseKey);
    // A move that clears nothing would leave nothing to compare, so it uses up a round without
    // counting as checked.
    if (foreseen.cleared.empty()) continue;
    ++checked;
    SetBoard(rows);
    // The charges are compared with those of a single pass, so whatever earlier rounds left has to
    // go first.
    play()->playerPower = {};
    OpenGate();
    // Drag from the middle cell of the line to `offset` cells along it.
    const CellPoint from =
        move.row ? CellPoint{2, float(move.index)} : CellPoint{float(move.index), 2};
    const CellPoint to = move.row ? CellPoint{2.0f + move.offset, float(move.index)}
                                  : CellPoint{float(move.index), 2.0f + move.offset};
    Drag(from, to);
    Step(0.1 + 1.0 / 60);  // through the first clearing pass
    // The board was filled with 1 to 5, so a 0 is a cleared cell and anything above 5 is a tile
    // left behind in one. The cells are gathered column by column from the bottom up because the
    // comparison below also checks their order against the foreseen list.
    std::vector<TileCell> emptied;
    for (int x = 0; x < 5; ++x)
      for (int y = 0; y < 5; ++y)
        if (play()->TileDATA[x][y] == 0 || play()->TileDATA[x][y] > 5) emptied.push_back({x, y});
    EXPECT_EQ(emptied, foreseen.cleared) << Describe(rows);
    // Exact comparison of floats works here, as sums of whole and half charges have no rounding
    // error at this size.
    EXPECT_EQ(play()->playerPower, foreseen.power) << Describe(rows);
    ASSERT_TRUE(WaitQuiet());
    EXPECT_EQ(GridInvariant(), "");
    // The rest of the turn runs out (the heroes find nobody to strike) before the next board.
    for (int frame = 0; frame < 600 && play()->turnBusy(); ++frame) Frames(1);
    // The loop above also ends when its 600 frames are used up; this tells a finished turn from
    // one that hangs, and stops the test before another board is set in the middle of a turn.
    ASSERT_FALSE(play()->turnBusy());
  }
  // Keeps the test from passing on too few boards, should most of the 40 rounds be skipped for
  // clearing nothing.
  EXPECT_GE(checked, 10);
}

}  // namespace
