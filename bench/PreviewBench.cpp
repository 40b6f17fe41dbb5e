// What the drag preview and the hint cost, against a frame's budget of 16.7 ms:
//   vespertop_bench --benchmark_filter='Preview|Hint'
// BM_HintSearch: the hint's search, the best of all 40 moves on a board (once per hint shown).
// BM_PreviewPass: the preview's question to the rules, asked once each time the held line snaps
// to another cell.
// BM_HeldFrame/preview:0|1: a whole headless frame of a play with a line held and moved, without
// and with the preview; the worst case, the line snapping to another cell on every frame (a
// finger sweeping back and forth), so that every frame asks the rules again and moves the glows.
// The difference of the two is the preview's cost per held frame.

#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <random>

#include "Engine/Camera.h"
#include "Engine/ClassState.h"
#include "Engine/Engine.h"
#include "Engine/Input.h"
#include "Engine/NullPlatform.h"
#include "Engine/TypeRegistry.h"
#include "Platform/Posix/PosixStorage.h"
#include "Script/Board/BoardRules.h"
#include "Script/Board/DragPreview.h"
#include "Script/Board/MainTouch.h"
#include "Script/GameTypes.h"
#include "Script/Play/MainPlay.h"

namespace {

std::vector<BoardRules::Grid> Boards(int n) {
  std::mt19937 gen(9);
  std::uniform_int_distribution<int> colour(1, 5);
  std::vector<BoardRules::Grid> out(n);
  for (auto& g : out)
    for (auto& column : g)
      for (int32_t& v : column) v = colour(gen);
  return out;
}

constexpr BoardRules::Party kParty{true, true, true, true, true};

void BM_HintSearch(benchmark::State& state) {
  const auto boards = Boards(64);
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(BoardRules::BestMove(boards[i++ % 64], kParty));
}
BENCHMARK(BM_HintSearch)->Unit(benchmark::kMicrosecond);

void BM_PreviewPass(benchmark::State& state) {
  const auto boards = Boards(64);
  const auto moves = BoardRules::AllMoves();
  size_t i = 0;
  for (auto _ : state) {
    const auto& g = boards[i % 64];
    benchmark::DoNotOptimize(BoardRules::FirstPass(BoardRules::Shifted(g, moves[i % 40]), kParty));
    ++i;
  }
}
BENCHMARK(BM_PreviewPass)->Unit(benchmark::kMicrosecond);

vt::Vector2 ScreenOf(vt::Engine& engine, float x, float y, float depth) {
  const vt::Vector3 p =
      vt::Camera::Main(engine.world())
          ->WorldToScreenPoint(MainPlay::Self()->origin() + vt::Vector3(x, y, depth));
  return {p.x, p.y};
}

void BM_HeldFrame(benchmark::State& state) {
  const bool withPreview = state.range(0) != 0;
  vt::ClassState::ResetAll();
  RegisterGameTypes(vt::TypeRegistry::Global());
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / "vespertop-preview-bench";
  std::filesystem::create_directories(data);
  vt::PosixStorage files;
  vt::NullPlatform platform{files};
  vt::Engine engine(
      platform,
      vt::EngineConfig{std::filesystem::path(__FILE__).parent_path().parent_path(), data, 3});
  if (!engine.scenes().LoadSceneNow("Infinite5")) {
    state.SkipWithError("no play scene");
    return;
  }
  platform.StepFrames(engine, 1);
  MainPlay* play = MainPlay::Self();
  for (int i = 0;
       i < 6000 && !(play->mainTouch && play->mainTouch->touch_Key && play->ReadyForMove()); ++i)
    platform.StepFrames(engine, 1);
  if (!play->mainTouch->touch_Key) {
    state.SkipWithError("the board never opened");
    return;
  }
  auto* preview = play->node().GetComponent<DragPreview>();
  preview->SetEnabled(withPreview);
  platform.InjectPointer({vt::PointerEvent::Kind::Down, ScreenOf(engine, 2, 2, -2)});
  platform.StepFrames(engine, 1);
  const long passesBefore = preview->passes();
  long frames = 0;
  for (auto _ : state) {
    // Back and forth over the row, one cell per frame.
    const float x = static_cast<float>(frames % 8 < 4 ? frames % 4 : 4 - frames % 4);
    platform.InjectPointer({vt::PointerEvent::Kind::Move, ScreenOf(engine, x + 0.05f, 2, -2)});
    platform.StepFrames(engine, 1);
    ++frames;
  }
  state.counters["passes_per_frame"] =
      frames ? static_cast<double>(preview->passes() - passesBefore) / static_cast<double>(frames)
             : 0;
  vt::ClassState::ResetAll();
}
BENCHMARK(BM_HeldFrame)->ArgName("preview")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
