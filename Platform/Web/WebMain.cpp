// The game in the browser. The page (web/index.html) mounts the browser's storage (IndexedDB) at
// the save folder and reads it in before main() runs; main() opens the canvas as SDL's window,
// loads the first scene and hands the frame loop to the browser. After each frame in which a
// save changed a file, the storage is written back once (web/pre.js keeps one write at a time).
//
// The page's automation hook, vespertop_request(line), answers the automation driver's JSON
// requests that read the game or act through its UI (state, ui, click, ...); the game plays in
// real time, so stepping and injected pointer events are for the headless driver only, and
// touches come from the browser. Two requests of its own: "where" tells where on the page a UI
// element or a board cell is, for a test that touches it, and "frame_times" what the frames
// since the last one cost.

#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Engine/Camera.h"
#include "Engine/Engine.h"
#include "Engine/Files.h"
#include "Engine/Node.h"
#include "Engine/RectTransform.h"
#include "Engine/TypeRegistry.h"
#include "Platform/Posix/PosixStorage.h"
#include "Platform/Sdl/GameFont.h"
#include "Platform/Sdl/SdlPlatform.h"
#include "Platform/Web/WebPlatform.h"
#include "Script/Play/MainPlay.h"
#include "app/AllCommands.h"
#include "app/AutomationDriver.h"
#include "app/Game.h"
#include "app/Options.h"

namespace {

// Where the page puts things in the module's file system.
constexpr const char* kContent = "/content";
constexpr const char* kSaveFolder = "/save";

struct WebGame {
  std::unique_ptr<vt::WebPlatform> platform;
  std::unique_ptr<vt::Engine> engine;
  std::unique_ptr<vespertop::AutomationDriver> driver;
  std::string reply;
};
WebGame* g_game = nullptr;
bool g_storageChanged = false;

// What the frames cost in the page's thread, for the figures: frames run, their total and
// longest time, since the last "frame_times" request.
struct FrameTimes {
  long frames = 0;
  double totalMs = 0, longestMs = 0;
} g_frameTimes;

void Frame() {
  const double start = emscripten_get_now();
  g_game->platform->Frame(*g_game->engine);
  const double ms = emscripten_get_now() - start;
  ++g_frameTimes.frames;
  g_frameTimes.totalMs += ms;
  g_frameTimes.longestMs = std::max(g_frameTimes.longestMs, ms);
  static bool shown = false;
  if (!shown && g_game->platform->sdl().framesPresented() > 0) {
    shown = true;
    EM_ASM(Module.vespertopFirstFrame());
  }
  if (g_storageChanged) {
    g_storageChanged = false;
    EM_ASM(Module.vespertopSyncStorage());
  }
}

// The requests the hook answers: those that read the game or go through its own UI.
const std::set<std::string, std::less<>> kLiveCommands = {
    "state", "statics", "log", "ui", "click", "save", "set_save", "where", "frame_times"};

// A game pixel (origin at the bottom left of the game's 9:16 area) as a point of the page (CSS
// pixels, origin at the top left of the canvas), where a finger would touch it.
vt::Json PagePoint(vt::SdlPlatform& sdl, vt::Vector2 game) {
  int windowW = 0, windowH = 0, drawW = 0, drawH = 0;
  SDL_GetWindowSize(sdl.window(), &windowW, &windowH);
  SDL_GetRendererOutputSize(sdl.renderer(), &drawW, &drawH);
  const vt::GameArea& a = sdl.gameArea();
  const double sx = windowW > 0 ? static_cast<double>(drawW) / windowW : 1.0;
  const double sy = windowH > 0 ? static_cast<double>(drawH) / windowH : 1.0;
  return vt::Json{{"x", (a.x + game.x) / sx}, {"y", (a.y + a.h - game.y) / sy}};
}

// "where": the page point of a UI element's centre ({"path": ...}) or of a board cell
// ({"cell": [x, y], "depth": d}: depth -2 is where a finger holds a dragged line on that cell).
vt::Json Where(const vt::Json& req) {
  vt::Engine& engine = *g_game->engine;
  vt::SdlPlatform& sdl = g_game->platform->sdl();
  if (req.contains("path")) {
    const std::string path = vespertop::RequireString(req, "path");
    const vt::Node* node = engine.world().Find(path);
    if (!node) throw vespertop::CommandError("there is no node at \"" + path + "\"");
    return PagePoint(sdl, vt::UIRectOf(*node).center());
  }
  const vt::Json& cell = req.contains("cell") ? req["cell"] : vt::Json();
  if (!cell.is_array() || cell.size() != 2 || !cell[0].is_number() || !cell[1].is_number())
    throw vespertop::CommandError("\"where\" needs a \"path\" or a \"cell\" [x, y]");
  MainPlay* play = MainPlay::Self();
  vt::Camera* camera = vt::Camera::Main(engine.world());
  if (!play || !camera) throw vespertop::CommandError("no play scene is loaded");
  const float depth =
      req.contains("depth") ? static_cast<float>(vespertop::RequireNumber(req, "depth")) : 0;
  const vt::Vector3 p = camera->WorldToScreenPoint(
      play->origin() + vt::Vector3(cell[0].get<float>(), cell[1].get<float>(), depth));
  return PagePoint(sdl, {p.x, p.y});
}

}  // namespace

extern "C" {

// One automation request (a JSON object on one line) in, one JSON reply out. The reply stays
// valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* vespertop_request(const char* line) {
  if (!g_game) return R"({"ok":false,"error":"the game has not started"})";
  g_game->platform->Record();
  const vt::Json request = vt::Json::parse(line, nullptr, false);
  if (request.is_object() && request.contains("cmd") && request["cmd"].is_string() &&
      !kLiveCommands.count(request["cmd"].get<std::string>())) {
    g_game->reply = vt::Json{{"ok", false},
                             {"error", "\"" + request["cmd"].get<std::string>() +
                                           "\" is for the headless driver; the page plays in "
                                           "real time by touch"}}
                        .dump();
    return g_game->reply.c_str();
  }
  g_game->reply = g_game->driver->HandleLine(line);
  return g_game->reply.c_str();
}

}  // extern "C"

// The player's files: the POSIX calls on emscripten's file system, whose save folder is the
// browser's database (IDBFS). Each replace, rename or removal marks the frame, and the frame's end
// copies the folder out to the database once.
class WebStorage : public vt::PosixStorage {
 protected:
  void Changed(const Path& /*folder*/) override { g_storageChanged = true; }
};

int main(int argc, char** argv) {
  // The page passes its address's query as options (?seed=3&scene=Play).
  std::vector<std::string> args(argv + 1, argv + argc);
  vespertop::ParseResult parsed = vespertop::ParseOptions(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "vespertop: %s (the address's options are ignored)\n",
                 parsed.error.c_str());
    parsed = vespertop::ParseOptions({});
  }
  vespertop::Options options = parsed.options;
  options.contentDir = kContent;
  options.dataDir = kSaveFolder;
  try {
    vespertop::RegisterAllTypes();
  } catch (const vt::TypeNameTaken& e) {
    std::fprintf(stderr, "vespertop: %s\n", e.what());
    return 70;
  }

  // WebGL: SDL's software renderer would draw a quarter of the canvas at a pixel ratio of 2.
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
  // Keyboard events stay with the page (its own shortcuts, the browser's).
  SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
  vt::WindowOptions wo;
  std::string error;
  static WebStorage files;
  std::unique_ptr<vt::SdlPlatform> sdl = vt::SdlPlatform::Open(files, wo, error);
  if (!sdl) {
    std::fprintf(stderr, "vespertop: cannot draw on the page: %s\n", error.c_str());
    return 1;
  }
  auto* game = new WebGame;
  game->platform = std::make_unique<vt::WebPlatform>(std::move(sdl));
  const vt::EngineConfig config = vespertop::MakeEngineConfig(options, files);
  game->engine = std::make_unique<vt::Engine>(*game->platform, config);
  if (options.verbose) game->engine->log().SetEcho(stderr);
  game->platform->sdl().Attach(game->engine->resources(), game->engine->log(),
                               vt::FindGameFont({config.contentRoot}));
  if (!game->engine->scenes().LoadSceneNow(options.scene)) {
    std::fprintf(stderr, "vespertop: there is no scene named \"%s\"\n", options.scene.c_str());
    if (!game->engine->scenes().LoadSceneNow("Menu")) return 2;
  }
  game->driver =
      std::make_unique<vespertop::AutomationDriver>(*game->engine, game->platform->recorder());
  vespertop::RegisterAllCommands(*game->driver);
  game->driver->Register("where", Where);
  game->driver->Register("frame_times", [](const vt::Json&) {
    const FrameTimes t = std::exchange(g_frameTimes, {});
    return vt::Json{{"frames", t.frames},
                    {"meanMs", t.frames ? t.totalMs / static_cast<double>(t.frames) : 0.0},
                    {"longestMs", t.longestMs},
                    {"presented", g_game->platform->sdl().framesPresented()}};
  });
  g_game = game;
  EM_ASM(Module.vespertopStarted());
  // The browser calls Frame() before each repaint; main() returns and the game lives on.
  emscripten_set_main_loop(Frame, 0, 0);
  return 0;
}
