// The end of a play: once the player has fallen nothing more is played (no move, no stage end,
// no reward or unlock), the killing blow is seen on the bar before the panel comes, and the
// panel owns the screen: the top bar's quit takes no press under it, nor after a victory.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "Engine/Button.h"
#include "Engine/RectTransform.h"
#include "Engine/UISystem.h"
#include "Script/Combat/EnemyE.h"
#include "Script/Data/SystemSaveMain.h"
#include "Script/Hud/BloodShow.h"
#include "Script/Hud/MainUI.h"
#include "Script/Play/MainPlay.h"
#include "Script/Tween/MiniItween.h"
#include "tests/Script/CombatFixture.h"

namespace {

constexpr const char* kQuit = "HUD/Canvas/TopBar/Quit";

class PlayEndTest : public CombatFixture {
 protected:
  std::string SaveFileText() {
    std::ifstream in(SystemSaveMain::SavePath(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  // A move that lines up no run, by a real drag; false if the board has none.
  bool DragWithoutARun() {
    const std::array<bool, 5> all{true, true, true, true, true};
    for (int horizontal = 1; horizontal >= 0; --horizontal)
      for (int line = 0; line < 5; ++line)
        for (int shift = 1; shift <= 4; ++shift) {
          if (movebot::Score(movebot::Shifted(play()->TileDATA, horizontal, line, shift), all) != 0)
            continue;
          const float l = static_cast<float>(line), k = static_cast<float>(shift);
          if (horizontal)
            Drag({0, l}, {k, l});
          else
            Drag({l, 0}, {l, k});
          return true;
        }
    return false;
  }

  // Plays moves without runs until the enemies fell the player; the frame of the death.
  bool PlayUntilDeath() {
    for (int turn = 0; turn < 40; ++turn) {
      if (!WaitGate(60)) return false;
      if (!DragWithoutARun()) BotMove(turn);
      for (int f = 0; f < 60 * 20 && !gateOpen(); ++f) {
        Frames(1);
        if (play()->bloodNow == 0) return true;
      }
    }
    return false;
  }

  // Presses the quit button where it stands on screen, through the pointer.
  void PressQuit() {
    vt::Node* quit = engine().world().Find(kQuit);
    ASSERT_NE(quit, nullptr);
    const vt::Rect r = vt::UIRectOf(*quit);
    const vt::Vector2 centre{r.x + r.width / 2, r.y + r.height / 2};
    Down(centre);
    Up(centre);
  }
  bool QuitTakesPresses() {
    vt::Button* quit = engine().ui().FindButton(kQuit);
    return quit && quit->interactable;
  }

  // After the death: the board never opens again, whatever the pointer does, and no stage end
  // follows even when the last enemy falls afterwards.
  void ExpectNothingMoreIsPlayed() {
    EXPECT_TRUE(play()->playOver());
    EXPECT_FALSE(QuitTakesPresses()) << "the top bar's quit is off once the player has fallen";
    for (int i = 0; i < 3; ++i) {
      Drag({0, static_cast<float>(i)}, {2, static_cast<float>(i)});
      EXPECT_EQ(touch()->heldTile(), nullptr);
      EXPECT_FALSE(WaitGate(6)) << "the board opened after the death";
    }
    const int32_t level = play()->Level;
    for (int i = 0; i < 7; ++i)
      if (EnemyE* e = Enemy(i)) e->Injured(1e6f);  // the last enemies fall after all
    Step(3);
    EXPECT_EQ(play()->Level, level) << "no stage end after the death";
    EXPECT_FALSE(ui()->win_WINOBJ->activeSelf());
    EXPECT_FALSE(gateOpen());
  }
};

// The story defeat: a one-hit-point player in the first chapter, moves with no run until an
// enemy strikes.
TEST_F(PlayEndTest, StoryDefeatEndsThePlayAndPaysNothing) {
  Reseed(3);
  OpenPlay("Play", [](SaveData& s) {
    s.blood = 1;
    s.goVolume = s.goChapter = 0;
    s.goLevel = s.nowLevel = 0;
  });
  ASSERT_TRUE(ReachFirstStage());
  const std::string file = SaveFileText();
  const uint64_t coin = SystemSaveMain::mySave->coin;
  ASSERT_TRUE(PlayUntilDeath());
  // The blow is seen: the bar at 0, shaking, the panel not yet there.
  EXPECT_EQ(play()->bloodShow->BloodTex->text, "0/1");
  EXPECT_FALSE(play()->bloodShow->node().GetComponents<MiniItween>().empty());
  EXPECT_FALSE(ui()->win_LOSEOBJ->activeSelf());
  ExpectNothingMoreIsPlayed();
  EXPECT_TRUE(ui()->win_LOSEOBJ->activeSelf());
  vt::Button* back = engine().ui().FindButton("HUD/Canvas/LosePanel/Box/Back");
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(back->interactable) << "the panel's own button works";
  PressQuit();
  Step(0.5);
  EXPECT_EQ(engine().scenes().current(), "Play") << "quit under the panel took the press";
  EXPECT_EQ(SystemSaveMain::mySave->coin, coin);
  EXPECT_EQ(SystemSaveMain::mySave->goLevel, 0);
  EXPECT_EQ(SaveFileText(), file) << "a story defeat saves nothing";
}

// The endless death: the kills are paid and saved once, at the blow; the end panel comes a
// second later; nothing more is played.
TEST_F(PlayEndTest, EndlessDeathEndsTheRunAndPaysTheKillsOnce) {
  Reseed(5);
  OpenPlay("Infinite5", [](SaveData& s) { s.blood = 1; });
  ASSERT_TRUE(ReachFirstStage());
  play()->Kill = 6;  // as if six enemies had fallen before
  ASSERT_TRUE(PlayUntilDeath());
  const uint64_t paid = SystemSaveMain::mySave->coin;
  EXPECT_EQ(paid, 6u);
  EXPECT_EQ(play()->bloodShow->BloodTex->text, "0/1");
  EXPECT_FALSE(ui()->win_ENDOBJ->activeSelf()) << "the panel waits for the blow to be seen";
  Step(0.5);
  EXPECT_FALSE(ui()->win_ENDOBJ->activeSelf());
  Step(0.6);
  EXPECT_TRUE(ui()->win_ENDOBJ->activeSelf());
  ExpectNothingMoreIsPlayed();
  PressQuit();
  Step(0.5);
  EXPECT_EQ(engine().scenes().current(), "Infinite5");
  play()->GoMenuAndSave();  // even called directly, the kills are not paid twice
  EXPECT_EQ(SystemSaveMain::mySave->coin, paid);
}

// The blow that fells the player and the poison that fells the last enemy come in one enemy
// phase: the player fell first, so the chapter is not won.
TEST_F(PlayEndTest, ThePlayerFallingFirstWinsNothingInTheSamePhase) {
  OpenPlay("Play", [](SaveData& s) {
    Strong(s);
    s.goVolume = 0;
    s.goChapter = s.goLevel = s.nowLevel = 3;  // a chapter of one stage
    s.coin = 50;
  });
  ASSERT_TRUE(ReachFirstStage());
  ClearEnemies();
  play()->oneStartReadyKey = false;  // as after the player's first touch
  touch()->touch_Key = false;        // as after a move
  EnemyE* e = PlaceEnemy(0, {.blood = 1, .waitRound = 90, .waitRoundNow = 90});
  e->Poison = 5;
  e->PoisonTime = 2;
  play()->bloodNow = 2;
  play()->poison = 3;
  play()->poisonTime = 2;
  play()->PoisonGo();  // the player's tick first, then the enemy's
  Step(4);
  EXPECT_EQ(play()->bloodNow, 0);
  EXPECT_EQ(play()->Kill, 1) << "the enemy did fall";
  EXPECT_EQ(play()->Level, 0);
  EXPECT_FALSE(ui()->win_WINOBJ->activeSelf());
  EXPECT_TRUE(ui()->win_LOSEOBJ->activeSelf());
  EXPECT_EQ(SystemSaveMain::mySave->goLevel, 3);
  EXPECT_EQ(SystemSaveMain::mySave->coin, 50u);
}

// After a victory the reward is paid; the top bar's quit takes no press and adds no kills on
// top of it.
TEST_F(PlayEndTest, AfterAVictoryQuitAddsNothing) {
  OpenPlay("Play", [](SaveData& s) {
    Strong(s);
    s.goVolume = 0;
    s.goChapter = s.goLevel = s.nowLevel = 3;  // one stage, pays 2
    s.coin = 50;
  });
  ASSERT_TRUE(ReachFirstStage());
  EXPECT_TRUE(QuitTakesPresses()) << "while the play goes on the quit works";
  BotMove(0);  // the player's touch; then the stage's enemies fall
  for (int i = 0; i < 7; ++i)
    if (EnemyE* e = Enemy(i)) e->Injured(1e6f);
  Step(2.5);
  ASSERT_TRUE(ui()->win_WINOBJ->activeSelf());
  ASSERT_GT(play()->Kill, 0);
  EXPECT_EQ(SystemSaveMain::mySave->coin, 52u);
  EXPECT_FALSE(QuitTakesPresses());
  EXPECT_FALSE(gateOpen());
  PressQuit();
  Step(0.5);
  EXPECT_EQ(engine().scenes().current(), "Play");
  play()->GoMenuAndSave();
  EXPECT_EQ(SystemSaveMain::mySave->coin, 52u) << "no kills on top of the reward";
}

}  // namespace
