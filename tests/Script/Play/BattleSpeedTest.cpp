// How fast a turn runs: with fast battle off the clock never runs fast, finger or not, so every
// timing is the game's own; with it on a single-run turn gives the board back within 3 s of real
// time, a finger held off the board runs the turn at three times, and the board waiting for a
// move runs at normal speed from the very frame it takes moves. The exit's confirm panel pauses
// the play.

#include <gtest/gtest.h>

#include <string>

#include "Engine/Button.h"
#include "Engine/RectTransform.h"
#include "Engine/UISystem.h"
#include "Script/Data/SystemSettings.h"
#include "Script/Play/BattleSpeed.h"
#include "tests/Script/CombatFixture.h"

namespace {

// A board with no run; the column x = 2 shifted up by one lines up the bottom row's three 1s,
// and nothing else.
const BoardRows kOneRun = {{
    {2, 3, 1, 5, 2},
    {3, 4, 5, 2, 3},
    {4, 5, 2, 3, 4},
    {5, 2, 3, 4, 5},
    {1, 1, 4, 2, 3},
}};

class BattleSpeedTest : public CombatFixture {
 protected:
  // A play at its first move: one enemy that neither falls nor strikes within the turn, and the
  // board above.
  void Open(bool fast) {
    SystemSettings::Get().fastBattle = fast;
    OpenPlay("Infinite5", Strong);
    ASSERT_TRUE(ReachFirstStage());
    ClearEnemies();
    PlaceEnemy(0, {.blood = 1e6f, .waitRound = 9, .waitRoundNow = 9});
    SetBoard(kOneRun);
    ASSERT_TRUE(WaitGate(5));
  }

  struct Turn {
    double real = 0;         // real seconds from the release to the board taking moves again
    double game = 0;         // the same on the game's clock
    float topScale = 0;      // the highest time scale seen on the way
    int passes = 0;          // clearing passes (the live tiles fell in number)
    bool waitingAt1 = true;  // the frame after the board opened ran at normal speed
  };
  // Makes the one-run move and steps frame by frame until the board takes moves again. `hold`
  // (screen pixels) holds a finger there from the release on.
  Turn PlayTurn(const vt::Vector2* hold = nullptr) {
    Turn t;
    Drag({2, 0}, {2, 1});  // its last frame is the release
    EXPECT_FALSE(gateOpen()) << "the move was made";
    const double real0 = engine().time().realtimeExact() - 1.0 / 60;
    const double game0 = engine().time().timeExact() - engine().time().deltaTime();
    if (hold) platform().InjectPointer({vt::PointerEvent::Kind::Down, *hold});
    size_t tiles = Tiles().size();
    for (int f = 0; f < 60 * 30 && !gateOpen(); ++f) {
      Frames(1);
      t.topScale = std::max(t.topScale, engine().time().timeScale());
      if (Tiles().size() < tiles) ++t.passes;
      tiles = Tiles().size();
    }
    t.real = engine().time().realtimeExact() - real0;
    t.game = engine().time().timeExact() - game0;
    EXPECT_TRUE(gateOpen()) << "the board takes moves again";
    const double before = engine().time().timeExact();
    Frames(1);
    t.waitingAt1 = std::abs(engine().time().timeExact() - before - 1.0 / 60) < 1e-9;
    if (hold) platform().InjectPointer({vt::PointerEvent::Kind::Up, *hold});
    Frames(1);
    return t;
  }

  vt::Vector2 OffTheBoard() { return Screen({2, 7.5f}); }  // over the stage, on no button
};

TEST_F(BattleSpeedTest, OffTheClockNeverRunsFastFingerOrNot) {
  Open(false);
  const vt::Vector2 off = OffTheBoard();
  const Turn t = PlayTurn(&off);
  EXPECT_EQ(t.passes, 1);
  EXPECT_EQ(t.topScale, 1.0f);
  EXPECT_NEAR(t.game, t.real, 1e-6) << "the game's clock is the real one";
  // The game's own timings: clearing, compaction, refill, drop and scan, hero 1, the enemy phase.
  EXPECT_NEAR(t.real, 6.2167, 0.02);
}

TEST_F(BattleSpeedTest, FastBattleGivesASingleRunTurnBackWithinThreeSeconds) {
  Open(true);
  const Turn t = PlayTurn();
  EXPECT_EQ(t.passes, 1) << "a turn of one run";
  EXPECT_EQ(t.topScale, BattleSpeed::kFast);
  EXPECT_LT(t.real, 3.0);
  // The same turn on the game's clock; each link still waits for a whole frame, which is longer
  // at speed.
  EXPECT_NEAR(t.game, 6.2167, 0.3);
  EXPECT_TRUE(t.waitingAt1) << "the waiting board runs at normal speed";
  EXPECT_EQ(engine().time().timeScale(), 1.0f);
  // Waiting, whatever the finger does.
  const vt::Vector2 off = OffTheBoard();
  Down(off);
  Frames(30);
  EXPECT_EQ(engine().time().timeScale(), 1.0f);
  Up(off);
}

TEST_F(BattleSpeedTest, AFingerHeldOffTheBoardRunsTheTurnAtThreeTimes) {
  struct Case {
    const char* name;
    CellPoint at;
    float scale;
  };
  const Case cases[] = {
      {"off the board", {2, 7.5f}, BattleSpeed::kHeld},
      {"on the board", {2, 2}, BattleSpeed::kFast},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(true);
    const vt::Vector2 at = Screen(c.at);
    const Turn t = PlayTurn(&at);
    EXPECT_EQ(t.topScale, c.scale);
    EXPECT_NEAR(t.real, t.game / c.scale, 0.05);
    EXPECT_TRUE(t.waitingAt1);
  }
}

// The exit asks first and pauses: the clock stands (a running turn too), the board takes no move
// and the top bar's other button none; continuing goes on where it stood.
TEST_F(BattleSpeedTest, TheExitsConfirmPausesThePlay) {
  Open(true);
  MainUI* hud = ui();
  vt::Button* quit = engine().ui().FindButton("HUD/Canvas/TopBar/Quit");
  ASSERT_NE(quit, nullptr);
  Drag({2, 0}, {2, 1});
  Frames(20);  // the turn runs
  ASSERT_TRUE(quit->Click()) << quit->lastRefusal();
  Frames(1);
  EXPECT_TRUE(hud->Asking());
  EXPECT_EQ(engine().time().timeScale(), 0.0f);
  const double game = engine().time().timeExact();
  const auto links = play()->linksPending();
  Step(3);
  EXPECT_EQ(engine().time().timeExact(), game) << "nothing runs while it asks";
  EXPECT_EQ(play()->linksPending(), links);
  EXPECT_FALSE(quit->interactable) << "only the panel's own buttons take presses";
  EXPECT_EQ(engine().scenes().current(), "Infinite5");

  vt::Button* goOn = engine().ui().FindButton("HUD/Canvas/QuitPanel/Box/Continue");
  ASSERT_NE(goOn, nullptr);
  ASSERT_TRUE(goOn->Click()) << goOn->lastRefusal();
  EXPECT_FALSE(hud->Asking());
  EXPECT_TRUE(quit->interactable);
  ASSERT_TRUE(WaitGate(10)) << "the turn went on";
  EXPECT_EQ(engine().time().timeScale(), 1.0f);

  // Asked while the board waits: a press on a tile picks nothing up.
  ASSERT_TRUE(quit->Click());
  Frames(1);
  Down(Screen({1, 1}));
  EXPECT_EQ(touch()->heldTile(), nullptr) << "a paused board takes no move";
  Up(Screen({1, 1}));
  ASSERT_TRUE(goOn->Click());
  Frames(1);
  Down(Screen({1, 1}));
  EXPECT_NE(touch()->heldTile(), nullptr) << "the board takes moves again";
  Up(Screen({1, 1}));
}

// Leaving takes the kills home and saves, as the exit did, and the menu runs at normal speed.
TEST_F(BattleSpeedTest, LeavingPaysTheKillsAndGoesBackAtNormalSpeed) {
  Open(true);
  play()->Kill = 4;
  const uint64_t coin = SystemSaveMain::mySave->coin;
  Drag({2, 0}, {2, 1});
  Frames(10);
  ASSERT_TRUE(engine().ui().FindButton("HUD/Canvas/TopBar/Quit")->Click());
  Frames(1);
  ASSERT_TRUE(engine().ui().FindButton("HUD/Canvas/QuitPanel/Box/Leave")->Click());
  EXPECT_EQ(SystemSaveMain::mySave->coin, coin + 4);
  Step(0.5);
  EXPECT_EQ(engine().scenes().current(), "Menu");
  EXPECT_EQ(engine().time().timeScale(), 1.0f);
}

}  // namespace
