// Whole turns: from the player's drag through the board's clearing and refill, the heroes'
// attacks and the enemy phase, to the board opening again.

#include <gtest/gtest.h>

#include <cmath>

#include "Script/Combat/EnemyE.h"
#include "Script/Play/MainPlay.h"
#include "tests/Script/CombatFixture.h"

namespace {

class TurnTest : public CombatFixture {
 protected:
  // Chapter 1: hero 1 alone (power level 8, skill level 2).
  void SetUp() override {
    CombatFixture::SetUp();
    OpenPlay("Play", [](SaveData& s) {
      Strong(s);
      s.goChapter = 0;
      s.goLevel = s.nowLevel = 0;
    });
    ASSERT_TRUE(ReachFirstStage());
    ClearEnemies();
    // No run anywhere; dragging row 0 one cell to the right lines up three 1s.
    SetBoard(
        {{{2, 3, 4, 5, 2}, {3, 4, 5, 2, 3}, {4, 5, 2, 3, 4}, {5, 2, 3, 4, 5}, {1, 1, 3, 2, 1}}});
  }
};

TEST_F(TurnTest, DragToReopenedBoard) {
  EnemyE* striker = PlaceEnemy(0, {.blood = 5000, .pow = 2, .waitRound = 3, .waitRoundNow = 0});
  EnemyE* target = PlaceEnemy(3, {.blood = 5000, .waitRound = 9, .waitRoundNow = 4});
  const int32_t blood = play()->bloodNow;
  ASSERT_TRUE(gateOpen());
  Drag({0, 0}, {1, 0});
  EXPECT_FALSE(gateOpen()) << "a move closes the board";
  EXPECT_FALSE(play()->oneStartReadyKey);

  // Follow the turn frame by frame: hero 1's charge grows while the board clears and refills
  // (cascades may add to it), then it strikes the sturdier enemy (a tie: the higher slot).
  float power = 0, skill = 0;
  double struck = -1;
  while (struck < 0 && engine().time().timeExact() < 120) {
    if (play()->playerPower[0] > 0) {
      power = play()->playerPower[0];
      skill = play()->playerSkill[0];
    }
    Frames(1);
    if (target->bloodNow < 5000 || target->shellNow < 0) struck = engine().time().timeExact();
  }
  ASSERT_GE(struck, 0) << "hero 1 never struck";
  EXPECT_GE(power, 1.5f) << "three tiles of colour 1 at least";
  const float damage = std::pow(power, skill * 2 + 1) * 8;
  EXPECT_FLOAT_EQ(target->bloodNow, 5000 - damage);
  EXPECT_FLOAT_EQ(striker->bloodNow, 5000);
  EXPECT_FALSE(gateOpen());

  // Hero 1 alone: the next "Attack" a second later passes the others, the enemy phase a
  // second after that, and the board opens 0.2 s into it.
  const auto waited = WaitGate(10);
  ASSERT_TRUE(waited);
  EXPECT_NEAR(engine().time().timeExact() - struck, 2.2, 1.5 / 60);
  EXPECT_EQ(striker->waitRoundNow, 3) << "its countdown passed below 0: it struck";
  EXPECT_EQ(play()->bloodNow, blood - 2);
  EXPECT_EQ(target->waitRoundNow, 3);
  EXPECT_EQ(play()->playerPower[0], 0);
  EXPECT_EQ(Tiles().size(), 25u);
  EXPECT_EQ(GridInvariant(), "");
  EXPECT_EQ(play()->Level, 0);
}

TEST_F(TurnTest, MoveWithoutARunStillGivesTheEnemiesTheirPhase) {
  EnemyE* e = PlaceEnemy(2, {.blood = 50, .pow = 1, .waitRound = 3, .waitRoundNow = 2});
  // Column 4 one cell up: 1,5,4,3,2 becomes 2,1,5,4,3 - no run.
  Drag({4, 0}, {4, 1});
  const auto waited = WaitGate(10);
  ASSERT_TRUE(waited);
  EXPECT_EQ(e->waitRoundNow, 1);
  EXPECT_FLOAT_EQ(e->bloodNow, 50);
}

}  // namespace
