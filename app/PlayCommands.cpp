#include "app/PlayCommands.h"

#include <cmath>
#include <string>

#include "Engine/Camera.h"
#include "Engine/Engine.h"
#include "Engine/Input.h"
#include "Engine/NullPlatform.h"
#include "Engine/TypeRegistry.h"
#include "Script/Board/DragPreview.h"
#include "Script/Board/MainTile.h"
#include "Script/Board/MainTouch.h"
#include "Script/Board/MoveHint.h"
#include "Script/Play/MainPlay.h"
#include "app/AutomationDriver.h"
#include "app/StateSections.h"

namespace vespertop {
namespace {

// The longest wait_input: an hour of game time.
constexpr double kMaxWaitSeconds = 3600;
constexpr int kMaxDragFrames = 600;
// A finger on the screen point of a cell at this depth holds the dragged line on that cell:
// the drag plane stands there while a tile is held.
constexpr float kHoldDepth = -2;

struct Cell {
  float x = 0;
  float y = 0;
};

Cell RequireCell(const vt::Json& request, const char* key) {
  auto it = request.find(key);
  if (it == request.end()) throw CommandError(std::string("missing \"") + key + "\"");
  const vt::Json& j = *it;
  if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
    throw CommandError(std::string("\"") + key + "\" must be a cell [x, y] of two numbers");
  const double x = j[0].get<double>();
  const double y = j[1].get<double>();
  // Far beyond the board a cell means nothing; keep the numbers small enough for a float.
  if (!std::isfinite(x) || !std::isfinite(y) || std::abs(x) > 100 || std::abs(y) > 100)
    throw CommandError(std::string("\"") + key + "\" must be a cell of finite numbers within 100");
  return {static_cast<float>(x), static_cast<float>(y)};
}

// The play scene's controller, its input and the camera the input reads through.
struct PlayParts {
  MainPlay* play = nullptr;
  MainTouch* touch = nullptr;
  vt::Camera* camera = nullptr;
};

PlayParts RequirePlay(vt::Engine& engine) {
  PlayParts parts;
  parts.play = MainPlay::Self();
  if (!parts.play) throw CommandError("no play scene is loaded");
  parts.touch = parts.play->mainTouch.get();
  if (!parts.touch) throw CommandError("the play scene has no board input");
  parts.camera = vt::Camera::Main(engine.world());
  if (!parts.camera) throw CommandError("the play scene has no camera");
  return parts;
}

vt::Vector2 ScreenOf(const PlayParts& parts, Cell cell, float depth) {
  const vt::Vector3 p =
      parts.camera->WorldToScreenPoint(parts.play->origin() + vt::Vector3(cell.x, cell.y, depth));
  return {p.x, p.y};
}

bool AnyTileMoving(const MainPlay& play) {
  for (const auto& t : play.TileG)
    if (t && t->moving()) return true;
  return false;
}

void Press(vt::Engine& engine, vt::NullPlatform& platform, vt::PointerEvent::Kind kind,
           vt::Vector2 at) {
  platform.InjectPointer({kind, at});
  platform.StepFrames(engine, 1);
}

// Where the pointer is held after a drag that did not let go, for the request that ends it.
struct HeldPointer {
  bool held = false;
  vt::Vector2 at{0, 0};
};
HeldPointer& Held() {
  static HeldPointer held;
  return held;
}

// A line still held by a drag that did not let go is let go where it is (which commits its move
// if it stands shifted), as the next request's press would.
// True when it let a line go.
bool EndHeld(vt::Engine& engine, vt::NullPlatform& platform) {
  HeldPointer& held = Held();
  if (!held.held) return false;
  held.held = false;
  if (!engine.input().pointerHeld()) return false;
  Press(engine, platform, vt::PointerEvent::Kind::Up, held.at);
  return true;
}

// The gate, once a held line may have been let go by this request.
void RequireOpenGate(const PlayParts& parts, bool letGo) {
  if (parts.touch->touch_Key) return;
  throw CommandError(letGo ? "the held line was let go and its move began; the input gate is closed"
                           : "the input gate is closed");
}

vt::Json PreviewState(const MainPlay& play) {
  const DragPreview* preview = play.node().GetComponent<DragPreview>();
  if (!preview || !preview->shown()) return nullptr;
  vt::Json out = vt::Json::object();
  vt::Json cells = vt::Json::array();
  for (const TileCell& c : preview->pass().cleared)
    cells.push_back(vt::FieldCodec<TileCell>::Write(c));
  out["cells"] = std::move(cells);
  out["power"] = preview->pass().power;
  return out;
}

vt::Json HintState(const MainPlay& play) {
  const MoveHint* hint = play.node().GetComponent<MoveHint>();
  if (!hint || !hint->shown()) return nullptr;
  vt::Json out = vt::Json::object();
  out["from"] = vt::FieldCodec<TileCell>::Write(MoveHint::DragFrom(hint->move()));
  out["to"] = vt::FieldCodec<TileCell>::Write(MoveHint::DragTo(hint->move()));
  return out;
}

vt::Json PlayState() {
  MainPlay* play = MainPlay::Self();
  vt::Json out = vt::Json::object();
  if (const vt::TypeInfo* type = vt::TypeRegistry::Global().Find(typeid(MainPlay)))
    out = type->DumpFields(*play);
  MainTouch* touch = play->mainTouch.get();
  out["touch_Key"] = touch ? touch->touch_Key : false;
  out["boardBusy"] = play->boardBusy();
  out["readyForMove"] = play->ReadyForMove();  // the board can take a move (the gate may wait)
  out["gridProblems"] = play->GridProblems();  // "" on a quiet, sound board
  out["preview"] = PreviewState(*play);        // while a line is held, else null
  out["hint"] = HintState(*play);              // while a hint shows, else null
  return out;
}

vt::Json TilesState() {
  vt::Json out = vt::Json::array();
  for (const auto& t : MainPlay::Self()->TileG) {
    if (!t) continue;
    vt::Json tile = vt::Json::object();
    tile["TilePos"] = vt::FieldCodec<TileCell>::Write(t->TilePos);
    tile["Value"] = t->Value;
    tile["Friend"] = t->Friend;
    tile["TileStart_Key"] = t->TileStart_Key;
    out.push_back(std::move(tile));
  }
  return out;
}

}  // namespace

void RegisterPlayCommands(AutomationDriver& driver) {
  vt::Engine& engine = driver.engine();
  vt::NullPlatform& platform = driver.platform();

  driver.Register("drag", [&engine, &platform](const vt::Json& req) {
    const Cell from = RequireCell(req, "from");
    const Cell to = RequireCell(req, "to");
    int frames = 8;
    if (req.contains("frames")) {
      const double f = RequireNumber(req, "frames");
      if (!std::isfinite(f) || f < 1 || f > kMaxDragFrames || f != std::floor(f))
        throw CommandError("\"frames\" must be a whole number from 1 to " +
                           std::to_string(kMaxDragFrames));
      frames = static_cast<int>(f);
    }
    bool release = true;
    if (auto it = req.find("release"); it != req.end()) {
      if (!it->is_boolean()) throw CommandError("\"release\" must be true or false");
      release = it->get<bool>();
    }
    RequirePlay(engine);
    const bool letGo = EndHeld(engine, platform);
    PlayParts parts = RequirePlay(engine);
    RequireOpenGate(parts, letGo);
    if (engine.input().pointerHeld()) throw CommandError("the pointer is already down");

    vt::Vector2 at = ScreenOf(parts, from, 0);
    Press(engine, platform, vt::PointerEvent::Kind::Down, at);
    // The scene may have changed under the pointer; look the parts up again.
    parts = RequirePlay(engine);
    const bool picked = parts.touch->heldTile() != nullptr;
    const bool tapped = !picked && !parts.touch->touch_Key;  // a five-run tile went off
    const vt::Vector2 start = at;
    const vt::Vector2 end = ScreenOf(parts, to, kHoldDepth);
    for (int k = 1; k <= frames; ++k) {
      const float f = static_cast<float>(k) / static_cast<float>(frames);
      at = {start.x + (end.x - start.x) * f, start.y + (end.y - start.y) * f};
      Press(engine, platform, vt::PointerEvent::Kind::Move, at);
    }
    if (release)
      Press(engine, platform, vt::PointerEvent::Kind::Up, at);
    else
      Held() = {true, at};
    vt::Json reply = vt::Json::object();
    reply["picked"] = picked;
    reply["tapped"] = tapped;
    MainPlay* play = MainPlay::Self();
    MainTouch* touch = play ? play->mainTouch.get() : nullptr;
    reply["moved"] = picked && touch && !touch->touch_Key;
    reply["frames"] = frames + (release ? 2 : 1);
    return reply;
  });

  driver.Register("tap", [&engine, &platform](const vt::Json& req) {
    const Cell cell = RequireCell(req, "cell");
    RequirePlay(engine);
    const bool letGo = EndHeld(engine, platform);
    PlayParts parts = RequirePlay(engine);
    RequireOpenGate(parts, letGo);
    if (engine.input().pointerHeld()) throw CommandError("the pointer is already down");
    const vt::Vector2 at = ScreenOf(parts, cell, 0);
    Press(engine, platform, vt::PointerEvent::Kind::Down, at);
    MainPlay* play = MainPlay::Self();
    MainTouch* touch = play ? play->mainTouch.get() : nullptr;
    const bool triggered = touch && !touch->touch_Key;
    Press(engine, platform, vt::PointerEvent::Kind::Up, at);
    vt::Json reply = vt::Json::object();
    reply["triggered"] = triggered;
    return reply;
  });

  if (!driver.Has("pointer")) {
    driver.Register("pointer", [&platform](const vt::Json& req) {
      const std::string action = RequireString(req, "action");
      vt::PointerEvent e;
      if (action == "down")
        e.kind = vt::PointerEvent::Kind::Down;
      else if (action == "move")
        e.kind = vt::PointerEvent::Kind::Move;
      else if (action == "up")
        e.kind = vt::PointerEvent::Kind::Up;
      else
        throw CommandError("\"action\" must be \"down\", \"move\" or \"up\"");
      const double x = RequireNumber(req, "x");
      const double y = RequireNumber(req, "y");
      if (!std::isfinite(x) || !std::isfinite(y) || std::abs(x) > 1e6 || std::abs(y) > 1e6)
        throw CommandError("\"x\" and \"y\" must be finite pixel positions");
      e.position = {static_cast<float>(x), static_cast<float>(y)};
      platform.InjectPointer(e);
      return vt::Json::object();
    });
  }

  driver.Register("wait_input", [&engine, &platform](const vt::Json& req) {
    double timeout = 30;
    if (req.contains("timeout")) {
      timeout = RequireNumber(req, "timeout");
      if (!std::isfinite(timeout) || timeout < 0 || timeout > kMaxWaitSeconds)
        throw CommandError("\"timeout\" must be from 0 to " +
                           std::to_string(static_cast<int>(kMaxWaitSeconds)) + " seconds");
    }
    // Only the controller is needed: its input registers itself on the scene's first frame.
    if (!MainPlay::Self()) throw CommandError("no play scene is loaded");
    auto open = [] {
      MainPlay* play = MainPlay::Self();
      MainTouch* touch = play ? play->mainTouch.get() : nullptr;
      // Open, and a board to play on: no tile moving and nothing left to resolve (the gate
      // first opens when a stage's enemies arrive, a moment before the board fills).
      return touch && touch->touch_Key && !AnyTileMoving(*play) && !play->boardBusy();
    };
    const long maxFrames = static_cast<long>(std::ceil(timeout * vt::NullPlatform::kFrameRate));
    long frames = 0;
    while (!open() && frames < maxFrames) {
      platform.StepFrames(engine, 1);
      ++frames;
    }
    vt::Json reply = vt::Json::object();
    reply["open"] = open();
    reply["waited"] = static_cast<double>(frames) / vt::NullPlatform::kFrameRate;
    return reply;
  });

  AddStateSection(driver, "play", []() -> std::optional<vt::Json> {
    if (!MainPlay::Self()) return std::nullopt;
    return PlayState();
  });
  AddStateSection(driver, "tiles", []() -> std::optional<vt::Json> {
    if (!MainPlay::Self()) return std::nullopt;
    return TilesState();
  });
}

}  // namespace vespertop
