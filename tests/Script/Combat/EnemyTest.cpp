// Enemies: armour soaking whole hits, hit points, poison past the armour, the pictures of each
// state, and the stats an enemy takes when it starts (story section or endless growth).

#include <gtest/gtest.h>

#include <string>

#include "Script/Combat/EnemyE.h"
#include "Script/Data/SystemGameData.h"
#include "Script/Tween/MiniItween.h"
#include "tests/Script/CombatFixture.h"

namespace {

// Calls Injured, Methysis and Attack directly on enemies placed in a cleared endless stage,
// without the heroes' chain or the enemy phase. Fields, slots and hit pictures are read straight
// after the call; the armour's sound, the return to the idle picture and the removal of a dead
// figure come later, so those checks advance the clock first. Starting stats are tested apart:
// endless growth by instantiating a template at a chosen stage, story stats by comparing each slot
// with its section record. An enemy takes its stats when it starts, so the stage number and slot
// must be set before a frame runs.
class EnemyTest : public CombatFixture {
 protected:
  void SetUp() override {
    CombatFixture::SetUp();
    OpenPlay("Infinite5", Strong);
    ASSERT_TRUE(ReachFirstStage());
    ClearEnemies();
  }
};

// One blow on a fresh enemy. shellAfter may be negative, since the whole hit is subtracted: 3 -
// 4.5 = -1.5. broken means armour was lost, so it stays false for an enemy that began with none.
struct HitCase {
  const char* name;
  float shell, blood, hit;
  float shellAfter, bloodAfter;
  bool broken, dead;
  // 1 is the hit picture while no armour has been broken, 5 the one after it has; the matching
  // idle pictures are 0 and 4.
  int picture;  // index into Ren right after the hit
};

TEST_F(EnemyTest, HeroHitsSpendArmourWholeThenHitPoints) {
  const HitCase cases[] = {
      {"hit larger than the armour breaks it, no hit points lost", 3, 5, 4.5f, -1.5f, 5, true,
       false, 5},
      {"hit equal to the armour also breaks it", 3, 5, 3, 0, 5, true, false, 5},
      {"zero hit leaves the armour whole", 3, 5, 0, 3, 5, false, false, 1},
      {"unarmoured enemy loses hit points", 0, 5, 1.5f, 0, 3.5f, false, false, 1},
      {"exact killing blow", 0, 2, 2, 0, 0, false, true, 1},
      {"killing blow may go below zero", 0, 2, 7.25f, 0, -5.25f, false, true, 1},
  };
  int slot = 0;
  for (const HitCase& c : cases) {
    SCOPED_TRACE(c.name);
    EnemyE* e = PlaceEnemy(slot, {.blood = c.blood, .shell = c.shell});
    ASSERT_NE(e, nullptr);
    e->Injured(c.hit);
    // The pointer can still be read after a killing blow: the slot empties at once, but the figure
    // stays for about a second.
    EXPECT_FLOAT_EQ(e->shellNow, c.shellAfter);
    EXPECT_FLOAT_EQ(e->bloodNow, c.bloodAfter);
    EXPECT_EQ(e->shellOff_Key, c.broken);
    EXPECT_EQ(Picture(*e), e->Ren[static_cast<size_t>(c.picture)]);
    EXPECT_EQ(Enemy(slot) == nullptr, c.dead) << "a dead enemy leaves its slot at once";
    // Survivors stay where they are, so the next case takes the next slot; the modulo keeps the
    // index within the seven slots.
    slot = (slot + 1) % 7;
  }
}

TEST_F(EnemyTest, ZeroHitOnArmourStillShowsReactsAndSounds) {
  EnemyE* e = PlaceEnemy(0, {.blood = 5, .shell = 3});
  engine().log().TakeNew();
  e->Injured(0);
  Frames(1);
  EXPECT_TRUE(HasFloatText("-0"));
  EXPECT_EQ(Picture(*e), e->Ren[1]);
  EXPECT_NE(e->node().GetComponent<MiniItween>(), nullptr) << "the enemy shakes";
  // The armour's sound is asked for 0.1 s later (this test scene carries no clips, so the
  // manager says it cannot load it: that is the request arriving).
  Step(0.2);
  EXPECT_TRUE(LogHas("无法载入－－－－声音:ENEMY_InjuredArmour"));
  // This message is a prefix of the one above, so a plain substring search over the same lines
  // would find it and fail here.
  EXPECT_FALSE(LogHas("无法载入－－－－声音:ENEMY_Injured"));
}

TEST_F(EnemyTest, AnEnemyFallsWithASoundOfItsOwnOnTheKillingBlow) {
  EnemyE* e = PlaceEnemy(0, {.blood = 5});
  e->Injured(2);
  Step(0.5);
  // The half second before this check also catches a death sound asked for with a delay. The blow
  // leaves 5 - 2 = 3 hit points, exactly what the next one takes.
  EXPECT_FALSE(LogHas("无法载入－－－－声音:ENEMY_Die")) << "a blow that does not kill";
  // This scene has no clips: the manager saying it cannot load the one asked for is the request.
  e->Injured(3);
  Frames(1);
  EXPECT_TRUE(LogHas("无法载入－－－－声音:ENEMY_Die"));
}

TEST_F(EnemyTest, HitNumbersPrintTheWholePartOfTheDamage) {
  // Hit points are set far above the damage dealt below, so the enemy outlives both hits and the
  // poison tick.
  EnemyE* e = PlaceEnemy(0, {.blood = 1e9f});
  e->Injured(2.75f);
  // A float holds 1234567 exactly, but default stream formatting would print it as 1.23457e+06;
  // this catches such a change.
  e->Injured(1234567.0f);
  Frames(1);
  EXPECT_TRUE(HasFloatText("-2"));
  EXPECT_TRUE(HasFloatText("-1234567")) << "no decimal point, no exponent";
  e->Poison = 4;
  e->Methysis();
  Frames(1);
  bool green = false;
  for (const auto& f : FloatTexts())
    if (f.text == "-4") green = f.colour.g == 1 && f.colour.r == 0;
  EXPECT_TRUE(green);
}

TEST_F(EnemyTest, ArmourOnceBrokenStaysBrokenAndLaterHitsReachHitPoints) {
  EnemyE* e = PlaceEnemy(2, {.blood = 6, .shell = 2});
  e->Injured(5);  // breaks the armour; the 3 beyond it are lost
  EXPECT_FLOAT_EQ(e->bloodNow, 6);
  e->Injured(2);
  EXPECT_FLOAT_EQ(e->bloodNow, 4);
  // 2 - 5 = -3 is left from the breaking blow. The second hit takes 6 - 2 = 4 from the hit points
  // and leaves this value alone.
  EXPECT_FLOAT_EQ(e->shellNow, -3) << "the armour is not touched again";
  EXPECT_EQ(Picture(*e), e->Ren[5]);
  Step(1.05);  // "Default": the idle picture of the broken set
  EXPECT_EQ(Picture(*e), e->Ren[4]);
}

TEST_F(EnemyTest, PoisonTickGoesPastTheArmourAndCanKill) {
  EnemyE* e = PlaceEnemy(3, {.blood = 3, .shell = 10});
  e->Poison = 2;
  e->PoisonTime = 1;
  e->Methysis();
  EXPECT_FLOAT_EQ(e->bloodNow, 1);
  EXPECT_FLOAT_EQ(e->shellNow, 10);
  EXPECT_FALSE(e->shellOff_Key);
  EXPECT_EQ(Picture(*e), e->Ren[3]);
  Step(1.05);
  EXPECT_EQ(Picture(*e), e->Ren[3]) << "idle while poisoned shows the poisoned picture";
  // Methysis deals its dose even with no ticks left: 1 - 2 = -1 kills. The enemy phase is what
  // clears a run-out poison without a tick, so a direct caller has to check PoisonTime itself.
  e->PoisonTime = 0;
  e->Methysis();
  EXPECT_EQ(Enemy(3), nullptr);
  EXPECT_FLOAT_EQ(e->shellNow, 10);
}

TEST_F(EnemyTest, DeathCountsTheKillOnceAndRemovesTheFigureAfterASecond) {
  EnemyE* e = PlaceEnemy(1, {.blood = 1});
  // Without a second enemy the kill would end the stage, and the Level check at the end could not
  // hold.
  PlaceEnemy(4, {.blood = 9});
  // The reference turns empty once the node is destroyed, so it can be tested after the removal,
  // when e itself would dangle.
  vt::Ref<vt::Node> figure = &e->node();
  const int kills = play()->Kill;
  e->Injured(1);
  EXPECT_EQ(play()->Kill, kills + 1);
  for (const auto& label : ui()->Coin)
    if (label) {
      EXPECT_EQ(label->text, std::to_string(kills + 1));
    }
  Step(0.9);
  EXPECT_TRUE(figure) << "the hit picture stays a moment";
  Step(0.2);
  EXPECT_FALSE(figure);
  // This brings the time since the kill to 3.1 s, well past the roughly 1.1 s after which a stage
  // end raises Level.
  Step(2);
  EXPECT_EQ(play()->Level, 0) << "another enemy stands: the stage goes on";
}

// The strike comes when the countdown drops below zero, not at zero, so after a restart from 2 the
// calls give 1, 0 and then the strike: waitRound + 1 calls per strike.
TEST_F(EnemyTest, StrikeAfterTheCountdownPassesBelowZero) {
  EnemyE* e = PlaceEnemy(0, {.blood = 9, .pow = 2, .waitRound = 2, .waitRoundNow = 1});
  const int32_t before = play()->bloodNow;
  e->Attack();  // 1 -> 0: waits
  EXPECT_EQ(e->waitRoundNow, 0);
  EXPECT_EQ(play()->bloodNow, before);
  e->Attack();  // 0 -> -1: strikes and starts again from waitRound
  EXPECT_EQ(e->waitRoundNow, 2);
  EXPECT_EQ(play()->bloodNow, before - 2);
  EXPECT_EQ(Picture(*e), e->Ren[2]);
  Step(1.05);
  EXPECT_EQ(Picture(*e), e->Ren[0]);
}

TEST_F(EnemyTest, PoisoningStrikeNeverHitsDirectly) {
  EnemyE* e = PlaceEnemy(
      0, {.blood = 9, .pow = 3, .waitRound = 0, .waitRoundNow = 0, .attackPoisonTime = 2});
  const int32_t before = play()->bloodNow;
  e->Attack();
  EXPECT_EQ(play()->poison, 3);
  EXPECT_EQ(play()->poisonTime, 1) << "the first of the two ticks lands at once";
  // One tick of 3 and nothing more; a direct hit on top of it would leave before - 6.
  EXPECT_EQ(play()->bloodNow, before - 3);
}

// Endless enemies grow with the stage number.
TEST_F(EnemyTest, EndlessGrowthFromTheTemplate) {
  struct Case {
    int32_t level;
    float blood, shell;
    int32_t pow, waitRound;
  };
  // The boss template: 6 hit points, armour 4, power 2, waits 4.
  const Case cases[] = {
      {0, 6, 4, 2, 4}, {1, 6, 4, 2, 4}, {5, 8, 12, 3, 4}, {10, 11, 24, 4, 5}, {29, 20, 60, 7, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    play()->Level = c.level;
    const vt::Prefab* prefab = engine().resources().Load("Enemy/Enemy3");
    ASSERT_NE(prefab, nullptr);
    vt::Node* n = engine().Instantiate(*prefab, spawner()->enemyPosOBJ.get());
    EnemyE* e = n->GetComponent<EnemyE>();
    // Must be set before the first frame, because the enemy enters itself in this slot when it
    // starts.
    e->posID = 5;
    Frames(1);
    EXPECT_FLOAT_EQ(e->bloodMax, c.blood);
    EXPECT_FLOAT_EQ(e->bloodNow, c.blood);
    EXPECT_FLOAT_EQ(e->shellMax, c.shell);
    EXPECT_FLOAT_EQ(e->shellNow, c.shell);
    EXPECT_EQ(e->pow, c.pow);
    EXPECT_EQ(e->waitRound, c.waitRound);
    // The first countdown is checked as a range, from 0 up to but not including waitRound; a story
    // enemy's comes fixed from its record.
    EXPECT_GE(e->waitRoundNow, 0);
    EXPECT_LT(e->waitRoundNow, c.waitRound);
    EXPECT_EQ(Enemy(5), e);
    vt::Destroy(n);
    // Destroying the node is not a kill, so the slot is emptied by hand before the next case
    // reuses it.
    play()->enemyGroup[5] = nullptr;
    Frames(1);
  }
}

}  // namespace

// A story enemy takes the section's record of its slot.
class StoryEnemyTest : public CombatFixture {};

// The record's index is the slot number and its id picks the template, which shows in the node's
// name. Seven different records reveal a mix-up of slots that equal ones would hide.
TEST_F(StoryEnemyTest, StatsComeFromTheSectionRecordOfItsSlot) {
  // Chapter 9 (index 8): one boss section with seven different enemies.
  OpenPlay("Play", [](SaveData& s) {
    Strong(s);
    s.goVolume = 0;
    s.goChapter = 8;
    s.goLevel = s.nowLevel = 8;
  });
  ASSERT_TRUE(ReachFirstStage());
  Frames(5);
  const auto& records = *(*play()->myChapter->section)[0].enemy;
  ASSERT_EQ(EnemyCount(), 7);
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    const EnemyData& d = records[static_cast<size_t>(i)];
    const EnemyE* e = Enemy(i);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->posID, i);
    EXPECT_EQ(e->node().name, "Enemy" + std::to_string(d.id));
    EXPECT_EQ(e->pow, d.power);
    EXPECT_EQ(e->AttackPoisonTime, d.poisonTime);
    EXPECT_FLOAT_EQ(e->bloodMax, static_cast<float>(d.blood));
    EXPECT_FLOAT_EQ(e->bloodNow, static_cast<float>(d.blood));
    EXPECT_FLOAT_EQ(e->shellNow, static_cast<float>(d.shell));
    EXPECT_EQ(e->waitRound, d.round);
    EXPECT_EQ(e->waitRoundNow, d.startRound);
  }
}
