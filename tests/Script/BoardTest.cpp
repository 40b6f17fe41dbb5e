// The board of a play scene: the first fill, settling, refill and drop, matching and clearing.

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "Script/MainPlay.h"
#include "Script/MainTile.h"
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

}  // namespace
