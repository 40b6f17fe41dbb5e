// What a frame of play costs the desktop renderer, against SDL drawing the same triangles bare.
//
// The play scene is driven into the middle of a turn (a drag made, tiles falling, heroes and
// enemies on the field), then its draw list is drawn at 1080 x 1920 on the software renderer
// offscreen, again and again. The bare run replays the SDL_RenderGeometry calls captured from
// that same frame (same textures, same vertices, same clips) with nothing else around them: the
// difference is what projecting, cutting, tinting, batching and looking up textures cost.
//
// With --enemies N (an endless scene) the stage is first set out with N enemies (the `spawn`
// request), so that a stage of one and a stage of seven can be set side by side.
//
//   vespertop_frame_bench [--scene Play] [--enemies N] [benchmark flags]

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Engine.h"
#include "Platform/Posix/PosixStorage.h"
#include "Platform/Sdl/GameFont.h"
#include "Platform/Sdl/OffscreenPlatform.h"
#include "Platform/Sdl/SdlRenderer.h"
#include "app/AutomationDriver.h"
#include "app/CombatCommands.h"
#include "app/Game.h"
#include "app/GameCommands.h"
#include "app/PlayCommands.h"

namespace {

std::string g_scene = "Play";
int g_enemies = 0;  // 0: the stage as the scene sets it out

struct Frame {
  vt::PosixStorage files;
  std::unique_ptr<vt::OffscreenPlatform> platform;
  std::unique_ptr<vt::Engine> engine;
  std::unique_ptr<vespertop::AutomationDriver> driver;
  std::vector<vt::SdlRenderer::CapturedCall> calls;
  std::filesystem::path data;

  Frame() {
    vespertop::RegisterAllTypes();
    data = std::filesystem::temp_directory_path() / "vespertop-frame-bench";
    std::filesystem::remove_all(data);
    vespertop::Options options;
    options.dataDir = data.string();
    platform = std::make_unique<vt::OffscreenPlatform>(files, 1080, 1920);
    const vt::EngineConfig config = vespertop::MakeEngineConfig(options, files);
    engine = std::make_unique<vt::Engine>(*platform, config);
    std::string error;
    std::vector<std::filesystem::path> roots{config.contentRoot};
    roots.insert(roots.end(), config.extraContentRoots.begin(), config.extraContentRoots.end());
    if (!platform->Attach(engine->resources(), engine->log(), vt::FindGameFont(roots), error)) {
      std::fprintf(stderr, "frame bench: %s\n", error.c_str());
      std::exit(1);
    }
    if (!engine->scenes().LoadSceneNow(g_scene)) {
      std::fprintf(stderr, "frame bench: no scene \"%s\"\n", g_scene.c_str());
      std::exit(1);
    }
    driver = std::make_unique<vespertop::AutomationDriver>(*engine, *platform);
    vespertop::RegisterGameCommands(*driver);
    vespertop::RegisterPlayCommands(*driver);
    vespertop::RegisterCombatCommands(*driver);
    if (g_enemies > 0) {
      // The stage's own enemies are replaced by a set of N, and stand before the turn starts.
      const std::string spawn = R"({"cmd":"spawn","count":)" + std::to_string(g_enemies) + "}";
      for (const std::string& line : {std::string(R"({"cmd":"wait_input","timeout":10})"), spawn,
                                      std::string(R"({"cmd":"step","seconds":2})")})
        std::fprintf(stderr, "frame bench: %s -> %s\n", line.c_str(),
                     driver->HandleLine(line).c_str());
    }
    // Into the middle of a turn: wait for the board, drag a row, let the tiles start falling.
    for (const char* line :
         {R"({"cmd":"wait_input","timeout":10})", R"({"cmd":"drag","from":[0,2],"to":[2,2]})",
          R"({"cmd":"step","seconds":0.35})"})
      std::fprintf(stderr, "frame bench: %s -> %s\n", line, driver->HandleLine(line).c_str());
    platform->SetKeepDrawList(true);
    platform->StepFrames(*engine, 1);
    // One capture of the SDL calls this frame makes.
    platform->drawer()->SetCapture(&calls);
    platform->drawer()->Draw(platform->lastDrawList(), platform->gameArea());
    platform->drawer()->SetCapture(nullptr);
    const vt::DrawList& list = platform->lastDrawList();
    long triangles = 0;
    for (const auto& c : calls) triangles += static_cast<long>(c.vertices.size() / 3);
    std::fprintf(stderr,
                 "frame bench: %zu cameras, %zu meshes, %zu 3D texts, %zu UI items -> %zu SDL "
                 "calls, %ld triangles\n",
                 list.cameras.size(), list.meshes.size(), list.texts.size(), list.ui.size(),
                 calls.size(), triangles);
    SDL_Surface* s = platform->surface();
    std::fprintf(stderr, "frame bench: picture %dx%d\n", s->w, s->h);
  }
  ~Frame() { std::filesystem::remove_all(data); }
};

Frame& TheFrame() {
  static Frame frame;
  return frame;
}

// The game's renderer drawing the frame's draw list.
void BM_GameRenderer(benchmark::State& state) {
  Frame& f = TheFrame();
  for (auto _ : state) {
    f.platform->drawer()->Draw(f.platform->lastDrawList(), f.platform->gameArea());
    SDL_RenderPresent(f.platform->renderer());
  }
  state.counters["triangles"] = static_cast<double>(f.platform->drawer()->stats().triangles);
}
BENCHMARK(BM_GameRenderer)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// The same triangles, bare: clear, then each captured SDL_RenderGeometry call as it was made.
void BM_BareGeometry(benchmark::State& state) {
  Frame& f = TheFrame();
  SDL_Renderer* r = f.platform->renderer();
  const vt::GameArea& a = f.platform->gameArea();
  const SDL_Rect viewport{a.x, a.y, a.w, a.h};
  for (auto _ : state) {
    SDL_RenderSetViewport(r, nullptr);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    SDL_RenderSetViewport(r, &viewport);
    for (const auto& c : f.calls) {
      SDL_RenderSetClipRect(r, c.clip.w > 0 ? &c.clip : nullptr);
      if (c.texture)
        SDL_SetTextureBlendMode(c.texture, c.blend);
      else
        SDL_SetRenderDrawBlendMode(r, c.blend);
      SDL_RenderGeometry(r, c.texture, c.vertices.data(), static_cast<int>(c.vertices.size()),
                         nullptr, 0);
    }
    SDL_RenderPresent(r);
  }
}
BENCHMARK(BM_BareGeometry)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// A whole frame of the game: the engine's update and its draw list, then drawing.
void BM_WholeFrame(benchmark::State& state) {
  Frame& f = TheFrame();
  f.platform->SetKeepDrawList(false);
  for (auto _ : state) f.platform->StepFrames(*f.engine, 1);
  f.platform->SetKeepDrawList(true);
}
BENCHMARK(BM_WholeFrame)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Iterations(60);

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    if (std::string(argv[i]) == "--scene" && i + 1 < argc)
      g_scene = argv[++i];
    else if (std::string(argv[i]) == "--enemies" && i + 1 < argc)
      g_enemies = std::atoi(argv[++i]);
    else
      rest.push_back(argv[i]);
  }
  int n = static_cast<int>(rest.size());
  benchmark::Initialize(&n, rest.data());
  Frame& f = TheFrame();
  // Where the time goes: the costliest SDL calls of the frame, each timed on its own.
  {
    SDL_Renderer* r = f.platform->renderer();
    struct Cost {
      double ms;
      size_t call;
    };
    std::vector<Cost> costs;
    for (size_t i = 0; i < f.calls.size(); ++i) {
      const auto& c = f.calls[i];
      const uint64_t t0 = SDL_GetPerformanceCounter();
      for (int k = 0; k < 5; ++k) {
        SDL_RenderSetClipRect(r, c.clip.w > 0 ? &c.clip : nullptr);
        if (c.texture)
          SDL_SetTextureBlendMode(c.texture, c.blend);
        else
          SDL_SetRenderDrawBlendMode(r, c.blend);
        SDL_RenderGeometry(r, c.texture, c.vertices.data(), static_cast<int>(c.vertices.size()),
                           nullptr, 0);
        SDL_RenderFlush(r);
      }
      costs.push_back({static_cast<double>(SDL_GetPerformanceCounter() - t0) * 1000.0 / 5 /
                           static_cast<double>(SDL_GetPerformanceFrequency()),
                       i});
    }
    std::sort(costs.begin(), costs.end(), [](const Cost& a, const Cost& b) { return a.ms > b.ms; });
    for (size_t k = 0; k < std::min<size_t>(8, costs.size()); ++k) {
      const auto& c = f.calls[costs[k].call];
      int tw = 0, th = 0;
      if (c.texture) SDL_QueryTexture(c.texture, nullptr, nullptr, &tw, &th);
      std::fprintf(
          stderr, "frame bench: call %zu: %.2f ms, %zu triangles, texture %dx%d, blend %d\n",
          costs[k].call, costs[k].ms, c.vertices.size() / 3, tw, th, static_cast<int>(c.blend));
    }
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
