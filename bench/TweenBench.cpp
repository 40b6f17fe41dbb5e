// Tween cost per frame: 10,000 move tweens running at once on 10,000 nodes, against a plain loop
// doing the same interpolation (ease Normal) and writing the same positions into 10,000 nodes.
// Both run in one executable, so the two figures come from the same run and machine. The tweens
// last far longer than the measurement, so every measured frame is a steady one.
//   vespertop_bench --benchmark_filter=Move

#include <benchmark/benchmark.h>

#include <vector>

#include "Engine/Engine.h"
#include "Engine/NullPlatform.h"
#include "Script/Tween/Easing.h"
#include "Script/Tween/MiniItween.h"

namespace {

constexpr int kTweens = 10000;
constexpr float kDuration = 1e6f;  // seconds: no tween finishes while measured

vt::Vector3 StartOf(int i) {
  return {static_cast<float>(i % 100), static_cast<float>(i / 100), 0};
}
vt::Vector3 EndOf(int i) {
  return StartOf(i) + vt::Vector3(0, 0, 100);
}

void BM_TweenMoveFrame(benchmark::State& state) {
  vt::NullPlatform platform;
  vt::Engine engine(platform, vt::EngineConfig{".", ".", 1});
  for (int i = 0; i < kTweens; ++i) {
    vt::Node* node = engine.world().CreateNode("Tile");
    node->SetLocalPosition(StartOf(i));
    MiniItween::MoveTo(node, EndOf(i), kDuration, MiniItween::EasingType::Normal);
  }
  platform.StepFrames(engine, 2);  // every tween started and stepping

  for (auto _ : state) platform.StepFrames(engine, 1);

  state.counters["per_tween_ns"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kTweens,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["tweens"] = static_cast<double>(engine.world().liveComponentCount());
}
BENCHMARK(BM_TweenMoveFrame)->Unit(benchmark::kMicrosecond);

void BM_PlainMoveLoop(benchmark::State& state) {
  vt::NullPlatform platform;
  vt::Engine engine(platform, vt::EngineConfig{".", ".", 1});
  struct Move {
    vt::Node* node;
    V4 startV4, endV4;
    double startTime;
    float duringTime;
  };
  std::vector<Move> moves;
  for (int i = 0; i < kTweens; ++i) {
    vt::Node* node = engine.world().CreateNode("Tile");
    node->SetLocalPosition(StartOf(i));
    moves.push_back({node, V4(StartOf(i)), V4(EndOf(i)), 0.0, kDuration});
  }

  double now = 2.0 / 60;
  for (auto _ : state) {
    now += 1.0 / 60;
    for (Move& m : moves) {
      const float ratio = static_cast<float>(now - m.startTime) / m.duringTime;
      const float v = Easing::Normal(0, 1, ratio);
      m.node->SetLocalPosition({m.startV4.x + (m.endV4.x - m.startV4.x) * v,
                                m.startV4.y + (m.endV4.y - m.startV4.y) * v,
                                m.startV4.z + (m.endV4.z - m.startV4.z) * v});
    }
    benchmark::ClobberMemory();
  }

  state.counters["per_tween_ns"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kTweens,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlainMoveLoop)->Unit(benchmark::kMicrosecond);

}  // namespace
