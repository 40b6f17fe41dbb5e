/*
 * Turns a replay into one line of JSON and back, with the checks on the way in. FromText fills a
 * fresh ReplayFile section by section, and its helpers put the place of the fault into the
 * ReplayError, so a caller gets a complete replay or none. ReadReplay checks the file before
 * reading it and adds the path to FromText's message. Writer and reader name the same keys: a
 * field added to ToJson also needs its key in CheckKeys and a read in FromText, or the files
 * written here are refused.
 */
#include "app/ReplayFile.h"

#include <cmath>
#include <initializer_list>

#include "Engine/JsonText.h"
#include "Script/Data/SystemSaveMain.h"

namespace vespertop {
namespace {

// Being noreturn, it lets Read() end in a catch block without a value to return.
[[noreturn]] void Bad(const std::string& what) {
  throw ReplayError(what);
}

// The object's keys must all be among `known`; each of `known` must be there.
void CheckKeys(const vt::Json& j, const std::string& where,
               std::initializer_list<const char*> known) {
  const std::string prefix = where.empty() ? "" : where + ": ";
  if (!j.is_object()) Bad(prefix + "expected an object, got " + vt::DescribeJson(j));
  // Unknown keys are looked for before missing ones, so a misspelt "sede" is reported by that name
  // and not as a missing "seed".
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool found = false;
    for (const char* k : known) found = found || it.key() == k;
    if (!found) Bad(prefix + "unknown field " + vt::DescribeJson(vt::Json(it.key())));
  }
  for (const char* k : known)
    if (!j.contains(k)) Bad(prefix + "missing field \"" + k + "\"");
}

template <class T>
T Read(const vt::Json& j, const std::string& where) {
  // The codec's FieldError becomes a ReplayError with the place in front, the one type that
  // callers of FromText catch.
  try {
    return vt::FieldCodec<T>::Read(j);
  } catch (const vt::FieldError& e) {
    Bad(where + ": " + e.what());
  }
}

double ReadReal(const vt::Json& j, const std::string& where, double min, double max) {
  const double v = Read<double>(j, where);
  // Written as a negated "inside the range" so that NaN, for which both comparisons are false, is
  // refused too. Both ends are allowed.
  if (!(v >= min && v <= max))
    Bad(where + ": expected a number from " + vt::DescribeJson(vt::Json(min)) + " to " +
        vt::DescribeJson(vt::Json(max)) + ", got " + vt::DescribeJson(j));
  return v;
}

uint64_t ReadCount(const vt::Json& j, const std::string& where, uint64_t max) {
  const uint64_t v = Read<uint64_t>(j, where);
  if (v > max)
    Bad(where + ": expected a whole number up to " + std::to_string(max) + ", got " +
        vt::DescribeJson(j));
  return v;
}

constexpr double kMaxSeconds = 1e12;  // far beyond any session, and exact to a tick

vt::Json PositionJson(const vt::Vector2& p) {
  return vt::Json::array({vt::FieldCodec<float>::Write(p.x), vt::FieldCodec<float>::Write(p.y)});
}

vt::Vector2 ReadPosition(const vt::Json& j, const std::string& where) {
  const vt::Vector2 p = Read<vt::Vector2>(j, where);
  // Negated for NaN, as in ReadReal. The message spells the limit out by hand, so it has to change
  // together with kMaxCoordinate.
  if (!(std::abs(p.x) <= vt::InputTrack::kMaxCoordinate &&
        std::abs(p.y) <= vt::InputTrack::kMaxCoordinate))
    Bad(where + ": expected numbers from -1e6 to 1e6");
  return p;
}

const char* KindName(vt::PointerEvent::Kind k) {
  // A kind that is neither Down nor Up is written as "move". FromText accepts exactly these three
  // words.
  return k == vt::PointerEvent::Kind::Down ? "down"
         : k == vt::PointerEvent::Kind::Up ? "up"
                                           : "move";
}

}  // namespace

bool ReplayFile::IsPlayScene(std::string_view scene) {
  return scene == "Play" || scene == "Infinite3" || scene == "Infinite5";
}

vt::Json ReplayFile::ToJson() const {
  vt::Json j = vt::Json::object();
  j["format"] = kFormat;
  j["version"] = kVersion;
  j["scene"] = scene;
  j["screen"] = vt::Json::array({screenWidth, screenHeight});
  j["random"] = {{"seed", random.seed}, {"draws", random.draws}};
  j["clock"] = {{"time", clock.time},
                {"delta", clock.delta},
                {"unscaledDelta", clock.unscaledDelta},
                {"realtime", clock.realtime},
                {"startReal", clock.startReal},
                {"timeScale", vt::FieldCodec<float>::Write(clock.timeScale)},
                {"frame", clock.frameCount}};
  // Each waiting event becomes a triple such as ["down", 360, 640], in queue order, which is the
  // order FromText pushes them back in.
  vt::Json queue = vt::Json::array();
  for (const vt::PointerEvent& e : input.queue)
    queue.push_back(vt::Json::array({KindName(e.kind), vt::FieldCodec<float>::Write(e.position.x),
                                     vt::FieldCodec<float>::Write(e.position.y)}));
  j["input"] = {{"position", PositionJson(input.position)},
                {"down", input.down},
                {"held", input.held},
                {"up", input.up},
                {"overUI", input.overUI},
                {"queue", std::move(queue)}};
  j["save"] = save;
  j["settings"] = settings;
  j["track"] = track.ToJson();
  return j;
}

std::string ReplayFile::ToText() const {
  // The indent of -1 keeps the text on one line. With the replace handler a string that is not
  // valid UTF-8 gets replacement characters, where the default handler would throw out of dump().
  return ToJson().dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace) + "\n";
}

ReplayFile ReplayFile::FromText(std::string_view text) {
  // Tested before parsing, so an oversized text costs no parse. A text of exactly kMaxFileSize
  // bytes still passes.
  if (text.size() > kMaxFileSize)
    Bad("the file is larger than " + std::to_string(kMaxFileSize / (1024 * 1024)) + " MB");
  vt::Json j;
  try {
    j = vt::ParseJsonText(text);
  } catch (const vt::JsonTextError& e) {
    Bad(std::string("not a JSON text (") + e.what() + ")");
  }
  if (!j.is_object()) Bad("expected an object, got " + vt::DescribeJson(j));
  // The format and version first, so that a file of another kind is named as such.
  auto format = j.find("format");
  // A format of another type, such as the number 1, compares unequal to the string and is refused
  // with the same message.
  if (format == j.end() || *format != kFormat)
    Bad(std::string("not a replay (its \"format\" is not \"") + kFormat + "\")");
  auto version = j.find("version");
  // The integer test is needed because the JSON library compares numbers by value: 1.0 would equal
  // 1 and pass.
  if (version == j.end() || !version->is_number_integer() || *version != kVersion)
    Bad("version " + (version == j.end() ? std::string("missing") : vt::DescribeJson(*version)) +
        " is not one this game reads (it reads " + std::to_string(kVersion) + ")");
  CheckKeys(j, "",
            {"format", "version", "scene", "screen", "random", "clock", "input", "save", "settings",
             "track"});

  ReplayFile r;
  r.scene = Read<std::string>(j["scene"], "scene");
  if (!IsPlayScene(r.scene))
    Bad("scene: expected Play, Infinite3 or Infinite5, got " + vt::DescribeJson(j["scene"]));

  const vt::Json& screen = j["screen"];
  if (!screen.is_array() || screen.size() != 2)
    Bad("screen: expected [width, height], got " + vt::DescribeJson(screen));
  // The cap of 8192 is what makes the narrowing from 64 bits to int lossless.
  r.screenWidth = static_cast<int>(ReadCount(screen[0], "screen width", 8192));
  r.screenHeight = static_cast<int>(ReadCount(screen[1], "screen height", 8192));
  if (r.screenWidth < 16 || r.screenHeight < 16) Bad("screen: each side must be at least 16");

  const vt::Json& random = j["random"];
  // CheckKeys has to come before the reads: operator[] on a const JSON object requires the key to
  // exist. The same holds for the clock and the input below.
  CheckKeys(random, "random", {"seed", "draws"});
  r.random.seed = Read<uint32_t>(random["seed"], "random seed");
  r.random.draws = ReadCount(random["draws"], "random draws", kMaxDraws);

  const vt::Json& clock = j["clock"];
  CheckKeys(clock, "clock",
            {"time", "delta", "unscaledDelta", "realtime", "startReal", "timeScale", "frame"});
  r.clock.time = ReadReal(clock["time"], "clock time", 0, kMaxSeconds);
  r.clock.delta = ReadReal(clock["delta"], "clock delta", 0, kMaxSeconds);
  r.clock.unscaledDelta =
      ReadReal(clock["unscaledDelta"], "clock unscaledDelta", 0, vt::Clock::maxDeltaTime);
  r.clock.realtime = ReadReal(clock["realtime"], "clock realtime", 0, kMaxSeconds);
  // The only clock value that may be negative.
  r.clock.startReal = ReadReal(clock["startReal"], "clock startReal", -kMaxSeconds, kMaxSeconds);
  // Range-checked as a double and then narrowed; 0 to 1000 lies well inside what a float can hold.
  r.clock.timeScale = static_cast<float>(ReadReal(clock["timeScale"], "clock timeScale", 0, 1000));
  r.clock.frameCount = ReadCount(clock["frame"], "clock frame", uint64_t{1} << 52);

  const vt::Json& input = j["input"];
  CheckKeys(input, "input", {"position", "down", "held", "up", "overUI", "queue"});
  r.input.position = ReadPosition(input["position"], "input position");
  r.input.down = Read<bool>(input["down"], "input down");
  r.input.held = Read<bool>(input["held"], "input held");
  r.input.up = Read<bool>(input["up"], "input up");
  r.input.overUI = Read<bool>(input["overUI"], "input overUI");
  const vt::Json& queue = input["queue"];
  if (!queue.is_array()) Bad("input queue: expected a list, got " + vt::DescribeJson(queue));
  if (queue.size() > kMaxQueued)
    Bad("input queue: more than " + std::to_string(kMaxQueued) + " events");
  for (size_t i = 0; i < queue.size(); ++i) {
    const std::string where = "input queue[" + std::to_string(i) + "]";
    const vt::Json& e = queue[i];
    // The shape is checked before e[0] is taken as a string, since get() on another type throws
    // the library's own exception, which is not a ReplayError.
    if (!e.is_array() || e.size() != 3 || !e[0].is_string())
      Bad(where + ": expected [kind, x, y], got " + vt::DescribeJson(e));
    vt::PointerEvent ev;
    const std::string kind = e[0].get<std::string>();
    if (kind == "down")
      ev.kind = vt::PointerEvent::Kind::Down;
    else if (kind == "up")
      ev.kind = vt::PointerEvent::Kind::Up;
    else if (kind == "move")
      ev.kind = vt::PointerEvent::Kind::Move;
    else
      Bad(where + ": expected down, move or up, got " + vt::DescribeJson(e[0]));
    // The two numbers are wrapped again as a pair, so ["up", 3, 4] is read as [3, 4] and queued
    // events obey the same limits as the pointer's position.
    ev.position = ReadPosition(vt::Json::array({e[1], e[2]}), where);
    r.input.queue.push_back(ev);
  }

  // The record the scene loaded: read as the save file's reader would, but strictly (a record
  // the game would repair was not one a scene started from).
  SaveData save;
  try {
    save = vt::RecordCodec<SaveData>::Read(j["save"], vt::ReadOptions{false});
  } catch (const vt::FieldError& e) {
    Bad(std::string("save: ") + e.what());
  }
  // The codec checks the fields' form; the rules between them are the save's own, and an empty
  // string means that none is broken.
  if (const std::string broken = SystemSaveMain::CheckInvariants(save); !broken.empty())
    Bad("save: " + broken);
  // Kept from the decoded record and not from the file's JSON, so it has the form that a recording
  // session stores.
  r.save = vt::RecordToJson(save);

  const vt::Json& settings = j["settings"];
  if (!settings.is_object()) Bad("settings: expected an object, got " + vt::DescribeJson(settings));
  // Unlike the other sections, settings may lack its field: {} passes, and the playback then
  // leaves the setting as it finds it. The value read is dropped, as the call is there only for
  // its type check.
  for (auto it = settings.begin(); it != settings.end(); ++it) {
    if (it.key() != "fastBattle")
      Bad("settings: unknown field " + vt::DescribeJson(vt::Json(it.key())));
    Read<bool>(it.value(), "settings " + it.key());
  }
  r.settings = settings;

  try {
    r.track = vt::InputTrack::FromJson(j["track"]);
  } catch (const vt::FieldError& e) {
    Bad(std::string("track: ") + e.what());
  }
  return r;
}

ReplayFile ReadReplay(vt::Storage& storage, const std::filesystem::path& path) {
  // The size is taken from the file's entry so that a huge file is refused before it is loaded.
  // FromText measures the text again, which also covers callers that have no file.
  const vt::FileEntry entry = storage.Look(path);
  if (entry.kind == vt::FileKind::Missing) throw ReplayError("there is no file " + path.string());
  if (entry.kind != vt::FileKind::File)
    throw ReplayError(path.string() + " is not a file" +
                      (entry.error.empty() ? "" : " (" + entry.error + ")"));
  if (entry.size > ReplayFile::kMaxFileSize)
    throw ReplayError(path.string() + ": the file is too large to be a replay");
  std::string text;
  try {
    text = storage.Read(path);
  } catch (const vt::IoError& e) {
    throw ReplayError(e.what());
  }
  try {
    return ReplayFile::FromText(text);
  } catch (const ReplayError& e) {
    // Gives messages such as "run.json: random: missing field "seed"".
    throw ReplayError(path.string() + ": " + e.what());
  }
}

}  // namespace vespertop
