// Matching and clearing: run lengths, charges, special and five-run tiles, cascades, and the
// board's invariant over many moves.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "Engine/MeshRenderer.h"
#include "Script/Board/MainTile.h"
#include "Script/Board/MainTouch.h"
#include "Script/Play/MainPlay.h"
#include "tests/Script/PlayFixture.h"

namespace {

constexpr int B = -1;  // blank tile: never part of a run

class Match : public PlayFixture {
 protected:
  void Open(const std::string& scene = "Infinite5") {
    BoardOnly();
    OpenPlay(scene);
    ASSERT_TRUE(WaitQuiet());
  }
  // Sets the board, then lets the scan measure every tile on it.
  void Scan(const BoardRows& rows) {
    SetBoard(rows);
    for (MainTile* t : Tiles()) t->Retrieval();
  }
  int FriendAt(int x, int y) {
    MainTile* t = TileAt(x, y);
    return t ? t->Friend : -99;
  }
  float PowerSum() const {
    float s = 0;
    for (float p : play()->playerPower) s += p;
    return s;
  }
  // Steps to just after the first clearing pass of the turn that a release has begun.
  void StepThroughFirstPass() { Step(0.1 + 1.0 / 60); }
};

// --- Run lengths ------------------------------------------------------------------------------

struct RunCase {
  const char* name;
  BoardRows rows;
  int x, y;     // the tile measured
  int friend_;  // its run length
};

class Runs : public Match, public ::testing::WithParamInterface<RunCase> {};

TEST_P(Runs, MeasureTheRunThroughTheCell) {
  Open();
  const RunCase c = GetParam();
  Scan(c.rows);
  EXPECT_EQ(FriendAt(c.x, c.y), c.friend_) << Describe(c.rows);
}

INSTANTIATE_TEST_SUITE_P(
    Board, Runs,
    ::testing::Values(
        RunCase{
            "ThreeInARow",
            {{{B, B, B, B, B}, {B, B, B, B, B}, {B, B, B, B, B}, {B, B, B, B, B}, {1, 1, 1, B, B}}},
            1,
            0,
            3},
        RunCase{
            "TwoDoNotMakeARun",
            {{{B, B, B, B, B}, {B, B, B, B, B}, {B, B, B, B, B}, {1, B, B, B, B}, {1, B, B, B, B}}},
            0,
            0,
            2},
        RunCase{
            "APairInTheRowIsForgottenForTheColumn",
            {{{B, B, B, B, B}, {B, B, B, B, B}, {B, B, B, B, B}, {B, B, B, B, B}, {1, 1, B, 1, B}}},
            0,
            0,
            1},
        RunCase{
            "CornerOfAnLCountsItsRow",
            {{{1, B, B, B, B}, {1, B, B, B, B}, {1, 1, 1, B, B}, {B, B, B, B, B}, {B, B, B, B, B}}},
            0,
            2,
            3},
        RunCase{
            "PairAcrossAndFourUpGivesFour",
            {{{B, B, B, B, B}, {B, B, 2, B, B}, {B, B, 2, B, B}, {B, 2, 2, B, B}, {B, B, 2, B, B}}},
            2,
            1,
            4},
        RunCase{
            "ThreeAcrossWinsOverFiveUp",
            {{{B, B, 3, B, B}, {B, B, 3, B, B}, {B, 3, 3, 3, B}, {B, B, 3, B, B}, {B, B, 3, B, B}}},
            2,
            2,
            3},
        RunCase{"SpecialTilesJoinTheirColour",
                {{{B, B, B, B, B},
                  {B, B, B, B, B},
                  {B, B, B, B, B},
                  {B, B, B, B, B},
                  {4, 14, 4, 4, B}}},
                1,
                0,
                4},
        RunCase{
            "FiveRunTilesMatchEachOther",
            {{{B, B, B, B, B}, {B, B, B, B, B}, {B, B, B, B, B}, {B, B, B, B, B}, {6, 6, 6, 1, 1}}},
            2,
            0,
            3},
        RunCase{
            "FiveRunTilesMatchNoColour",
            {{{1, B, B, B, B}, {1, B, B, B, B}, {1, B, B, B, B}, {6, B, B, B, B}, {6, B, B, B, B}}},
            0,
            2,
            3},
        RunCase{
            "BlankTilesEndEveryRun",
            {{{5, B, B, B, B}, {5, B, B, B, B}, {B, B, B, B, B}, {5, B, B, B, B}, {5, B, B, B, B}}},
            0,
            1,
            2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Match, ABlankTileKeepsItsRunLength) {
  Open();
  SetBoard({{{B, B, B, B, B}, {B, B, B, B, B}, {B, B, B, B, B}, {B, B, B, B, B}, {B, B, B, B, B}}});
  TileAt(2, 2)->Friend = 1;
  play()->Retrieval();
  EXPECT_EQ(TileAt(2, 2)->Friend, 1);
}

// --- Settling ---------------------------------------------------------------------------------

class Settling : public Match, public ::testing::WithParamInterface<const char*> {};

TEST_P(Settling, AFreshBoardSettlesWithoutChargesOrSpecialTiles) {
  Open(GetParam());
  EXPECT_TRUE(play()->oneStartReadyKey);
  EXPECT_EQ(GridInvariant(), "");
  EXPECT_EQ(Tiles().size(), 25u);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(play()->playerPower[i], 0) << i;
    EXPECT_EQ(play()->playerSkill[i], 0) << i;
  }
  for (const auto& [value, n] : ValueCounts()) {
    EXPECT_TRUE((value >= 1 && value <= 5) || value == -1) << "value " << value;
    EXPECT_TRUE(value == -1 || play()->UseKey[value - 1]) << "a hero outside the party: " << value;
  }
  // No run is left standing on a settled board.
  for (MainTile* t : Tiles()) t->Retrieval();
  for (MainTile* t : Tiles())
    EXPECT_LT(t->Friend, 3) << "run at " << t->TilePos.x << "," << t->TilePos.y << "\n"
                            << Describe(Rows());
  // Nothing more happens without the player: no attack, the gate stays as it was.
  Step(5);
  EXPECT_FALSE(play()->boardBusy());
  EXPECT_EQ(play()->playerAttackID, 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, Settling, ::testing::Values("Infinite5", "Infinite3", "Play"));

TEST_F(Match, SettlingClearsRunsAtOnceAndPlacesTilesWithoutFalling) {
  Open();
  SetBoard({{{1, 2, 3, 4, 5}, {2, 3, 4, 5, 1}, {3, 4, 5, 1, 2}, {4, 5, 1, 2, 3}, {1, 1, 1, 2, 3}}});
  ASSERT_TRUE(play()->oneStartReadyKey);
  play()->Retrieval();
  Step(0.1 + 1.0 / 60);  // the clearing pass
  EXPECT_EQ(play()->TileDATA[0][0], 0);
  Step(0.1);  // compaction after 0.1 s, not DelTime
  EXPECT_NE(play()->TileDATA[0][0], 0) << Describe(Rows());
  ASSERT_TRUE(WaitQuiet(5));
  EXPECT_EQ(GridInvariant(), "");
  EXPECT_EQ(PowerSum(), 0);
}

// --- Charges, special and five-run tiles ---------------------------------------------------

struct ChargeCase {
  const char* name;
  BoardRows rows;
  CellPoint from, to;
  std::array<float, 5> power;
  std::array<float, 5> skill;
  std::vector<std::pair<TileCell, int32_t>> left;  // cells holding a new tile after the pass
};

class Charges : public Match, public ::testing::WithParamInterface<ChargeCase> {};

TEST_P(Charges, OneClearingPassAfterADrag) {
  Open();
  const ChargeCase c = GetParam();
  play()->playerSkill_Base = {1, 1, 3, 1, 1};
  SetBoard(c.rows);
  OpenGate();
  Drag(c.from, c.to);
  StepThroughFirstPass();
  for (int i = 0; i < 5; ++i) {
    EXPECT_FLOAT_EQ(play()->playerPower[i], c.power[i]) << "hero " << i + 1;
    EXPECT_FLOAT_EQ(play()->playerSkill[i], c.skill[i]) << "hero " << i + 1;
  }
  for (const auto& [cell, value] : c.left)
    EXPECT_EQ(play()->TileDATA[cell.x][cell.y], value) << cell.x << "," << cell.y;
  Frames(1);         // the new tiles join the live list
  int specials = 0;  // new tiles standing in their cells (the cleared ones are still live)
  for (MainTile* t : Tiles())
    if (t->Value > 5 && play()->TileDATA[t->TilePos.x][t->TilePos.y] == t->Value) ++specials;
  EXPECT_EQ(specials, static_cast<int>(c.left.size()));
  ASSERT_TRUE(WaitQuiet());
  EXPECT_EQ(GridInvariant(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Board, Charges,
    ::testing::Values(
        // Row 0: 1 2 2 2 B, moving the 1 away... a plain run of three pays 0.5 a tile.
        ChargeCase{
            "PlainRunOfThree",
            {{{B, B, B, B, B}, {B, B, B, B, B}, {B, B, B, B, B}, {2, B, B, B, B}, {B, 2, 2, B, B}}},
            {0, 1},
            {0, 0},
            {0, 1.5f, 0, 0, 0},
            {0, 0, 0, 0, 0},
            {}},
        // Two runs of three of one colour in one pass add 3.
        ChargeCase{
            "TwoRunsOfThree",
            {{{1, 1, B, B, B}, {B, B, 1, B, B}, {1, 1, B, B, B}, {B, B, 1, B, B}, {B, B, B, B, B}}},
            {2, 1},
            {2, 2},
            {3, 0, 0, 0, 0},
            {0, 0, 0, 0, 0},
            {}},
        // The column dragged down joins a row of four: one special tile at the moved cell.
        ChargeCase{
            "RunOfFourFromADrag",
            {{{B, B, B, B, B}, {B, B, B, B, B}, {B, B, B, B, B}, {B, B, B, 4, B}, {4, 4, 4, B, B}}},
            {3, 1},
            {3, 0},
            {0, 0, 0, 2, 0},
            {0, 0, 0, 0, 0},
            {{{3, 0}, 14}}},
        // A whole row of five turned by one: five moved tiles, five five-run tiles.
        ChargeCase{
            "RunOfFiveAlongTheDraggedRow",
            {{{B, B, B, B, B}, {B, B, B, B, B}, {B, B, B, B, B}, {B, B, B, B, B}, {5, 5, 5, 5, 5}}},
            {0, 0},
            {1, 0},
            {0, 0, 0, 0, 2.5f},
            {0, 0, 0, 0, 0},
            {{{0, 0}, 6}, {{1, 0}, 6}, {{2, 0}, 6}, {{3, 0}, 6}, {{4, 0}, 6}}},
        // A column brings the fifth tile into a row: one five-run tile, at the moved cell.
        ChargeCase{
            "RunOfFiveAcrossTheDraggedColumn",
            {{{B, B, B, B, B}, {B, B, B, B, B}, {B, B, B, B, B}, {B, B, 3, B, B}, {3, 3, B, 3, 3}}},
            {2, 1},
            {2, 0},
            {0, 0, 2.5f, 0, 0},
            {0, 0, 0, 0, 0},
            {{{2, 0}, 6}}},
        // Clearing special tiles: colour 3 charges hero 3's skill by its level (3 here).
        ChargeCase{"SpecialTilesChargeSkill",
                   {{{B, B, B, B, B},
                     {B, B, B, B, B},
                     {B, B, B, B, B},
                     {13, B, B, B, B},
                     {B, 13, 3, B, B}}},
                   {0, 1},
                   {0, 0},
                   {0, 0, 1.5f, 0, 0},
                   {0, 0, 6, 0, 0},
                   {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The five-run tile's charges go round the party from the lowest hero.
struct PartyCase {
  const char* name;
  std::array<bool, 5> party;
  std::array<float, 5> charges;
};

class FiveRunTap : public Match, public ::testing::WithParamInterface<PartyCase> {};

TEST_P(FiveRunTap, ChargesTheParty) {
  Open();
  const PartyCase c = GetParam();
  play()->UseKey = c.party;
  SetBoard({{{B, B, B, B, B}, {B, B, B, B, B}, {B, B, 6, B, B}, {B, B, B, B, B}, {B, B, B, B, B}}});
  OpenGate();
  // The background cells are lit while the gate is open; the tap leaves them so.
  Tap({2, 2});
  EXPECT_FALSE(touch()->touch_Key);
  for (const auto& cell : play()->BackTileG)
    EXPECT_FLOAT_EQ(cell->GetComponent<vt::MeshRenderer>()->material()->color().r, 1)
        << "a tap closes the input without dimming the board";
  EXPECT_EQ(play()->TileDATA[2][2], 0);
  for (int i = 0; i < 5; ++i) {
    EXPECT_FLOAT_EQ(play()->playerPower[i], c.charges[i]) << "hero " << i + 1;
    EXPECT_FLOAT_EQ(play()->playerSkill[i], c.charges[i]) << "hero " << i + 1;
  }
  EXPECT_TRUE(play()->MoveTileG.empty());
  EXPECT_TRUE(play()->boardBusy()) << "the tap starts the turn";
  Frames(1);
  EXPECT_EQ(TileAt(2, 2), nullptr) << "the tile is gone at once";
}

INSTANTIATE_TEST_SUITE_P(
    Parties, FiveRunTap,
    ::testing::Values(PartyCase{"One", {false, false, true, false, false}, {0, 0, 5, 0, 0}},
                      PartyCase{"Two", {false, true, false, false, true}, {0, 3, 0, 0, 2}},
                      PartyCase{
                          "HeroesOneThreeFive", {true, false, true, false, true}, {2, 0, 2, 0, 1}},
                      PartyCase{"All", {true, true, true, true, true}, {1, 1, 1, 1, 1}},
                      PartyCase{"Nobody", {false, false, false, false, false}, {0, 0, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- The invariant over many moves -------------------------------------------------------------

TEST_F(Match, TheGridInvariantHoldsAfterManyRandomDrags) {
  Open("Infinite3");
  int moves = 0;
  for (int i = 0; i < 60; ++i) {
    OpenGate();
    const int x = engine().random().Range(0, 5);
    const int y = engine().random().Range(0, 5);
    const int d = engine().random().Range(1, 5);
    const bool horizontal = engine().random().Range(0, 2) == 0;
    const CellPoint to = horizontal ? CellPoint{static_cast<float>(x + d), static_cast<float>(y)}
                                    : CellPoint{static_cast<float>(x), static_cast<float>(y - d)};
    Drag({static_cast<float>(x), static_cast<float>(y)}, to);
    moves += !touch()->touch_Key;
    // Let a stage change that the turn set off (no enemy stands on this board) run its course
    // before the next move: the input gate would be closed all that time in a real play.
    ASSERT_TRUE(WaitQuiet(60)) << "move " << i;
    Step(3);
    ASSERT_TRUE(WaitQuiet(60)) << "move " << i;
    ASSERT_EQ(GridInvariant(), "") << "after move " << i << "\n" << Describe(Rows());
    ASSERT_EQ(Tiles().size(), 25u);
  }
  EXPECT_GT(moves, 50) << "most drags commit a move";
}

// --- Cascades ---------------------------------------------------------------------------------
// Row 0 is dragged one cell right, which stands 3 3 3 up in column 2; when they go, column 2
// drops by three cells and its upper tiles complete a run in a row below. The refill draws from
// heroes 1 and 2 and the blank only, which none of these runs uses.

struct CascadeCase {
  const char* name;
  BoardRows rows;
  std::array<float, 5> power;                       // after the second clearing pass
  std::vector<std::pair<TileCell, int32_t>> cells;  // cells after the second pass
};

class Cascades : public Match, public ::testing::WithParamInterface<CascadeCase> {};

TEST_P(Cascades, TheSecondPassClearsWhatTheDropLinedUp) {
  Open();
  const CascadeCase c = GetParam();
  play()->UseKey = {true, true, false, false, false};
  play()->SetTileBase();
  SetBoard(c.rows);
  OpenGate();
  Drag({0, 0}, {1, 0});
  // Clearing 0.1 s after the release, compaction DelTime later, refill, drop, and the next scan
  // DownTime after the drop: the second pass runs about 2.4 s after the release (each link lands on
  // a whole frame).
  Step(2.6);
  for (int i = 0; i < 5; ++i)
    EXPECT_FLOAT_EQ(play()->playerPower[i], c.power[i]) << "hero " << i + 1;
  for (const auto& [cell, value] : c.cells)
    EXPECT_EQ(play()->TileDATA[cell.x][cell.y], value) << cell.x << "," << cell.y << "\n"
                                                       << Describe(Rows());
  ASSERT_TRUE(WaitQuiet());
  EXPECT_EQ(GridInvariant(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Board, Cascades,
    ::testing::Values(
        // Row 1 closes to 5 5 5 5, away from every cell the dragged row stood on: no special tile.
        CascadeCase{
            "RunOfFourAwayFromTheMove",
            {{{B, B, 5, B, B}, {B, B, B, B, B}, {B, B, 3, B, B}, {5, 5, 3, 5, B}, {4, 3, 4, 5, B}}},
            {0, 0, 1.5f, 0, 2},
            {{{0, 1}, 0}, {{1, 1}, 0}, {{2, 1}, 0}, {{3, 1}, 0}}},
        // The same with five: all five go, still no tile is left.
        CascadeCase{
            "RunOfFiveAwayFromTheMove",
            {{{B, B, 5, B, B}, {B, B, B, B, B}, {B, B, 3, B, B}, {5, 5, 3, 5, 5}, {4, 3, 4, 5, B}}},
            {0, 0, 1.5f, 0, 2.5f},
            {{{0, 1}, 0}, {{1, 1}, 0}, {{2, 1}, 0}, {{3, 1}, 0}, {{4, 1}, 0}}},
        // Row 0 closes to 4 4 4 4 on the dragged row. The first moved tile of the run leaves a
        // special tile and keeps the other moved tiles from leaving one; the tile that fell into
        // the cell where a moved tile was cleared counts as moved too and leaves its own.
        CascadeCase{
            "RunOfFourOnTheMovedRow",
            {{{B, B, B, B, B}, {B, B, 4, B, B}, {B, B, 3, B, B}, {B, B, 3, B, B}, {4, 3, 4, 4, B}}},
            {0, 0, 1.5f, 2, 0},
            {{{1, 0}, 14}, {{2, 0}, 14}, {{3, 0}, 0}, {{4, 0}, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });
}  // namespace

namespace {

// The input may open while the board still resolves (a stage's enemies arrive while its first
// fill settles). A move made then must not lose or double a tile.
TEST_F(Match, MovesWhileTheBoardStillResolvesKeepTheGridWhole) {
  BoardOnly();
  OpenPlay("Infinite5");
  for (int round = 0; round < 20; ++round) {
    // Start a turn and drag again while it runs, at a different moment each round.
    OpenGate();
    Drag({1, 1}, {2, 1});
    Frames(1 + round * 7);
    OpenGate();
    Drag({3, 2}, {3, 3});
    ASSERT_TRUE(WaitQuiet(60)) << "round " << round;
    Step(3);
    ASSERT_TRUE(WaitQuiet(60)) << "round " << round;
    ASSERT_EQ(GridInvariant(), "") << "round " << round << "\n" << Describe(Rows());
  }
}

}  // namespace
