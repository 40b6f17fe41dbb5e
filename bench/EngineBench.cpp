// Engine overhead per frame: 10,000 live components with an empty Update and 1,000 pending
// delayed calls, against a plain loop calling the same virtual function on 10,000 objects.
// Both run in one executable, so the two figures come from the same run and machine.
//   vespertop_bench --benchmark_filter=Frame

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "Engine/Engine.h"
#include "Engine/NullPlatform.h"
#include "Engine/TypeRegistry.h"

namespace {

constexpr int kComponents = 10000;
constexpr int kDelayedCalls = 1000;

class Idle : public vt::Component {
 public:
  void Update() override { benchmark::ClobberMemory(); }
  void Later() {}
};

// The plain loop's objects: the same component class, made outside any engine, so the loop
// makes the same virtual call the engine makes.
[[gnu::noinline]] std::vector<std::unique_ptr<vt::Component>> MakePlainObjects() {
  std::vector<std::unique_ptr<vt::Component>> objects;
  for (int i = 0; i < kComponents; ++i) objects.push_back(std::make_unique<Idle>());
  return objects;
}

void BM_EngineFrame(benchmark::State& state) {
  vt::TypeRegistry::Global().Add<Idle>("BenchIdle").Operation("Later", &Idle::Later);
  vt::NullPlatform platform;
  vt::Engine engine(platform, vt::EngineConfig{".", ".", 1});
  std::vector<Idle*> idle;
  for (int i = 0; i < kComponents; ++i) {
    vt::Node* node = engine.world().CreateNode("n");
    idle.push_back(node->AddComponent<Idle>());
  }
  // Far in the future: they stay pending for the whole measurement.
  for (int i = 0; i < kDelayedCalls; ++i)
    idle[static_cast<size_t>(i)]->Invoke("Later", 1e6f + static_cast<float>(i));
  platform.StepFrames(engine, 2);  // every component started

  for (auto _ : state) platform.StepFrames(engine, 1);
  state.counters["per_update_ns"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kComponents,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["pending_calls"] = static_cast<double>(engine.scheduler().pendingTimers());
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

void BM_PlainVirtualLoop(benchmark::State& state) {
  std::vector<std::unique_ptr<vt::Component>> objects = MakePlainObjects();
  benchmark::DoNotOptimize(objects.data());
  for (auto _ : state)
    for (auto& o : objects) o->Update();
  state.counters["per_update_ns"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kComponents,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlainVirtualLoop)->Unit(benchmark::kMicrosecond);

}  // namespace
