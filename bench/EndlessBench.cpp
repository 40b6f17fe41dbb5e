// A whole endless run with all five heroes ("Infinite5"), headless: a simple bot picks each
// move from the board grid and makes it by dragging through the real input path (screen point,
// camera ray, colliders, the drag component), until 30 stages are cleared. The figure is
// simulated seconds of play per second of wall time.
//   vespertop_bench --benchmark_filter=EndlessRun

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "Engine/Camera.h"
#include "Engine/ClassState.h"
#include "Engine/Engine.h"
#include "Engine/Input.h"
#include "Engine/NullPlatform.h"
#include "Engine/TypeRegistry.h"
#include "Platform/Posix/PosixStorage.h"
#include "Script/Board/MainTile.h"
#include "Script/Board/MainTouch.h"
#include "Script/Data/SystemSaveMain.h"
#include "Script/GameTypes.h"
#include "Script/Hud/MainUI.h"
#include "Script/Play/MainPlay.h"
#include "tests/Script/MoveBot.h"

#ifndef VESPERTOP_CONTENT_DIR
// Times whole runs, from building an engine to destroying it, and reports averages per run. A run
// repeats one cycle: step frames until the board takes input and nothing moves, let movebot choose
// from the grid, then inject the drag as pointer events with a frame stepped after each. The play
// is reached through MainPlay::Self(), so class state is reset before each run. The runs of one
// measurement share a temporary data folder, removed at the end.
#define VESPERTOP_CONTENT_DIR "."
#endif

namespace {

constexpr int kStages = 30;

class EndlessRun {
 public:
  explicit EndlessRun(const std::filesystem::path& data)
      : engine_(platform_, vt::EngineConfig{VESPERTOP_CONTENT_DIR, data, 11}) {}

  // Plays until `stages` stages are cleared or the run ends; the moves made.
  int Play(int stages) {
    engine_.scenes().LoadSceneNow("Infinite5");
    // Heroes and hit points that carry the run through its stages.
    SaveData& save = *SystemSaveMain::mySave;
    save.blood = 1000000;
    for (RenData& r : *save.Ren) {
      r.basePower = 6;
      r.baseSkill = 2;
    }
    int moves = 0;
    // Self() is asked again on each pass, since the frames stepped in between can end the play.
    while (MainPlay::Self() && MainPlay::Self()->Level < stages && !Over()) {
      // The limit is 120 seconds of game time; a board that stays shut that long ends the run
      // early instead of hanging the benchmark.
      if (!WaitOpen(120)) break;
      MainPlay* play = MainPlay::Self();
      const movebot::Move m = movebot::Pick(play->TileDATA, play->UseKey, moves);
      Drag(m);
      ++moves;
    }
    return moves;
  }
  double simulated() { return engine_.time().timeExact(); }
  // Without a play the level is -1, which pulls down the average that is checked against kStages.
  int level() const { return MainPlay::Self() ? MainPlay::Self()->Level : -1; }

 private:
  // A missing link in the chain counts as not over, so Play tests for a missing play separately.
  bool Over() const {
    MainPlay* play = MainPlay::Self();
    return play && play->mainUI && play->mainUI->win_ENDOBJ &&
           play->mainUI->win_ENDOBJ->activeSelf();
  }
  bool Quiet(MainPlay* play) const {
    if (play->boardBusy()) return false;
    for (const auto& t : play->TileG)
      if (t && t->moving()) return false;
    return true;
  }
  // Looks before it steps, so a board that is already open costs no frame. False means either that
  // the time ran out or that the play is gone.
  bool WaitOpen(double seconds) {
    const long frames = static_cast<long>(seconds * vt::NullPlatform::kFrameRate);
    for (long i = 0; i < frames; ++i) {
      MainPlay* play = MainPlay::Self();
      if (!play) return false;
      if (play->mainTouch && play->mainTouch->touch_Key && Quiet(play)) return true;
      platform_.StepFrames(engine_, 1);
    }
    return false;
  }
  vt::Vector2 Screen(float x, float y, float depth) {
    const vt::Vector3 world = MainPlay::Self()->origin() + vt::Vector3(x, y, depth);
    const vt::Vector3 p = vt::Camera::Main(engine_.world())->WorldToScreenPoint(world);
    return {p.x, p.y};
  }
  // The frame stepped here gives every event a frame of its own, so a drag takes 8 frames: Down,
  // six Moves and Up.
  void Pointer(vt::PointerEvent::Kind kind, vt::Vector2 at) {
    platform_.InjectPointer({kind, at});
    platform_.StepFrames(engine_, 1);
  }
  void Drag(const movebot::Move& m) {
    const vt::Vector2 from = Screen(static_cast<float>(m.fromX), static_cast<float>(m.fromY), 0);
    // While a tile is held the line follows the finger on the drag plane 2 units nearer.
    const vt::Vector2 to = Screen(static_cast<float>(m.toX), static_cast<float>(m.toY), -2);
    Pointer(vt::PointerEvent::Kind::Down, from);
    constexpr int kSteps = 6;
    for (int k = 1; k <= kSteps; ++k) {
      // k = 3 gives 0.5, the midpoint; k = 6 gives 1, so the last Move already lies on the point
      // where Up lets go.
      const float f = static_cast<float>(k) / kSteps;
      Pointer(vt::PointerEvent::Kind::Move,
              {from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f});
    }
    Pointer(vt::PointerEvent::Kind::Up, to);
  }

  // The order matters: platform_ is built on files_ and engine_ on platform_, and destruction runs
  // the other way, engine first.
  vt::PosixStorage files_;
  vt::NullPlatform platform_{files_};
  vt::Engine engine_;
};

void BM_EndlessRun(benchmark::State& state) {
  vt::ClassState::ResetAll();
  RegisterGameTypes(vt::TypeRegistry::Global());
  std::string pattern =
      (std::filesystem::temp_directory_path() / "vespertop-bench-XXXXXX").string();
  // mkdtemp replaces the X's in place, so from here pattern holds the path of the folder it made.
  if (!::mkdtemp(pattern.data())) {
    state.SkipWithError("no temporary folder");
    return;
  }
  double simulated = 0, wall = 0;
  int moves = 0, stages = 0;
  for (auto _ : state) {
    // The previous run's engine is already gone here, so no live component loses its class state.
    vt::ClassState::ResetAll();
    const auto start = std::chrono::steady_clock::now();
    auto run = std::make_unique<EndlessRun>(pattern);
    moves += run->Play(kStages);
    stages += run->level();
    simulated += run->simulated();
    // Destroyed before the clock is read again, so teardown counts as wall time; the figures above
    // must be taken from the run first.
    run.reset();
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  std::error_code ec;
  // The error_code overload keeps a failed cleanup from throwing, and the result is ignored.
  std::filesystem::remove_all(pattern, ec);
  vt::ClassState::ResetAll();
  const double runs = static_cast<double>(state.iterations());
  state.counters["stages"] = stages / runs;
  state.counters["moves"] = moves / runs;
  state.counters["simulated_s"] = simulated / runs;
  state.counters["sim_s_per_wall_s"] = simulated / wall;
  std::printf(
      "endless run: %.0f stages, %.0f moves, %.0f simulated s in %.3f wall s: %.0f "
      "simulated seconds per wall second\n",
      stages / runs, moves / runs, simulated / runs, wall / runs, simulated / wall);
  // The test is on the average: levels of 30, 30 and 29 give about 29.67 and mark the benchmark as
  // failed.
  if (stages / runs < kStages) state.SkipWithError("the run ended before 30 stages");
}
BENCHMARK(BM_EndlessRun)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
