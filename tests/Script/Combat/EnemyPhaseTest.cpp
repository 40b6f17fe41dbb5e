// The enemy phase and what it leads to: the player's poison and hits, the order of ticks and
// strikes, the stage end acting once however it is reached, the player's death in both modes,
// and leaving for the menu.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "Script/Combat/EnemyE.h"
#include "Script/Data/SystemSaveMain.h"
#include "Script/Hud/BloodShow.h"
#include "Script/Play/MainPlay.h"
#include "tests/Script/CombatFixture.h"

namespace {

class EnemyPhaseTest : public CombatFixture {
 protected:
  void Open(const std::string& scene = "Infinite5") {
    OpenPlay(scene, Strong);
    ASSERT_TRUE(ReachFirstStage());
    ClearEnemies();
    play()->oneStartReadyKey = false;  // as after the player's first touch
    touch()->touch_Key = false;        // as after a move
  }
  // One enemy phase from its start, up to the moment the board would be handed back.
  void Phase() {
    play()->PoisonGo();
    Step(0.25);
  }
  std::string SaveFileText() {
    std::ifstream in(SystemSaveMain::SavePath(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  static constexpr EnemySetup Idle{.blood = 1000, .waitRound = 90, .waitRoundNow = 90};
};

TEST_F(EnemyPhaseTest, PlayerPoisonTicks) {
  Open();
  struct Case {
    const char* name;
    int32_t poison, poisonTime, blood;
    int32_t bloodAfter, poisonAfter, timeAfter;
    bool shown;
  };
  const Case cases[] = {
      {"a tick", 2, 3, 10, 8, 2, 2, true},
      {"the last counted tick", 2, 1, 10, 8, 2, 0, true},
      {"run out: shown, no damage, cleared", 5, 0, 10, 10, 0, 0, true},
      {"no poison: nothing", 0, 4, 10, 10, 0, 4, false},
      {"a killing tick stops at 0", 4, 2, 3, 0, 4, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    play()->poison = c.poison;
    play()->poisonTime = c.poisonTime;
    play()->bloodNow = c.blood;
    const int fx = CountRoots("FX_BloodPoison");
    play()->Methysis();
    EXPECT_EQ(play()->bloodNow, c.bloodAfter);
    EXPECT_EQ(play()->poison, c.poisonAfter);
    EXPECT_EQ(play()->poisonTime, c.timeAfter);
    EXPECT_EQ(CountRoots("FX_BloodPoison"), fx + (c.shown ? 1 : 0));
    // The bar agrees with what is left: its poison mark and picture go with the poison.
    BloodShow* bar = play()->bloodShow.get();
    std::string shown = std::to_string(c.bloodAfter) + "/" + std::to_string(play()->bloodMax);
    if (c.poisonAfter > 0) shown += "(-" + std::to_string(c.poisonAfter) + ")";
    if (c.poison != 0 || c.poisonAfter != 0) {
      EXPECT_EQ(bar->BloodTex->text, shown);
      EXPECT_EQ(bar->bloodColorOBJ->material()->mainTexture(), bar->T2D.at(c.poisonAfter > 0));
    }
    Frames(1);
    std::string tickText = "-";
    tickText += std::to_string(c.poison);
    if (c.shown) {
      EXPECT_TRUE(HasFloatText(tickText));
    }
  }
}

TEST_F(EnemyPhaseTest, PoisoningStrikeDealsItsPowerForAsManyPhasesAsItsTicks) {
  Open();
  PlaceEnemy(0,
             {.blood = 1000, .pow = 3, .waitRound = 90, .waitRoundNow = 0, .attackPoisonTime = 2});
  play()->bloodNow = 40;
  Phase();  // strikes: poison 3 for 2 ticks, the first at once
  EXPECT_EQ(play()->bloodNow, 37);
  Phase();
  EXPECT_EQ(play()->bloodNow, 34);
  EXPECT_EQ(play()->poisonTime, 0);
  Phase();  // run out
  EXPECT_EQ(play()->bloodNow, 34);
  EXPECT_EQ(play()->poison, 0);
  Phase();
  EXPECT_EQ(play()->bloodNow, 34);
}

TEST_F(EnemyPhaseTest, TheTickComesFirstAndTheStrike0Point1SecondsLater) {
  Open();
  PlaceEnemy(2, {.blood = 1000, .pow = 5, .waitRound = 90, .waitRoundNow = 0});
  play()->bloodNow = 40;
  play()->poison = 1;
  play()->poisonTime = 3;
  play()->PoisonGo();
  EXPECT_EQ(play()->bloodNow, 39);
  Step(0.05);
  EXPECT_EQ(play()->bloodNow, 39);
  Step(0.1);
  EXPECT_EQ(play()->bloodNow, 34);
  EXPECT_FALSE(gateOpen());
  Step(0.1);
  EXPECT_TRUE(gateOpen()) << "the board comes back 0.1 s after the strikes";
}

TEST_F(EnemyPhaseTest, EnemyCountdownsAndPoisonInOnePhase) {
  Open();
  EnemyE* poisoned = PlaceEnemy(0, {.blood = 10, .waitRound = 4, .waitRoundNow = 2});
  EnemyE* fading = PlaceEnemy(1, {.blood = 10, .waitRound = 4, .waitRoundNow = 2});
  poisoned->Poison = 3;
  poisoned->PoisonTime = 2;
  fading->Poison = 7;
  fading->PoisonTime = 0;  // no ticks left: cleared without a tick
  Phase();
  EXPECT_FLOAT_EQ(poisoned->bloodNow, 7);
  EXPECT_EQ(poisoned->PoisonTime, 1);
  EXPECT_FLOAT_EQ(fading->bloodNow, 10);
  EXPECT_EQ(fading->Poison, 0);
  EXPECT_EQ(fading->PoisonTime, 0);
  EXPECT_EQ(poisoned->waitRoundNow, 1);
  EXPECT_EQ(fading->waitRoundNow, 1);
}

// However the last enemy falls, the stage ends once and no "touchOn" gives the board back: the
// next stage's position set does.
TEST_F(EnemyPhaseTest, LastEnemyFallingEndsTheStageOnceWithoutReopeningTheBoard) {
  struct Case {
    const char* name;
    bool heroFiveCharged;  // a volley "Attack" is still on its way at the stage end
    bool byPoison;         // the enemy dies of poison in the enemy phase instead
  };
  const Case cases[] = {{"hero 1's strike, hero 5 waiting to throw", true, false},
                        {"hero 1's strike, enemy phase already on its way", false, false},
                        {"poison in the enemy phase", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open();
    EnemyE* last = PlaceEnemy(3, {.blood = 5, .waitRoundNow = 0});
    play()->playerSkill[2] = 2;
    const int32_t level = play()->Level;
    const int32_t blood = play()->bloodNow;
    if (c.byPoison) {
      last->Poison = 9;
      last->PoisonTime = 2;
      play()->playerAttackID = 5;
      play()->PoisonGo();
    } else {
      play()->playerPower = {1, 0, 0, 0, c.heroFiveCharged ? 1.0f : 0.0f};
      play()->playerSkill[4] = 3;
      play()->playerAttackID = 0;
      play()->Attack();
    }
    ASSERT_EQ(Enemy(3), nullptr);
    // From the kill until the next stage's position set stands, the board stays closed.
    int overs = 0;
    int32_t seenLevel = level;
    bool setGone = false, setPlaced = false;
    for (int f = 0; f < 12 * 60 && !setPlaced; ++f) {
      Frames(1);
      if (play()->Level != seenLevel) {
        ++overs;
        seenLevel = play()->Level;
      }
      const bool standing = spawner()->enemyPosOBJ.get() != nullptr;
      setGone = setGone || !standing;
      setPlaced = setGone && standing;
      if (!setPlaced) {
        ASSERT_FALSE(gateOpen()) << "at " << engine().time().timeExact();
      }
    }
    EXPECT_EQ(overs, 1);
    EXPECT_EQ(play()->Level, level + 1);
    EXPECT_TRUE(setPlaced);
    EXPECT_TRUE(gateOpen()) << "placing the next set opens the board";
    EXPECT_EQ(play()->bloodNow, blood) << "the dead enemy never struck";
    EXPECT_EQ(play()->playerAttackID, -1);
    // Hero 3's count falls by one per enemy phase that ran (the stale one in the second case).
    EXPECT_EQ(play()->playerSkill[2], c.heroFiveCharged ? 2 : 1);
    Step(3);
    EXPECT_EQ(play()->Level, level + 1);
    TearDown();
    SetUp();
  }
}

TEST_F(EnemyPhaseTest, EndlessDeathPaysTheKillsOnceAndKeepsTheRecord) {
  struct Case {
    int32_t level, kills, record;
    int32_t recordAfter;
  };
  const Case cases[] = {{12, 30, 9, 12}, {5, 3, 9, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    Open();
    SystemSaveMain::mySave->coin = 100;
    SystemSaveMain::mySave->InfiniteMaxLevel = c.record;
    play()->Level = c.level;
    play()->Kill = c.kills;
    play()->bloodNow = 4;
    // Two strikes land in one step, each enough to kill.
    PlaceEnemy(0, {.blood = 1000, .pow = 9, .waitRound = 90, .waitRoundNow = 0});
    PlaceEnemy(1, {.blood = 1000, .pow = 9, .waitRound = 90, .waitRoundNow = 0});
    ASSERT_FALSE(ui()->win_ENDOBJ->activeSelf());
    Phase();
    EXPECT_EQ(play()->bloodNow, 0);
    EXPECT_EQ(SystemSaveMain::mySave->coin, 100u + static_cast<uint64_t>(c.kills));
    EXPECT_EQ(SystemSaveMain::mySave->InfiniteMaxLevel, c.recordAfter);
    const std::string file = SaveFileText();
    EXPECT_NE(file.find("\"coin\": " + std::to_string(100 + c.kills)), std::string::npos);
    EXPECT_NE(file.find("\"InfiniteMaxLevel\": " + std::to_string(c.recordAfter)),
              std::string::npos);
    // The end panel waits while the bar, at 0, shakes; the board never comes back.
    EXPECT_FALSE(ui()->win_ENDOBJ->activeSelf());
    Step(0.9);  // one second after the blow
    EXPECT_TRUE(ui()->win_ENDOBJ->activeSelf());
    EXPECT_FALSE(gateOpen());
    Enemy(0)->waitRoundNow = Enemy(1)->waitRoundNow = 0;
    Phase();  // more strikes on the fallen player pay nothing again
    EXPECT_EQ(SystemSaveMain::mySave->coin, 100u + static_cast<uint64_t>(c.kills));
    play()->poison = 2;
    play()->poisonTime = 2;
    Phase();  // nor do poison ticks
    EXPECT_EQ(SystemSaveMain::mySave->coin, 100u + static_cast<uint64_t>(c.kills));
    play()->GoMenuAndSave();  // leaving with the top bar: the kills are paid already
    EXPECT_EQ(SystemSaveMain::mySave->coin, 100u + static_cast<uint64_t>(c.kills));
    TearDown();
    SetUp();
  }
}

TEST_F(EnemyPhaseTest, StoryDeathShowsTheDefeatAfterTwoSecondsAndSavesNothing) {
  OpenPlay("Play", [](SaveData& s) {
    Strong(s);
    s.goChapter = 4;
    s.goLevel = s.nowLevel = 4;
  });
  ASSERT_TRUE(ReachFirstStage());
  ClearEnemies();
  play()->oneStartReadyKey = false;
  const std::string before = SaveFileText();
  const uint64_t coin = SystemSaveMain::mySave->coin;
  play()->Kill = 7;
  play()->bloodNow = 1;
  PlaceEnemy(0, {.blood = 1000, .pow = 3, .waitRound = 90, .waitRoundNow = 0});
  Phase();
  EXPECT_EQ(play()->bloodNow, 0);
  for (int i = 0; i < 5; ++i)
    if (play()->UseKey[static_cast<size_t>(i)]) {
      EXPECT_EQ(HeroPicture(i), HeroPictureOf(i, 1));
    }
  Step(1.6);
  EXPECT_FALSE(ui()->win_LOSEOBJ->activeSelf());
  Step(0.3);
  EXPECT_TRUE(ui()->win_LOSEOBJ->activeSelf());
  EXPECT_EQ(SystemSaveMain::mySave->coin, coin);
  EXPECT_EQ(SaveFileText(), before);
}

TEST_F(EnemyPhaseTest, GoMenuAndSavePaysTheKillsThenLoadsTheMenu) {
  Open();
  SystemSaveMain::mySave->coin = 10;
  play()->Kill = 4;
  play()->GoMenuAndSave();
  EXPECT_EQ(SystemSaveMain::mySave->coin, 14u);
  EXPECT_NE(SaveFileText().find("\"coin\": 14"), std::string::npos);
  EXPECT_EQ(engine().scenes().current(), "Infinite5");
  Step(0.2);
  EXPECT_EQ(engine().scenes().current(), "Menu");
}

TEST_F(EnemyPhaseTest, GoMenuSavesNothing) {
  Open();
  const std::string before = SaveFileText();
  SystemSaveMain::mySave->coin = 10;
  play()->Kill = 4;
  play()->GoMenu();
  Frames(2);
  EXPECT_EQ(engine().scenes().current(), "Menu");
  EXPECT_EQ(SaveFileText(), before);
  EXPECT_EQ(SystemSaveMain::mySave->coin, 0u) << "the menu reads the file, without the kills";
}

// Three random heroes: each stage end draws a new party and takes the leavers' tiles away.
TEST_F(EnemyPhaseTest, EndlessThreeHeroStageEndRedrawsThePartyAndItsTiles) {
  Open("Infinite3");
  PlaceEnemy(0, {.blood = 1});
  play()->Kill = 4;
  Enemy(0)->Injured(5);
  Step(1.15);  // enemyalldie 0.1 s, then EnemyOver 1 s later
  ASSERT_EQ(play()->Level, 1);
  int party = 0;
  for (bool k : play()->UseKey) party += k ? 1 : 0;
  EXPECT_EQ(party, 3);
  for (const auto& column : play()->TileDATA)
    for (int32_t v : column) {
      if (v == 0 || v == 6) continue;
      EXPECT_NE(v, -1) << "blank tiles leave with the old party";
      if (v < 1) continue;
      EXPECT_TRUE(play()->UseKey[static_cast<size_t>(v % 10 - 1)]) << v;
    }
  EXPECT_EQ(ui()->levelTxt->text, "击杀-5");
  Step(4.1);  // the refill comes moveTime + UpTime after the stage end
  ASSERT_TRUE(WaitQuiet());
  EXPECT_EQ(Tiles().size(), 25u);
  EXPECT_EQ(GridInvariant(), "");
}

}  // namespace
