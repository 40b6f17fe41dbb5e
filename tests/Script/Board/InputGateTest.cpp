// The input gate opens only on a board that can take a move. The gate is asked to open when a
// stage's enemies are placed, a moment before the first fill, and at a stage change in the
// three-hero endless mode while the new party's refill may still cascade; presses in that window
// pick nothing up, the board stays dim, and once the board is quiet it lights and takes one move,
// which charges its heroes once and gives the enemies one phase.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "Engine/MeshRenderer.h"
#include "Script/Board/MainTouch.h"
#include "Script/Combat/EnemyE.h"
#include "Script/Play/MainPlay.h"
#include "tests/Script/CombatFixture.h"

namespace {

class InputGateTest : public CombatFixture {
 protected:
  // Every background cell lit as open (1) or dimmed (0.3).
  bool BoardLit() {
    for (const auto& cell : play()->BackTileG)
      if (cell->GetComponent<vt::MeshRenderer>()->material()->color().r < 0.99f) return false;
    return true;
  }

  int Pending(const std::string& link) const {
    int n = 0;
    for (const std::string& name : play()->linksPending()) n += name == link;
    return n;
  }

  // A press-drag-release through the pointer that the closed board must refuse: nothing is
  // picked up on any frame, no touch ends the settling, the board stays dim.
  void RefusedDrag(CellPoint from, CellPoint to, int frames) {
    const bool settling = play()->oneStartReadyKey;
    Down(Screen(from));
    EXPECT_EQ(touch()->heldTile(), nullptr);
    EXPECT_FALSE(gateOpen());
    EXPECT_FALSE(BoardLit());
    for (int k = 1; k <= frames; ++k) {
      const float f = static_cast<float>(k) / static_cast<float>(frames);
      MoveTo(Screen({from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f}, kHoldDepth));
      EXPECT_EQ(touch()->heldTile(), nullptr);
    }
    Up(Screen(to, kHoldDepth));
    EXPECT_EQ(play()->oneStartReadyKey, settling) << "no touch reached the board";
  }

  // After the gate has opened: the board is sound and lit, and one move is one turn. The move's
  // clearing charges each hero once (the power a hero gathers equals half a charge per tile of
  // its colour that left the board), and the enemies get exactly one phase.
  void OneMoveIsOneTurn(int turn) {
    ASSERT_TRUE(gateOpen());
    EXPECT_TRUE(BoardLit());
    EXPECT_EQ(GridInvariant(), "");
    EXPECT_EQ(Tiles().size(), 25u);

    // Follow the board's chain to its end, counting the tiles that leave the board by colour
    // (a tile leaves once, however many chains would clear it).
    std::vector<std::pair<vt::Ref<MainTile>, int32_t>> seen;
    auto look = [&] {
      for (MainTile* t : Tiles()) {
        bool known = false;
        for (const auto& [ref, value] : seen) known = known || ref.get() == t;
        if (!known) seen.emplace_back(t, t->Value);
      }
    };
    // The enemy phases until the board comes back: each schedules one "EnemyAttack".
    int phases = 0;
    int waiting = Pending("EnemyAttack");
    auto frame = [&] {
      Frames(1);
      look();
      const int now = Pending("EnemyAttack");
      phases += std::max(0, now - waiting);
      waiting = now;
    };
    const int32_t level = play()->Level;
    look();
    BotMove(turn);
    phases += std::max(0, Pending("EnemyAttack") - waiting);
    waiting = Pending("EnemyAttack");
    ASSERT_FALSE(gateOpen()) << "the move was taken";
    std::array<float, 5> power{};
    for (int i = 0; i < 60 * 30 && (play()->boardBusy() || AnyTileMoving()); ++i) {
      power = play()->playerPower;  // before a full board's attack can scale it
      frame();
    }
    std::array<int, 5> cleared{};
    int fiveRuns = 0;
    for (const auto& [ref, value] : seen) {
      if (ref) continue;
      if (value == 6)
        ++fiveRuns;
      else if (int c = MainPlay::ColourOf(value); c >= 1 && c <= 5)
        ++cleared[static_cast<size_t>(c - 1)];
    }
    for (size_t c = 0; c < 5; ++c) {
      const float charged = 0.5f * static_cast<float>(cleared[c]);
      if (fiveRuns == 0)
        EXPECT_FLOAT_EQ(power[c], charged) << "hero " << c + 1 << ": one charge per tile";
      else
        EXPECT_LE(power[c], charged + 5.0f * static_cast<float>(fiveRuns)) << "hero " << c + 1;
    }

    for (int i = 0; i < 60 * 60 && !gateOpen() && !play()->playOver(); ++i) frame();
    if (play()->playOver()) return;  // the move was the last one: nothing more to count
    ASSERT_TRUE(gateOpen()) << "the board comes back after the turn";
    if (play()->Level == level)
      EXPECT_EQ(phases, 1) << "one enemy phase per move";
    else  // the stage ended in the attack, which then stops before the enemy phase
      EXPECT_LE(phases, 1) << "at most one enemy phase for the move that ends a stage";
    EXPECT_EQ(GridInvariant(), "");
  }
};

// The opening: the gate is asked for when the first stage's enemies are placed (4 s), the board
// fills at 5.1 s and settles after that. A drag in between is refused, including the single-frame
// drag that used to rotate a line with a hole in it.
struct OpeningCase {
  const char* name;
  const char* scene;
  uint32_t seed;
  double at;
  CellPoint from, to;
  int frames;
};

void PrintTo(const OpeningCase& c, std::ostream* os) {
  *os << c.name;
}

class OpeningGate : public InputGateTest, public ::testing::WithParamInterface<OpeningCase> {};

TEST_P(OpeningGate, RefusesMovesUntilTheFirstFillHasSettled) {
  const OpeningCase c = GetParam();
  Reseed(c.seed);
  OpenPlay(c.scene);
  Step(c.at - engine().time().timeExact());
  ASSERT_TRUE(play()->boardBusy()) << "the first fill is still resolving";
  EXPECT_FALSE(BoardLit());
  RefusedDrag(c.from, c.to, c.frames);
  EXPECT_EQ(play()->playerPower, (std::array<float, 5>{})) << "nothing charged";
  const auto waited = WaitGate(10);
  ASSERT_TRUE(waited);
  EXPECT_TRUE(play()->ReadyForMove());
  EXPECT_EQ(play()->playerPower, (std::array<float, 5>{}));
  OneMoveIsOneTurn(0);
}

INSTANTIATE_TEST_SUITE_P(
    Opening, OpeningGate,
    ::testing::Values(OpeningCase{"FirstFillInfinite5", "Infinite5", 3, 5.25, {0, 1}, {1, 1}, 8},
                      OpeningCase{"SingleFrameDragInStory", "Play", 1, 5.43, {2, 0}, {2, 1}, 1},
                      OpeningCase{"BeforeTheFill", "Infinite3", 2, 4.2, {1, 1}, {3, 1}, 8}),
    [](const auto& info) { return std::string(info.param.name); });

// A stage change with three random heroes: the leavers' tiles go, the refill for the new party
// comes and cascades while the next stage's enemies are placed. Every press while the gate waits
// is refused; the gate opens on the first frame the board is quiet.
TEST_F(InputGateTest, StageChangeWithANewPartyWaitsForTheRefillToSettle) {
  Reseed(2);
  OpenPlay("Infinite3", Strong);
  ASSERT_TRUE(ReachFirstStage());
  int windows = 0;  // stage changes where the gate was asked for on a resolving board
  int refused = 0;  // presses refused in those windows
  for (int turn = 0; turn < 60 && windows < 2; ++turn) {
    ASSERT_TRUE(WaitGate(60)) << "turn " << turn;
    const int32_t level = play()->Level;
    BotMove(turn);
    // Wait for the stage to end, or the board to come back in this stage.
    for (int f = 0; f < 60 * 40 && !gateOpen(); ++f) {
      Frames(1);
      if (play()->Level == level || !touch()->openWanted() || play()->ReadyForMove()) continue;
      // The gate is asked for and the board is not ready: the window.
      ++windows;
      while (touch()->openWanted() && !play()->ReadyForMove()) {
        RefusedDrag({1, 2}, {3, 2}, 2);
        ++refused;
      }
      // It opens as soon as the board is ready (at most a frame later), never before.
      if (!gateOpen()) Frames(1);
      EXPECT_TRUE(gateOpen());
      EXPECT_EQ(GridInvariant(), "");
      OneMoveIsOneTurn(turn);
      break;
    }
  }
  EXPECT_GE(windows, 1) << "no stage change asked for the gate while the refill still ran";
  EXPECT_GE(refused, 3);
}

// Every caller opens the gate the same way: on a ready board at once, lit.
TEST_F(InputGateTest, OnAReadyBoardTheGateOpensAtOnce) {
  OpenPlay("Infinite5");
  ASSERT_TRUE(ReachFirstStage());
  touch()->touch_Key = false;
  play()->BackAllSetOnOff(false);
  play()->touchOn();
  EXPECT_TRUE(gateOpen());
  EXPECT_FALSE(touch()->openWanted());
  EXPECT_TRUE(BoardLit());
}

}  // namespace
