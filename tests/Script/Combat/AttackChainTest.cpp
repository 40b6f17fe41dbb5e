// The heroes' attack chain, called the way the board's refill starts it (playerAttackID 0,
// "Attack" after the board settles), on enemies placed by the test: each hero's own rule, the
// target searches with their ties, hero 5's volleys, and the chain's hand-over to the enemy
// phase.

#include <gtest/gtest.h>

#include <cmath>

#include "Script/Combat/EnemyE.h"
#include "Script/Play/MainPlay.h"
#include "tests/Script/CombatFixture.h"

namespace {

// Heroes at power level 8 and skill level 2 (Strong), all five in the party.
class AttackChainTest : public CombatFixture {
 protected:
  void SetUp() override {
    CombatFixture::SetUp();
    OpenPlay("Infinite5", Strong);
    ASSERT_TRUE(ReachFirstStage());
    ClearEnemies();
    play()->oneStartReadyKey = false;  // as after the player's first touch
  }

  // Charges the heroes and starts the chain as the refill does (the board closed, as after a
  // move).
  void StartChain(std::array<float, 5> power, std::array<float, 5> skill = {}) {
    touch()->touch_Key = false;
    play()->playerPower = power;
    play()->playerSkill = skill;
    play()->playerAttackID = 0;
    play()->Attack();
  }

  static constexpr EnemySetup Sturdy{.blood = 100000, .waitRound = 50, .waitRoundNow = 50};
};

TEST_F(AttackChainTest, HeroOneRaisesItsPowerToTheSkillAndStrikesTheSturdiest) {
  struct Case {
    const char* name;
    float power, skill;
    float damage;  // times power level 8
  };
  const Case cases[] = {
      {"power 1: any exponent leaves 1", 1, 3, 8},
      {"power 3, skill 1 at level 2: 3 cubed", 3, 1, 27 * 8},
      {"a power below 1 shrinks", 0.5f, 1, 0.125f * 8},
      {"no skill: the power itself", 2.5f, 0, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EnemyE* weak = PlaceEnemy(1, {.blood = 500, .shell = 10});
    EnemyE* strong = PlaceEnemy(4, {.blood = 505, .shell = 10});
    StartChain({c.power, 0, 0, 0, 0}, {c.skill, 0, 0, 0, 0});
    // The armour soaks the whole hit; what the hit was shows in the armour left.
    EXPECT_FLOAT_EQ(strong->shellNow, 10 - c.damage);
    EXPECT_FLOAT_EQ(weak->shellNow, 10);
    EXPECT_EQ(play()->playerPower[0], 0);
    EXPECT_EQ(play()->playerSkill[0], 0);
    EXPECT_EQ(play()->playerAttackID, 1);
    EXPECT_EQ(HeroPicture(0), HeroPictureOf(0, 2));
    ClearEnemies();
    Step(3);  // the rest of the chain and the enemy phase
  }
}

TEST_F(AttackChainTest, TargetTiesGoToTheHigherSlotForSturdinessAndCountdown) {
  // Hero 1: equal hit points plus armour (4 + 6 and 10 + 0) -> the higher slot.
  EnemyE* a = PlaceEnemy(2, {.blood = 4, .shell = 6, .waitRoundNow = 3});
  EnemyE* b = PlaceEnemy(5, {.blood = 10, .waitRoundNow = 3});
  EnemyE* c = PlaceEnemy(6, {.blood = 9, .waitRoundNow = 4});
  EXPECT_EQ(play()->EnenyGetAllMax(), b);
  EXPECT_EQ(play()->EnenyGetMinRound(), b) << "equal countdowns: the higher slot";
  EXPECT_EQ(play()->EnenyGetMaxBlood(), b);
  EXPECT_EQ(play()->EnenyGetMinBlood(), a);
  c->bloodNow = 4;
  EXPECT_EQ(play()->EnenyGetMinBlood(), a) << "equal hit points: the lower slot";
  c->waitRoundNow = 1;
  EXPECT_EQ(play()->EnenyGetMinRound(), c);
  ClearEnemies();
  EXPECT_EQ(play()->EnenyGetAllMax(), nullptr);
  EXPECT_EQ(play()->EnenyGetMinRound(), nullptr);
}

TEST_F(AttackChainTest, HeroTwoHealsAndWithSkillCuresPoison) {
  PlaceEnemy(0, Sturdy);
  struct Case {
    const char* name;
    float power, skill;
    int32_t poison;
    int32_t bloodBefore;
    int32_t bloodAfter;
    int32_t poisonAfter;
    const char* effect;
  };
  // Heal = power x (skill + 1) x 8; at most the maximum of 60.
  const Case cases[] = {
      {"plain heal", 1, 0, 0, 30, 38, 0, "FX_BloodAdd"},
      {"skill multiplies, no poison to cure", 0.5f, 2, 0, 30, 42, 0, "FX_BloodAdd"},
      {"skill cures poison", 1, 1, 3, 30, 46, 0, "FX_BloodPurify"},
      {"no skill: the poison stays", 1, 0, 3, 30, 38, 3, "FX_BloodAdd"},
      {"surplus is lost", 5, 0, 0, 55, 60, 0, "FX_BloodAdd"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    play()->bloodNow = c.bloodBefore;
    play()->poison = c.poison;
    play()->poisonTime = c.poison > 0 ? 5 : 0;
    const int fxBefore = CountRoots(c.effect);
    StartChain({0, c.power, 0, 0, 0}, {0, c.skill, 0, 0, 0});
    EXPECT_EQ(play()->bloodNow, c.bloodAfter);
    EXPECT_EQ(play()->poison, c.poisonAfter);
    EXPECT_EQ(CountRoots(c.effect), fxBefore + 1);
    Frames(1);
    const int heal = static_cast<int>(std::floor(c.power * (c.skill + 1) * 8));
    std::string healText = "+";
    healText += std::to_string(heal);
    EXPECT_TRUE(HasFloatText(healText));
    EXPECT_EQ(play()->playerPower[1], 0);
    EXPECT_EQ(play()->playerSkill[1], 0);
    Step(3);
    play()->poison = 0;
    play()->poisonTime = 0;
  }
}

TEST_F(AttackChainTest, HeroThreeBlastsEveryEnemyEvenAfterOneFalls) {
  EnemyE* first = PlaceEnemy(0, {.blood = 4});
  EnemyE* armoured = PlaceEnemy(3, {.blood = 20, .shell = 5});
  EnemyE* last = PlaceEnemy(6, {.blood = 20});
  const int bombs = CountRoots("FX_Bomb");
  StartChain({0, 0, 1, 0, 0}, {0, 0, 2, 0, 0});  // 8 on each
  EXPECT_EQ(CountRoots("FX_Bomb"), bombs + 3) << "an effect on every enemy before any hit";
  EXPECT_EQ(Enemy(0), nullptr);
  EXPECT_FLOAT_EQ(first->bloodNow, -4);
  EXPECT_FLOAT_EQ(armoured->bloodNow, 20);
  EXPECT_TRUE(armoured->shellOff_Key);
  EXPECT_FLOAT_EQ(last->bloodNow, 12);
  EXPECT_EQ(play()->playerSkill[2], 2) << "hero 3's count is not spent by its blast";
}

TEST_F(AttackChainTest, HeroFourPoisonsAndDelaysTheNextAttacker) {
  EnemyE* soon = PlaceEnemy(1, {.blood = 50, .waitRoundNow = 1});
  EnemyE* sturdy = PlaceEnemy(2, {.blood = 90, .waitRoundNow = 6});
  // With skill: the enemy that strikes soonest; 1.5 power x 8 = 12 poison, for skill level 2
  // phases, and its countdown put back by skill 1.5 x 2 = 3 phases.
  StartChain({0, 0, 0, 1.5f, 0}, {0, 0, 0, 1.5f, 0});
  EXPECT_EQ(soon->Poison, 12);
  EXPECT_EQ(soon->PoisonTime, 2);
  EXPECT_EQ(soon->waitRoundNow, 4);
  EXPECT_FLOAT_EQ(soon->bloodNow, 50) << "the dose itself is a hit of 0";
  EXPECT_EQ(sturdy->Poison, 0);
  Step(3);  // the enemy phase: one tick on the poisoned enemy, every countdown one down
  EXPECT_FLOAT_EQ(soon->bloodNow, 38);
  EXPECT_EQ(soon->PoisonTime, 1);
  EXPECT_EQ(soon->waitRoundNow, 3);
  EXPECT_EQ(sturdy->waitRoundNow, 5);

  // Without skill: the sturdiest; a second dose adds poison and restarts the duration.
  StartChain({0, 0, 0, 1, 0});
  EXPECT_EQ(sturdy->Poison, 8);
  EXPECT_EQ(sturdy->PoisonTime, 2);
  EXPECT_EQ(sturdy->waitRoundNow, 5);
  StartChain({0, 0, 0, 1, 0});
  EXPECT_EQ(sturdy->Poison, 16);
  EXPECT_EQ(sturdy->PoisonTime, 2);
}

// Hero 5 throws skill + 1 volleys, and one more for every enemy it kills.
TEST_F(AttackChainTest, HeroFiveVolleyCountWithKills) {
  struct Case {
    float skill;  // after the refill's multiplication
    int fragile;  // enemies that fall to the first volley
    int volleys;
  };
  const Case cases[] = {{0, 0, 1}, {2, 0, 3}, {0, 2, 3}, {1, 3, 5}, {-1, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "skill " << c.skill << ", kills " << c.fragile);
    EnemyE* sturdy = PlaceEnemy(6, Sturdy);
    for (int i = 0; i < c.fragile; ++i) PlaceEnemy(i, {.blood = 8, .waitRoundNow = 50});
    const int kills = play()->Kill;
    StartChain({0, 0, 0, 0, 1}, {0, 0, 0, 0, c.skill});  // 8 a hit
    const double start = engine().time().timeExact();
    while (play()->playerAttackID == 4 && engine().time().timeExact() - start < 30) Frames(1);
    EXPECT_EQ(play()->playerAttackID, 5);
    EXPECT_FLOAT_EQ((Sturdy.blood - sturdy->bloodNow) / 8, static_cast<float>(c.volleys));
    EXPECT_EQ(play()->Kill, kills + c.fragile);
    EXPECT_EQ(play()->playerSkill[4], 0) << "spent by the end of the turn";
    ASSERT_TRUE(WaitGate(5)) << "the enemy phase follows and hands the board back";
    ClearEnemies();
  }
}

TEST_F(AttackChainTest, EnemyPhaseFollowsOneSecondAfterTheLastActingHero) {
  PlaceEnemy(0, Sturdy);
  // Hero 2 acts at once, heroes 3 to 5 cost nothing at the next "Attack" 1 s later, then the
  // enemy phase 1 s after that, and the board opens 0.2 s into it.
  play()->bloodNow = 10;
  StartChain({0, 1, 0, 0, 0});
  const auto waited = WaitGate(10);
  ASSERT_TRUE(waited);
  EXPECT_NEAR(*waited, 2.2, 1.5 / 60);
  // With nobody charged the phase starts 1 s after the first "Attack".
  StartChain({0, 0, 0, 0, 0});
  const auto idle = WaitGate(10);
  ASSERT_TRUE(idle);
  EXPECT_NEAR(*idle, 1.2, 1.5 / 60);
}

// Each charged hero takes its turn in hero order, 1 s apart (hero 5 2 s a volley); an uncharged
// one costs nothing; 1 s after the last the enemy phase runs, and the board opens 0.2 s into it.
TEST_F(AttackChainTest, ChargedHeroesActInOrderAndTheUnchargedCostNoTime) {
  struct Case {
    const char* name;
    std::array<float, 5> power;
    std::array<float, 5> skill;
    double gate;  // seconds from the first "Attack" to the open board
  };
  for (const Case& c : {Case{"HeroOneAlone", {1, 0, 0, 0, 0}, {}, 2.2},
                        Case{"HeroesOneToFour", {1, 1, 1, 1, 0}, {}, 5.2},
                        Case{"AGapCostsNothing", {1, 0, 0, 1, 0}, {}, 3.2},
                        Case{"OneVolley", {0, 0, 0, 0, 1}, {}, 3.2},
                        Case{"HeroOneThenTwoVolleys", {1, 0, 0, 0, 1}, {0, 0, 0, 0, 1}, 6.2}}) {
    PlaceEnemy(0, Sturdy);
    play()->bloodNow = play()->bloodMax;
    StartChain(c.power, c.skill);
    const auto waited = WaitGate(20);
    ASSERT_TRUE(waited) << c.name;
    EXPECT_NEAR(*waited, c.gate, 1.5 / 60) << c.name;
    EXPECT_EQ(play()->playerAttackID, 5) << c.name;
    ClearEnemies();
  }
}

}  // namespace
