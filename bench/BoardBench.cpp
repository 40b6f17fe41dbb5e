// One whole board turn headless: a drag that makes a run whose clearing drops a second run into
// place (a cascade), from the release to the refill that finds the board full, on the null
// platform's virtual clock. The figure is how much game time the board gets through per second
// of wall time:
//   vespertop_bench --benchmark_filter=BoardTurn
// reports sim_s_per_wall_s (game seconds per wall second) and wall_ms_per_sim_s.

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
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
#include "Script/GameTypes.h"
#include "Script/Play/MainPlay.h"

namespace {

// Top row first. Turning column 2 down by one lines up 2 2 2 in row 0; when they are gone the
// columns drop and 5 5 5 meets in row 0.
constexpr std::array<std::array<int32_t, 5>, 5> kBoard{
    {{1, 3, 2, 4, 2}, {4, 1, 3, 2, 1}, {1, 4, 5, 3, 2}, {3, 5, 2, 1, 4}, {2, 2, 4, 5, 3}}};

std::filesystem::path ContentDir() {
  return std::filesystem::path(__FILE__).parent_path().parent_path();
}

void SetBoard(vt::Engine& engine, vt::NullPlatform& platform) {
  MainPlay* play = MainPlay::Self();
  for (const auto& t : play->TileG)
    if (t) vt::Destroy(&t->node());
  play->ClearMoveTiles();
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) {
      const int32_t v = kBoard[4 - y][x];
      play->TileDATA[x][y] = v;
      const vt::Prefab* prefab = engine.resources().Load("Tile/Tile" + std::to_string(v));
      vt::Node* n = engine.Instantiate(*prefab, play->origin() + vt::Vector3(x, y, 0),
                                       vt::IdentityRotation(), &play->node());
      auto* tile = n->GetComponent<MainTile>();
      tile->TilePos = {x, y};
      tile->Value = v;
    }
  platform.StepFrames(engine, 1);
}

vt::Vector2 ScreenOf(vt::Engine& engine, float x, float y, float depth) {
  const vt::Vector3 p =
      vt::Camera::Main(engine.world())
          ->WorldToScreenPoint(MainPlay::Self()->origin() + vt::Vector3(x, y, depth));
  return {p.x, p.y};
}

bool Quiet() {
  MainPlay* play = MainPlay::Self();
  if (play->boardBusy()) return false;
  for (const auto& t : play->TileG)
    if (t && t->moving()) return false;
  return true;
}

void BM_BoardTurnWithCascade(benchmark::State& state) {
  vt::ClassState::ResetAll();
  RegisterGameTypes(vt::TypeRegistry::Global());
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / "vespertop-board-bench";
  std::filesystem::create_directories(data);
  vt::PosixStorage files_;
  vt::NullPlatform platform{files_};
  vt::Engine engine(platform, vt::EngineConfig{ContentDir(), data, 3});
  for (const char* path : {"Play/Stage", "Play/Enemies", "Play/HUD"}) engine.resources().Hide(path);
  if (!engine.scenes().LoadSceneNow("Infinite5")) {
    state.SkipWithError("no play scene");
    return;
  }
  platform.StepFrames(engine, 1);
  while (!Quiet()) platform.StepFrames(engine, 1);

  double simulated = 0;
  double wall = 0;
  long frames = 0;
  long withoutCascade = 0;
  for (auto _ : state) {
    state.PauseTiming();
    platform.Step(engine, 8);  // whatever the last turn set off after the board has run out
    SetBoard(engine, platform);
    MainPlay::Self()->touchOn();
    // Down on the tile of cell (2, 1) and a drag down by one cell, held over a few frames.
    const vt::Vector2 down = ScreenOf(engine, 2, 1, 0);
    const vt::Vector2 to = ScreenOf(engine, 2, 0, -2);
    platform.InjectPointer({vt::PointerEvent::Kind::Down, down});
    platform.StepFrames(engine, 1);
    for (int k = 1; k <= 6; ++k) {
      const float f = static_cast<float>(k) / 6;
      platform.InjectPointer({vt::PointerEvent::Kind::Move,
                              {down.x + (to.x - down.x) * f, down.y + (to.y - down.y) * f}});
      platform.StepFrames(engine, 1);
    }
    platform.InjectPointer({vt::PointerEvent::Kind::Up, to});
    state.ResumeTiming();

    const auto start = std::chrono::steady_clock::now();
    const double simStart = engine.time().timeExact();
    float powerBefore = 0;
    for (float p : MainPlay::Self()->playerPower) powerBefore += p;
    platform.StepFrames(engine, 1);  // the release: the turn begins
    ++frames;
    while (!Quiet()) {
      platform.StepFrames(engine, 1);
      ++frames;
    }
    simulated += engine.time().timeExact() - simStart;
    // Both runs of three were cleared and charged: 1.5 each (more if the refill made more).
    float power = 0;
    for (float p : MainPlay::Self()->playerPower) power += p;
    if (power - powerBefore < 3) ++withoutCascade;
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["sim_s_per_turn"] = simulated / static_cast<double>(state.iterations());
  state.counters["frames_per_turn"] =
      static_cast<double>(frames) / static_cast<double>(state.iterations());
  state.counters["turns_without_cascade"] = static_cast<double>(withoutCascade);
  state.counters["sim_s_per_wall_s"] = wall > 0 ? simulated / wall : 0;
  state.counters["wall_ms_per_sim_s"] = simulated > 0 ? 1000 * wall / simulated : 0;
  vt::ClassState::ResetAll();
}
BENCHMARK(BM_BoardTurnWithCascade)->Unit(benchmark::kMillisecond);

}  // namespace
