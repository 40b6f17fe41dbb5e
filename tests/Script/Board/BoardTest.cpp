// The board of a play scene: the first fill, settling, refill and drop, matching and clearing.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>

#include "Engine/MeshRenderer.h"
#include "Script/Board/MainTile.h"
#include "Script/Hud/PicGroup.h"
#include "Script/Play/MainPlay.h"
#include "tests/Script/PlayFixture.h"

namespace {

class Board : public PlayFixture {};

// The first fill draws its 25 values from the party's colour pool as a bag: every value of the
// pool comes once per round, so the counts differ by at most one.
struct FillCase {
  const char* scene;
  std::array<bool, 5> party;  // for the story chapter; ignored by the endless scenes
  int parties;                // how many distinct values the pool holds
  int low, high;              // bounds of every value's count
  bool blank;                 // the pool holds the blank tile
};

class FirstFill : public PlayFixture, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FirstFill, ColourCountsFollowTheBag) {
  const FillCase c = GetParam();
  BoardOnly();
  OpenPlay(c.scene);
  if (std::string(c.scene) == "Play") play()->UseKey = c.party;  // before the pool is built
  // The first fill lands at once on every cell; look at it before any clearing.
  auto filled = [&] {
    for (const auto& column : play()->TileDATA)
      for (int32_t v : column)
        if (v == 0) return false;
    return true;
  };
  for (int i = 0; i < 60 * 10 && !filled(); ++i) Frames(1);
  ASSERT_TRUE(filled());
  const auto counts = ValueCounts();
  EXPECT_EQ(static_cast<int>(counts.size()), c.parties) << Describe(Rows());
  for (const auto& [value, n] : counts) {
    EXPECT_GE(n, c.low) << "value " << value;
    EXPECT_LE(n, c.high) << "value " << value;
  }
  EXPECT_EQ(counts.count(-1), c.blank ? 1u : 0u);
  int party = 0;
  for (bool k : play()->UseKey) party += k;
  EXPECT_EQ(party + (c.blank ? 1 : 0), c.parties);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, FirstFill,
    ::testing::Values(FillCase{"Infinite5", {}, 5, 5, 5, false},
                      FillCase{"Infinite3", {}, 3, 8, 9, false},
                      FillCase{"Play", {true, false, true, false, false}, 3, 8, 9, true},
                      FillCase{"Play", {false, false, false, false, true}, 2, 12, 13, true},
                      FillCase{"Play", {true, true, true, false, false}, 3, 8, 9, false}));

TEST_F(Board, TheBackgroundIsACheckerboardAndHeroesOfThePartyShowTheirPicture) {
  BoardOnly();
  OpenPlay("Infinite3");
  ASSERT_EQ(play()->BackTileG.size(), 25u);
  const vt::Vector3 o = play()->origin();
  for (const auto& cell : play()->BackTileG) {
    const vt::Vector3 at = cell->position() - o;
    const int x = static_cast<int>(at.x);
    const int y = static_cast<int>(at.y);
    EXPECT_FLOAT_EQ(at.z, 1);
    EXPECT_EQ(cell->name, (x + y) % 2 == 0 ? "Back1" : "Back2") << x << "," << y;
  }
  Step(0.2);  // the figures come with ReadeStart
  for (int i = 0; i < 5; ++i) {
    vt::Node* figure = play()->RenGroup[i].get();
    ASSERT_NE(figure, nullptr);
    EXPECT_NEAR(figure->position().y - o.y, 5.3f, 1e-5f);
    const std::string texture = figure->GetComponent<vt::MeshRenderer>()->material()->mainTexture();
    if (play()->UseKey[i]) {
      EXPECT_EQ(texture, figure->GetComponent<PicGroup>()->Pic[0]);
    }
  }
}

// Missing content is logged with the game's own texts and skipped.
TEST_F(Board, AMissingBackgroundShiftsTheLaterCells) {
  BoardOnly();
  engine().resources().Hide("Tile/Back2");
  OpenPlay("Infinite5");
  // Cell 0 takes Back1; from then on every cell asks for Back2 again and is skipped.
  EXPECT_EQ(play()->BackTileG.size(), 1u);
  EXPECT_TRUE(LogHas("背景Tile/Back2丢失"));
}

TEST_F(Board, AMissingHeroFigureLeavesItsSlotEmpty) {
  BoardOnly();
  engine().resources().Hide("Tile/Ren3");
  OpenPlay("Infinite5");
  Step(0.2);
  EXPECT_TRUE(LogHas("背景Tile/Ren3丢失"));
  EXPECT_EQ(play()->RenGroup[3].get(), nullptr);
  EXPECT_NE(play()->RenGroup[4].get(), nullptr);
}

TEST_F(Board, AMissingTileKeepsItsValueWithoutATile) {
  BoardOnly();
  engine().resources().Hide("Tile/Tile2");
  OpenPlay("Infinite5");
  Step(5.3);  // the first fill
  EXPECT_TRUE(LogHas("块Tile2丢失"));
  EXPECT_EQ(ValueCounts()[2], 5) << "the cells keep the value";
  EXPECT_EQ(Tiles().size(), 20u);
}

TEST_F(Board, TheFirstFillComesWithTheFirstStage) {
  BoardOnly();
  OpenPlay("Infinite5");
  // ReadeStart 0.1 s after the start, then moveTime + createStageTime + createEnemyTime.
  Step(5.0);
  EXPECT_EQ(ValueCounts()[0], 25) << "nothing before 5.1 s";
  Step(0.2);
  EXPECT_EQ(ValueCounts().count(0), 0u) << Describe(Rows());
}

// A refilled column drops from the bottom up: each new tile waits DownTime / distance before it
// falls, so lower tiles start earlier; while the board settles they jump into place at once.
TEST_F(Board, ARefilledColumnDropsFromTheBottomUp) {
  BoardOnly();
  OpenPlay("Infinite5");
  ASSERT_TRUE(WaitQuiet());
  constexpr int E = 0;
  SetBoard({{{1, 2, E, 4, 5}, {2, 3, E, 5, 1}, {3, 4, E, 1, 2}, {4, 5, E, 2, 3}, {5, 1, E, 3, 4}}});
  play()->oneStartReadyKey = false;  // as after the player's touch
  play()->CreateTile();
  Frames(1);  // the new tiles join the list
  auto height = [&](int y) { return TileAt(2, y)->node().localPosition().y; };
  for (int y = 0; y < 5; ++y) ASSERT_NE(TileAt(2, y), nullptr);
  for (int y = 0; y < 5; ++y) EXPECT_FLOAT_EQ(height(y), 5.3f) << "made behind the heroes";
  Step(0.1);   // TileDown
  Step(0.25);  // past DownTime / 5.3 = 0.19 s: the tile for row 0 falls, the one for row 4 waits
  EXPECT_LT(height(0), 5.3f);
  EXPECT_FLOAT_EQ(height(4), 5.3f);
  Step(0.6);  // past DownTime / 1.3 = 0.77 s
  EXPECT_LT(height(4), 5.3f);
  ASSERT_TRUE(WaitQuiet());
  for (int y = 0; y < 5; ++y) EXPECT_NEAR(height(y), y, 1e-4f);
  EXPECT_EQ(GridInvariant(), "");
}

TEST_F(Board, WhileSettlingNewTilesArePlacedAtOnce) {
  BoardOnly();
  OpenPlay("Infinite5");
  ASSERT_TRUE(WaitQuiet());
  constexpr int E = 0;
  SetBoard({{{1, 2, E, 4, 5}, {2, 3, E, 5, 1}, {3, 4, E, 1, 2}, {4, 5, E, 2, 3}, {5, 1, E, 3, 4}}});
  ASSERT_TRUE(play()->oneStartReadyKey);
  play()->CreateTile();
  Step(0.1 + 1.0 / 60);  // TileDown
  for (int y = 0; y < 5; ++y) {
    const vt::Vector3 at = TileAt(2, y)->node().localPosition();
    EXPECT_FLOAT_EQ(at.y, static_cast<float>(y));
    EXPECT_FLOAT_EQ(at.x, 2);
    EXPECT_FLOAT_EQ(at.z, 0);
  }
}

// Three heroes drawn at random: always three different ones, and each of the ten parties about
// equally often.
TEST_F(Board, ThreeRandomHeroesMakeEveryPartyEquallyLikely) {
  BoardOnly();
  OpenPlay("Infinite3");
  std::map<int, int> parties;  // bit mask of the party -> times drawn
  constexpr int kDraws = 10000;
  for (int i = 0; i < kDraws; ++i) {
    play()->RandomRen(3);
    int mask = 0, size = 0;
    for (int h = 0; h < 5; ++h)
      if (play()->UseKey[h]) mask |= 1 << h, ++size;
    ASSERT_EQ(size, 3);
    ++parties[mask];
  }
  ASSERT_EQ(parties.size(), 10u);
  // 1000 each on average; a fair draw stays well within 15 % of it over 10,000 draws.
  for (const auto& [mask, n] : parties) {
    EXPECT_GT(n, 850) << "party " << mask;
    EXPECT_LT(n, 1150) << "party " << mask;
  }
}
}  // namespace
