#include "app/EngineCommands.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "Engine/Button.h"
#include "Engine/Engine.h"
#include "Engine/NullPlatform.h"
#include "Engine/UISystem.h"
#include "app/AutomationDriver.h"
#include "app/StateSections.h"

namespace vespertop {
namespace {

// Far outside any screen, but still exact as a float pixel.
constexpr double kMaxPixel = 1e6;

vt::PointerEvent::Kind ActionOf(const std::string& action) {
  if (action == "down") return vt::PointerEvent::Kind::Down;
  if (action == "move") return vt::PointerEvent::Kind::Move;
  if (action == "up") return vt::PointerEvent::Kind::Up;
  throw CommandError("\"action\" must be \"down\", \"move\" or \"up\", not \"" + action + "\"");
}

double RequirePixel(const vt::Json& req, const char* key) {
  const double v = RequireNumber(req, key);
  if (!std::isfinite(v) || std::abs(v) > kMaxPixel)
    throw CommandError(std::string("\"") + key + "\" must be a finite pixel position");
  return v;
}

// Wall-clock seconds as a whole number, within a few thousand years of 1970.
int64_t RequireWallSeconds(const vt::Json& req, const char* key) {
  const double v = RequireNumber(req, key);
  if (!std::isfinite(v) || v != std::floor(v) || std::abs(v) > 1e11)
    throw CommandError(std::string("\"") + key + "\" must be a whole number of seconds");
  return static_cast<int64_t>(v);
}

}  // namespace

void RegisterEngineCommands(AutomationDriver& driver) {
  vt::Engine& engine = driver.engine();
  vt::NullPlatform& platform = driver.platform();

  // One raw event, seen by the game on the next frame. Everything is checked before anything
  // is queued.
  driver.Register("pointer", [&platform](const vt::Json& req) {
    vt::PointerEvent e;
    e.kind = ActionOf(RequireString(req, "action"));
    const double x = RequirePixel(req, "x");
    const double y = RequirePixel(req, "y");
    e.position = {static_cast<float>(x), static_cast<float>(y)};
    platform.InjectPointer(e);
    return vt::Json::object();
  });

  // The virtual wall clock (seconds since 1970): read it, move it by "advance" seconds or "set"
  // it, without running a frame. Waits that outlast the process (the reward panel's) use it.
  driver.Register("wall_clock", [&platform](const vt::Json& req) {
    if (req.contains("advance") && req.contains("set"))
      throw CommandError("give \"advance\" or \"set\", not both");
    if (req.contains("advance")) platform.AdvanceWallClock(RequireWallSeconds(req, "advance"));
    if (req.contains("set")) platform.SetWallClock(RequireWallSeconds(req, "set"));
    vt::Json reply = vt::Json::object();
    reply["wallClock"] = platform.WallClock();
    return reply;
  });

  driver.Register("click", [&engine](const vt::Json& req) {
    const std::string path = RequireString(req, "path");
    vt::Button* button = engine.ui().FindButton(path);
    if (!button) throw CommandError("there is no button at \"" + path + "\"");
    vt::Json reply = vt::Json::object();
    const bool clicked = button->Click();
    reply["clicked"] = clicked;
    if (!clicked) reply["why"] = button->lastRefusal();
    return reply;
  });

  driver.Register("ui", [&engine](const vt::Json&) {
    vt::Json elements = vt::Json::array();
    for (const vt::UIElementInfo& e : engine.ui().ShownElements())
      elements.push_back(vt::Json{{"path", e.path},
                                  {"kind", e.kind},
                                  {"text", e.text},
                                  {"interactable", e.interactable},
                                  {"op", e.op},
                                  {"rect", {e.rect.x, e.rect.y, e.rect.width, e.rect.height}}});
    vt::Json reply = vt::Json::object();
    reply["elements"] = std::move(elements);
    return reply;
  });

  // The clip paths started since the last "state", and the vibrations so far.
  AddStateSection(driver, "sounds", [&platform]() -> std::optional<vt::Json> {
    return vt::Json(platform.TakeStartedSounds());
  });
  AddStateSection(driver, "vibrations",
                  [&platform]() -> std::optional<vt::Json> { return platform.vibrations(); });
}

}  // namespace vespertop
