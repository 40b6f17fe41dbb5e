// What the board shows in answer to a move: the line of a move that makes no run shakes (and
// only then), new tiles stay masked below the board's top edge while they fall in, and the
// first play's hand and tile tips show once, remembered across a restart.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "Engine/DrawList.h"
#include "Engine/Material.h"
#include "Engine/MeshRenderer.h"
#include "Engine/Node.h"
#include "Script/Board/LineShake.h"
#include "Script/Board/MainTile.h"
#include "Script/Board/MainTouch.h"
#include "Script/Board/TutorialHand.h"
#include "Script/Data/SystemSettings.h"
#include "Script/Hud/TileTips.h"
#include "Script/Play/MainPlay.h"
#include "tests/Script/PlayFixture.h"

namespace {

// No two neighbours alike along rows or columns: cell (x, y) holds (x + 2y) mod 5 + 1, and any
// shift of one row or column still makes no run.
BoardRows Latin() {
  BoardRows rows{};
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) rows[4 - y][x] = (x + 2 * y) % 5 + 1;
  return rows;
}

// Latin, but the bottom row reads 1 1 3 4 1: shifting it one cell right makes 1 1 1 3 4.
BoardRows OneShiftFromARun() {
  BoardRows rows = Latin();
  rows[4] = {1, 1, 3, 4, 1};
  return rows;
}

class PlayAnswers : public PlayFixture {
 protected:
  // How many tiles shake now.
  int Shaking() {
    int n = 0;
    for (MainTile* t : Tiles()) n += t->node().GetComponent<LineShake>() != nullptr;
    return n;
  }
  void OpenBoard(const BoardRows& rows) {
    BoardOnly();
    OpenPlay("Infinite5");
    ASSERT_TRUE(WaitQuiet());
    SetBoard(rows);
    OpenGate();
    Frames(1);
    ASSERT_TRUE(touch()->touch_Key);
  }
};

struct ShakeCase {
  const char* name;
  BoardRows board;
  bool shakes;
};

class NoRunMark : public PlayAnswers, public ::testing::WithParamInterface<ShakeCase> {};

TEST_P(NoRunMark, OnlyAMoveWithoutARunShakesItsLine) {
  OpenBoard(GetParam().board);
  Drag({0, 0}, {1, 0});
  ASSERT_FALSE(touch()->touch_Key) << "the move was committed";
  EXPECT_EQ(Shaking(), GetParam().shakes ? 5 : 0);
  if (!GetParam().shakes) return;
  // The shake is over long before the enemy phase, and the line stands exactly in its cells.
  Step(0.6);
  EXPECT_EQ(Shaking(), 0);
  EXPECT_TRUE(play()->turnBusy());
  for (MainTile* t : Tiles()) {
    const vt::Vector3 cell = play()->origin() + vt::Vector3(static_cast<float>(t->TilePos.x),
                                                            static_cast<float>(t->TilePos.y), 0);
    EXPECT_EQ(t->node().position(), cell) << t->TilePos.x << "," << t->TilePos.y;
  }
}

INSTANTIATE_TEST_SUITE_P(Board, NoRunMark,
                         ::testing::Values(ShakeCase{"NoRun", Latin(), true},
                                           ShakeCase{"MakesARun", OneShiftFromARun(), false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayAnswers, NewTilesAreNeverDrawnAboveTheBoardsTopEdge) {
  OpenBoard(OneShiftFromARun());
  platform().SetKeepDrawList(true);
  Drag({0, 0}, {1, 0});
  const float edge = Screen({2, 4.5f + 0.1f}).y;  // the mask's top, with its small headroom
  int framesWithATileAbove = 0;
  for (int frame = 0; frame < 60 * 6 && (frame < 10 || play()->boardBusy()); ++frame) {
    Frames(1);
    const vt::DrawList& list = platform().lastDrawList();
    bool above = false;
    for (MainTile* t : Tiles()) {
      if (!t->TileStart_Key) continue;  // only the refill's tiles fall in from above
      const auto* renderer = t->node().GetComponent<vt::MeshRenderer>();
      ASSERT_NE(renderer, nullptr);
      const vt::Matrix4 model = t->node().localToWorld();
      bool drawn = false;
      for (const vt::DrawMesh& m : list.meshes) {
        if (m.material != renderer->sharedMaterial.get() || m.model != model) continue;
        drawn = true;
        ASSERT_TRUE(m.clipped) << "a falling tile drawn without the board's mask";
        EXPECT_LE(m.clipY + m.clipH, edge + 0.5f);
      }
      EXPECT_TRUE(drawn);
      if (t->node().localPosition().y + 0.45f > 4.5f) above = true;
    }
    framesWithATileAbove += above;
  }
  EXPECT_GT(framesWithATileAbove, 0) << "no new tile ever stood above the board: nothing checked";
}

// The first play's hand: chapter 1's first stage, a fresh player.
class FirstPlay : public PlayFixture {
 protected:
  TutorialHand* Hand() {
    auto all = engine().world().FindAll<TutorialHand>();
    return all.empty() ? nullptr : all.front();
  }
  bool WaitOpen(double timeout = 20) {
    for (long i = 0; i < static_cast<long>(timeout * 60); ++i) {
      if (touch() && touch()->touch_Key) return true;
      Frames(1);
    }
    return false;
  }
};

TEST_F(FirstPlay, TheHandShowsARunningDragUntilTheFirstMoveAndNeverAgain) {
  OpenPlay("Play");
  ASSERT_TRUE(WaitOpen());
  Frames(2);
  TutorialHand* hand = Hand();
  ASSERT_NE(hand, nullptr);
  ASSERT_TRUE(hand->showing());
  // What it shows is a drag that makes a run on this board.
  const BoardRules::Move move = hand->move();
  const BoardRules::Pass pass =
      BoardRules::FirstPass(BoardRules::Shifted(play()->TileDATA, move), play()->UseKey);
  EXPECT_GE(pass.cleared.size(), 3u);

  // A press that is let go where it started is no move: the hand comes back.
  const CellPoint at = move.row ? CellPoint{2, static_cast<float>(move.index)}
                                : CellPoint{static_cast<float>(move.index), 2};
  Tap(at);
  Frames(2);
  EXPECT_TRUE(hand->showing());
  EXPECT_FALSE(SystemSettings::TipShown(TutorialHand::kTip));

  const CellPoint to = move.row ? CellPoint{at.x + static_cast<float>(move.offset), at.y}
                                : CellPoint{at.x, at.y + static_cast<float>(move.offset)};
  Drag(at, to);
  Frames(2);
  EXPECT_FALSE(hand->showing());
  EXPECT_TRUE(hand->finished());
  std::ifstream file(dataDir() / "VespertopSettings.txt");
  std::stringstream text;
  text << file.rdbuf();
  EXPECT_NE(text.str().find("\"firstDrag\""), std::string::npos) << text.str();

  Restart();
  OpenPlay("Play");
  ASSERT_TRUE(WaitOpen());
  Frames(2);
  ASSERT_NE(Hand(), nullptr);
  EXPECT_FALSE(Hand()->showing());
}

TEST_F(FirstPlay, NoHandWithTipsOffOrBeyondTheFirstChapter) {
  for (int chapter : {0, 1}) {
    SCOPED_TRACE(chapter);
    SystemSettings::Get().hints = chapter != 0;  // off for chapter 1, on for chapter 2
    OpenPlay("Play", [&](SaveData& save) { save.goChapter = chapter; });
    ASSERT_TRUE(WaitOpen());
    Frames(2);
    ASSERT_NE(Hand(), nullptr);
    EXPECT_FALSE(Hand()->showing());
    Restart();
  }
}

TEST_F(PlayAnswers, TheFirstSpecialTileGetsItsLineOnce) {
  BoardRows rows = Latin();
  rows[0][0] = 11;  // a special tile of colour 1
  OpenBoard(rows);
  Frames(1);
  auto tips = engine().world().FindAll<TileTips>();
  ASSERT_EQ(tips.size(), 1u);
  EXPECT_NE(tips[0]->shown(), "");
  EXPECT_TRUE(SystemSettings::TipShown(TileTips::kSpecialTip));
  EXPECT_FALSE(SystemSettings::TipShown(TileTips::kFiveTip));
  // The next move takes the line away; the board opens again with the tile still there and
  // shows nothing.
  Drag({2, 2}, {3, 2});
  Frames(1);
  EXPECT_EQ(tips[0]->shown(), "");
  ASSERT_TRUE(WaitQuiet());
  SetBoard(rows);
  OpenGate();
  Frames(2);
  EXPECT_EQ(tips[0]->shown(), "");
}

}  // namespace
