#include "app/Desktop.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iostream>

#include "Engine/Engine.h"
#include "Engine/ReplayPlatform.h"
#include "Platform/Posix/PosixStorage.h"
#include "Platform/Sdl/GameFont.h"
#include "Platform/Sdl/OffscreenPlatform.h"
#include "Platform/Sdl/SdlPlatform.h"
#include "app/AutomationDriver.h"
#include "app/Game.h"
#include "app/ReplayCommands.h"
#include "app/ReplaySession.h"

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
  ReplayFile replay;  // read first: a bad file is told before any window opens
  if (options.replay && !ReadReplayFile(files, *options.replay, replay)) return 2;
  std::unique_ptr<vt::SdlPlatform> platform = vt::SdlPlatform::Open(files, wo, error);
  if (!platform) {
    std::fprintf(stderr,
                 "vespertop: cannot open the game's window: %s. (--screenshot and --automation "
                 "need no display.)\n",
                 error.c_str());
    return 1;
  }
  const vt::EngineConfig config = MakeEngineConfig(options, files);
  vt::ReplayPlatform replays(*platform);
  vt::Engine engine(replays, config);
  if (options.verbose) engine.log().SetEcho(stderr);
  platform->Attach(engine.resources(), engine.log(), GameFont(config));
  ReplaySession session(engine, replays);
  if (options.replay)
    session.Play(replay);
  else if (!LoadFirstScene(engine, options))
    return 2;
  const bool reportFirstFrame = ReportFirstFrameAsked();
  // A replay runs `speed` frames for every frame shown (only the last one is drawn).
  const double speed = options.speed.value_or(1.0);
  double owed = 0;
  while (!platform->quitRequested()) {
    if (platform->inBackground()) {
      platform->WaitInBackground();
      continue;
    }
    if (session.playing() && !session.watching()) {
      if (session.playbackOver()) {
        // The replay's end: the game goes on from there, on its files in memory.
        replays.EndPlayback();
      } else {
        owed += speed;
        while (owed >= 1 && !session.playbackOver()) {
          owed -= 1;
          replays.SetDrawing(owed < 1);
          engine.RunFrame();
        }
        replays.SetDrawing(true);
        platform->PaceFrame();
        continue;
      }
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
// With --replay the replay is played instead of loading a scene, on a surface of the replay's
// screen unless --size says otherwise; `play` starts at the replay's first frame.
template <class Play>
int RunOffscreen(const Options& options, Play play) {
  vt::PosixStorage files;
  ReplayFile replay;
  if (options.replay && !ReadReplayFile(files, *options.replay, replay)) return 2;
  int w = options.width.value_or(kOffscreenW), h = options.height.value_or(kOffscreenH);
  if (options.replay && !options.width) w = replay.screenWidth, h = replay.screenHeight;
  vt::OffscreenPlatform platform(files, w, h);
  const vt::EngineConfig config = MakeEngineConfig(options, files);
  vt::ReplayPlatform replays(platform);
  vt::Engine engine(replays, config);
  if (options.verbose) engine.log().SetEcho(stderr);
  std::string error;
  if (!platform.Attach(engine.resources(), engine.log(), GameFont(config), error)) {
    std::fprintf(stderr, "vespertop: cannot draw offscreen: %s\n", error.c_str());
    return 1;
  }
  ReplaySession session(engine, replays);
  if (options.replay)
    session.Play(replay);
  else if (!LoadFirstScene(engine, options))
    return 2;
  return play(engine, platform, replays, session);
}

}  // namespace

int RunScreenshot(const Options& options) {
  return RunOffscreen(options, [&options](vt::Engine& engine, vt::OffscreenPlatform& platform,
                                          vt::ReplayPlatform& replays, ReplaySession& session) {
    // Only the last frame is drawn: the ones before only move the game on. A replay shorter
    // than the time asked for goes on live from its end.
    const long frames =
        std::max(1L, std::lround(options.seconds.value_or(1.0) * vt::NullPlatform::kFrameRate));
    platform.SetDrawing(false);
    for (long i = 0; i < frames; ++i) {
      if (session.playbackOver()) replays.EndPlayback();
      if (i == frames - 1) platform.SetDrawing(true);
      platform.StepFrames(engine, 1);
    }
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
      options, [registerCommands](vt::Engine& engine, vt::OffscreenPlatform& platform,
                                  vt::ReplayPlatform& replays, ReplaySession& session) {
        // A replay is played to its end first, drawing only its last frame.
        if (session.playing()) {
          while (!session.playbackOver()) {
            platform.SetDrawing(replays.playbackTrack().frames - replays.playbackFrame() <= 1);
            platform.StepFrames(engine, 1);
          }
          replays.EndPlayback();
          platform.SetDrawing(true);
        }
        AutomationDriver driver(engine, platform);
        registerCommands(driver);
        RegisterReplayCommands(driver, session);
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
