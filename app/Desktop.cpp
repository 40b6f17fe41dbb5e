#include "app/Desktop.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iostream>

#include "Engine/Engine.h"
#include "Platform/Posix/PosixStorage.h"
#include "Platform/Sdl/GameFont.h"
#include "Platform/Sdl/OffscreenPlatform.h"
#include "Platform/Sdl/SdlPlatform.h"
#include "app/AutomationDriver.h"
#include "app/Game.h"

namespace vespertop {
namespace {

// The picture size of the offscreen modes: the headless driver's screen, unless asked.
constexpr int kOffscreenW = 720, kOffscreenH = 1280;

vt::FontChoice GameFont(const vt::EngineConfig& config) {
  std::vector<std::filesystem::path> roots{config.contentRoot};
  roots.insert(roots.end(), config.extraContentRoots.begin(), config.extraContentRoots.end());
  return vt::FindGameFont(roots);
}

// For the start-up figure (bench/Sdl/desktop-figures.sh): with VESPERTOP_REPORT_FIRST_FRAME
// set, the window prints the wall-clock time at which its first frame was shown, then quits.
bool ReportFirstFrameAsked() {
  const char* report = std::getenv("VESPERTOP_REPORT_FIRST_FRAME");
  return report && *report && *report != '0';
}

void ReportFirstFrame() {
  timespec t;
  clock_gettime(CLOCK_REALTIME, &t);
  std::printf("first frame %ld.%09ld\n", static_cast<long>(t.tv_sec), static_cast<long>(t.tv_nsec));
  std::fflush(stdout);
}

bool LoadFirstScene(vt::Engine& engine, const Options& options) {
  if (engine.scenes().LoadSceneNow(options.scene)) return true;
  std::fprintf(stderr, "vespertop: there is no scene named \"%s\"\n", options.scene.c_str());
  return false;
}

}  // namespace

int RunWindow(const Options& options) {
  vt::WindowOptions wo;
  if (options.width) wo.width = *options.width, wo.height = *options.height;
  wo.fullscreen = options.fullscreen;
  std::string error;
  vt::PosixStorage files;
  std::unique_ptr<vt::SdlPlatform> platform = vt::SdlPlatform::Open(files, wo, error);
  if (!platform) {
    std::fprintf(stderr,
                 "vespertop: cannot open the game's window: %s. (--screenshot and --automation "
                 "need no display.)\n",
                 error.c_str());
    return 1;
  }
  const vt::EngineConfig config = MakeEngineConfig(options, files);
  vt::Engine engine(*platform, config);
  if (options.verbose) engine.log().SetEcho(stderr);
  platform->Attach(engine.resources(), engine.log(), GameFont(config));
  if (!LoadFirstScene(engine, options)) return 2;
  const bool reportFirstFrame = ReportFirstFrameAsked();
  while (!platform->quitRequested()) {
    if (platform->inBackground()) {
      platform->WaitInBackground();
      continue;
    }
    engine.RunFrame();
    if (reportFirstFrame && platform->framesPresented() > 0) {
      ReportFirstFrame();
      break;
    }
    platform->PaceFrame();
  }
  return 0;
}

namespace {

// Runs `play` with the game on an offscreen surface of the asked size and its first scene loaded;
// a surface that cannot be drawn on or a scene that cannot be loaded ends it first (1 and 2).
template <class Play>
int RunOffscreen(const Options& options, Play play) {
  const int w = options.width.value_or(kOffscreenW), h = options.height.value_or(kOffscreenH);
  vt::PosixStorage files;
  vt::OffscreenPlatform platform(files, w, h);
  const vt::EngineConfig config = MakeEngineConfig(options, files);
  vt::Engine engine(platform, config);
  if (options.verbose) engine.log().SetEcho(stderr);
  std::string error;
  if (!platform.Attach(engine.resources(), engine.log(), GameFont(config), error)) {
    std::fprintf(stderr, "vespertop: cannot draw offscreen: %s\n", error.c_str());
    return 1;
  }
  if (!LoadFirstScene(engine, options)) return 2;
  return play(engine, platform);
}

}  // namespace

int RunScreenshot(const Options& options) {
  return RunOffscreen(options, [&options](vt::Engine& engine, vt::OffscreenPlatform& platform) {
    // Only the last frame is drawn: the ones before only move the game on.
    const long frames =
        std::max(1L, std::lround(options.seconds.value_or(1.0) * vt::NullPlatform::kFrameRate));
    platform.SetDrawing(false);
    platform.StepFrames(engine, frames - 1);
    platform.SetDrawing(true);
    platform.StepFrames(engine, 1);
    std::string error;
    if (!platform.SavePng(*options.screenshot, error)) {
      std::fprintf(stderr, "vespertop: %s\n", error.c_str());
      return 1;
    }
    return 0;
  });
}

int RunRenderedAutomation(const Options& options, void (*registerCommands)(AutomationDriver&)) {
  return RunOffscreen(
      options, [registerCommands](vt::Engine& engine, vt::OffscreenPlatform& platform) {
        AutomationDriver driver(engine, platform);
        registerCommands(driver);
        driver.Register("screenshot", [&platform](const vt::Json& req) {
          const std::string path = RequireString(req, "path");
          std::string err;
          if (!platform.SavePng(path, err)) throw CommandError(err);
          return vt::Json{
              {"path", path}, {"width", platform.surface()->w}, {"height", platform.surface()->h}};
        });
        std::ios::sync_with_stdio(false);
        return driver.Run(std::cin, std::cout);
      });
}

}  // namespace vespertop
