// vespertop: the game's executable.

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "Engine/Engine.h"
#include "Engine/NullPlatform.h"
#include "Engine/ReplayPlatform.h"
#include "Engine/TypeRegistry.h"
#include "Platform/Posix/PosixStorage.h"
#include "app/AllCommands.h"
#include "app/AutomationDriver.h"
#include "app/Game.h"
#include "app/Options.h"
#include "app/ReplayCommands.h"
#include "app/ReplaySession.h"
#ifdef VESPERTOP_HAVE_SDL
#include "app/Desktop.h"
#endif

namespace {

// Turns the command line into one way of running the game and returns the process exit status.
// Help and version answer before anything is registered, and the types are registered before any
// front end starts. The headless path stacks a replay platform on the null platform and the engine
// on both, plays a replay or loads a scene, then answers commands from standard input on standard
// output.
int RunAutomation(const vespertop::Options& options) {
  vt::PosixStorage files;
  // The headless screen is the asked size, so that layout and screen points are those of a
  // screen of that size (a replay's own screen for a replay).
  vt::NullPlatform platform(files, options.width.value_or(720), options.height.value_or(1280));
  vt::ReplayPlatform replays(platform);
  vt::Engine engine(replays, vespertop::MakeEngineConfig(options, files));
  if (options.verbose) engine.log().SetEcho(stderr);
  vespertop::ReplaySession session(engine, replays);
  if (options.replay) {
    // The whole replay at once, then the requests.
    vespertop::ReplayFile replay;
    if (!vespertop::ReadReplayFile(files, *options.replay, replay)) return 2;
    platform.SetScreenSize(replay.screenWidth, replay.screenHeight);
    session.Play(replay);
    while (!session.playbackOver()) platform.StepFrames(engine, 1);
    replays.EndPlayback();
  } else if (!engine.scenes().LoadSceneNow(options.scene)) {
    // Reached only without a replay: when one is given, options.scene is not loaded here.
    std::fprintf(stderr, "vespertop: there is no scene named \"%s\"\n", options.scene.c_str());
    return 2;
  }
  vespertop::AutomationDriver driver(engine, platform);
  vespertop::RegisterAllCommands(driver);
  vespertop::RegisterReplayCommands(driver, session);
  // From here std::cin and std::cout may buffer apart from C stdio, so stdin and stdout must not
  // also be used through stdio calls.
  std::ios::sync_with_stdio(false);
  return driver.Run(std::cin, std::cout);
}

}  // namespace

int main(int argc, char** argv) {
  const vespertop::ParseResult parsed =
      vespertop::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "vespertop: %s\n\n%s", parsed.error.c_str(),
                 vespertop::UsageText().c_str());
    return 2;
  }
  const vespertop::Options& options = parsed.options;
  if (options.help) {
    std::fputs(vespertop::UsageText().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("vespertop %s\n", VESPERTOP_VERSION);
    return 0;
  }
  try {
    vespertop::RegisterAllTypes();
  } catch (const vt::TypeNameTaken& e) {
    std::fprintf(stderr, "vespertop: %s\n", e.what());  // two classes under one type name
    return 70;
  }
#ifdef VESPERTOP_HAVE_SDL
  // Automation wins over a screenshot, and a screenshot over the window, when several are asked
  // for.
  if (options.automation)
    return options.render
               ? vespertop::RunRenderedAutomation(options, vespertop::RegisterAllCommands)
               : RunAutomation(options);
  if (options.screenshot) return vespertop::RunScreenshot(options);
  return vespertop::RunWindow(options);
#else
  // Rendered automation needs SDL, so asking for it here ends in the message below and status 1.
  if (options.automation && !options.render) return RunAutomation(options);
  std::fputs(
      "vespertop: this build has no desktop front end (it was built without SDL2); run with "
      "--automation\n"
      "to play headless. See vespertop --help.\n",
      stderr);
  return 1;
#endif
}
