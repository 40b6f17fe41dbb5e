// A soak of hostile but valid pointer input on the real play scenes: presses, drags and
// releases anywhere and at any moment (during the board's turn, the attack, a stage change, under
// the end panels), second presses with no release between, releases with no press, real moves
// now and then so that the play goes on (turns, stage ends, deaths, victories), presses on the
// top bar's quit, and scene changes in the middle of a turn. Every frame the board's invariant
// must hold once the board is quiet, the input must never be open under an end panel or after
// the play has ended, and the player's bar must agree with the state; and the board must never
// get stuck: while the player lives and no panel shows, the input opens again.
//
// The storm's own choices come from a generator of its own, seeded per case, so every run of a
// case is the same run.

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "Engine/Random.h"
#include "Engine/RectTransform.h"
#include "Engine/SceneManager.h"
#include "Script/Board/MainTouch.h"
#include "Script/Data/SystemSaveMain.h"
#include "Script/Hud/BloodShow.h"
#include "Script/Hud/MainUI.h"
#include "Script/Play/MainPlay.h"
#include "tests/Script/CombatFixture.h"

namespace {

const char* const kPlayScenes[] = {"Play", "Infinite3", "Infinite5"};

struct StormCase {
  const char* name;
  const char* scene;
  uint32_t seed;
  bool strong;     // heroes that carry the play through stage changes and victories; else a
                   // player of one hit point, who falls soon
  double seconds;  // game time the storm lasts
};

void PrintTo(const StormCase& c, std::ostream* os) {
  *os << c.name;
}

class PointerStorm : public CombatFixture, public ::testing::WithParamInterface<StormCase> {
 protected:
  // The board's screen point of a cell, fractional and beyond the edges allowed, at the depth
  // of the tiles or of the drag plane while a tile is held.
  vt::Vector2 SomewhereOnTheBoard() {
    const CellPoint c{storm_.Range(-0.8f, 4.8f), storm_.Range(-0.8f, 4.8f)};
    return Screen(c, storm_.Range(0, 2) == 0 ? 0.0f : kHoldDepth);
  }
  vt::Vector2 Anywhere() {
    return {storm_.Range(0.0f, static_cast<float>(platform().screenWidth())),
            storm_.Range(0.0f, static_cast<float>(platform().screenHeight()))};
  }
  vt::Vector2 OnTheQuitButton() {
    vt::Node* quit = engine().world().Find("HUD/Canvas/TopBar/Quit");
    if (!quit) return Anywhere();
    const vt::Rect r = vt::UIRectOf(*quit);
    return {r.x + r.width / 2, r.y + r.height / 2};
  }
  vt::Vector2 Target() {
    const int where = storm_.Range(0, 100);
    if (where < 70) return SomewhereOnTheBoard();
    if (where < 99) return Anywhere();
    return OnTheQuitButton();
  }
  // One raw event, effective on the next frame.
  void Queue(vt::PointerEvent::Kind kind, vt::Vector2 at) { platform().InjectPointer({kind, at}); }

  bool PanelShown() const { return play() && play()->mainUI && play()->mainUI->PanelShown(); }

  // What must hold on every frame.
  void Check(const char* when) {
    MainPlay* p = play();
    if (!p || !touch()) return;
    SCOPED_TRACE(when);
    const double t = engine().time().timeExact();
    if (touch()->touch_Key) {
      ASSERT_FALSE(PanelShown()) << "the board is open under an end panel at " << t;
      ASSERT_FALSE(p->playOver()) << "the board is open after the play ended at " << t;
      ASSERT_EQ(p->GridProblems(), "") << "the board is open on a broken grid at " << t;
      if (!wasOpen_) ++openings_;
      lastOpen_ = t;
    }
    wasOpen_ = touch()->touch_Key;
    if (p->Level > level_) ++stageEnds_;
    level_ = p->Level;
    // Once the board is quiet its invariant holds (the tiles of a won chapter are tiles no more).
    if (!p->boardBusy() && !AnyTileMoving() && !p->TileG.empty()) {
      ASSERT_EQ(p->GridProblems(), "") << "at " << t;
    }
    // The player's bar says what the state says (from the opening's first drawing of it on).
    const std::vector<std::string> links = p->linksPending();
    const bool opening = std::find(links.begin(), links.end(), "ReadeStart") != links.end();
    if (BloodShow* bar = p->bloodShow.get(); !opening && bar && bar->BloodTex) {
      std::string shown = std::to_string(p->bloodNow) + "/" + std::to_string(p->bloodMax);
      if (p->poison >= 1) shown += "(-" + std::to_string(p->poison) + ")";
      ASSERT_EQ(bar->BloodTex->text, shown) << "at " << t;
    }
    // Never stuck: while the play goes on, the board opens again within a stage change and the
    // longest turn.
    if (p->playOver()) {
      lastOpen_ = t;
    } else {
      ASSERT_LT(t - lastOpen_, 60) << "the board has not opened for a minute";
    }
  }

  void StepChecked(int frames, const char* when) {
    for (int i = 0; i < frames; ++i) {
      Frames(1);
      if (engine().scenes().current() != scene_) {  // a scene change (the quit, or ours)
        scene_ = engine().scenes().current();
        lastOpen_ = engine().time().timeExact();
        wasOpen_ = false;
        level_ = 0;
        ++sceneChanges_;
      }
      Check(when);
      if (HasFatalFailure()) return;
    }
  }

  void LoadSomePlay() {
    engine().scenes().LoadScene(kPlayScenes[storm_.Range(0, 3)]);
    StepChecked(1, "scene change");
  }

  vt::Random storm_;
  std::string scene_;
  double lastOpen_ = 0;
  long openings_ = 0;  // the board opened (after the opening, each turn and each stage change)
  bool wasOpen_ = false;
  int32_t level_ = 0;
  int stageEnds_ = 0;
  int sceneChanges_ = 0;
};

TEST_P(PointerStorm, KeepsTheBoardWholeOpenOnlyWhenItMayBeAndNeverStuck) {
  const StormCase c = GetParam();
  Reseed(c.seed);
  storm_.Seed(c.seed * 7919u + 1);
  OpenPlay(c.scene, [&](SaveData& s) {
    if (c.strong)
      Strong(s);
    else
      s.blood = 1;
  });
  SystemSaveMain::SaveGameDate();  // so that the scenes loaded later read it too
  scene_ = engine().scenes().current();
  int moves = 0, deaths = 0, ends = 0, turn = 0;
  bool wasOver = false;

  while (engine().time().timeExact() < c.seconds) {
    if (!play()) {  // the menu, after a press on the quit
      StepChecked(storm_.Range(1, 30), "menu");
      LoadSomePlay();
      ASSERT_FALSE(HasFatalFailure());
      continue;
    }
    const bool over = play()->playOver();
    if (over && !wasOver) {
      ++ends;
      deaths += play()->bloodNow == 0;
    }
    wasOver = over;
    if (over && PanelShown() && storm_.Range(0, 8) == 0) {
      LoadSomePlay();  // the panel's own button would go to the menu; start another play
      ASSERT_FALSE(HasFatalFailure());
      continue;
    }

    const int action = storm_.Range(0, 100);
    const char* what = "idle";
    if (action < 25) {
      Queue(vt::PointerEvent::Kind::Down, Target());
      what = "down";
    } else if (action < 50) {
      const int n = storm_.Range(1, 6);
      for (int k = 0; k < n; ++k) Queue(vt::PointerEvent::Kind::Move, Target());
      what = "moves";
    } else if (action < 68) {
      Queue(vt::PointerEvent::Kind::Up, Target());
      what = "up";
    } else if (action < 74) {
      // A second press with no release, then both fingers wander off and let go.
      Queue(vt::PointerEvent::Kind::Down, SomewhereOnTheBoard());
      Queue(vt::PointerEvent::Kind::Move, SomewhereOnTheBoard());
      Queue(vt::PointerEvent::Kind::Down, Target());
      Queue(vt::PointerEvent::Kind::Move, Target());
      Queue(vt::PointerEvent::Kind::Up, Anywhere());
      what = "second press";
    } else if (action < 92) {
      // A real move when the board takes one, so that the play goes on; else time passes.
      if (touch() && touch()->touch_Key && !engine().input().pointerHeld()) {
        BotMove(turn++);
        ++moves;
        what = "move";
        Check(what);
        ASSERT_FALSE(HasFatalFailure());
      } else {
        StepChecked(storm_.Range(10, 60), "before a move");
        ASSERT_FALSE(HasFatalFailure());
        continue;
      }
    } else if (action < 99 || storm_.Range(0, 2) == 0) {
      Queue(vt::PointerEvent::Kind::Up, Anywhere());  // let go, and let the turn run
      StepChecked(storm_.Range(30, 240), "waiting");
      ASSERT_FALSE(HasFatalFailure());
      continue;
    } else {
      LoadSomePlay();  // leave in the middle of whatever is going on
      ASSERT_FALSE(HasFatalFailure());
      continue;
    }
    StepChecked(storm_.Range(1, 12), what);
    ASSERT_FALSE(HasFatalFailure());
  }

  // The storm is over: with the pointer up the board opens again, unless the play has ended.
  Queue(vt::PointerEvent::Kind::Up, Anywhere());
  for (int i = 0; i < 60 * 60 && play() && !touch()->touch_Key && !play()->playOver(); ++i)
    StepChecked(1, "after the storm");
  ASSERT_NE(play(), nullptr);
  EXPECT_TRUE(touch()->touch_Key || play()->playOver());
  if (touch()->touch_Key) {
    EXPECT_EQ(GridInvariant(), "");
  }
  // The storm did what it is for: real turns, openings of the board, scene changes mid-play.
  EXPECT_GT(moves, 10);
  EXPECT_GT(openings_, moves);  // the storm's own presses made moves too
  RecordProperty("moves", moves);
  RecordProperty("openings", static_cast<int>(openings_));
  RecordProperty("stageEnds", stageEnds_);
  RecordProperty("ends", ends);
  RecordProperty("deaths", deaths);
  RecordProperty("sceneChanges", sceneChanges_);
}

INSTANTIATE_TEST_SUITE_P(
    Soak, PointerStorm,
    ::testing::Values(StormCase{"StoryFragile", "Play", 11, false, 1000},
                      StormCase{"StoryStrong", "Play", 12, true, 1000},
                      StormCase{"ThreeHeroesStrong", "Infinite3", 13, true, 1000},
                      StormCase{"ThreeHeroesFragile", "Infinite3", 15, false, 1000},
                      StormCase{"FiveHeroesFragile", "Infinite5", 14, false, 1000}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
