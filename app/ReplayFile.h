#pragma once
// A replay of one play scene: what it started from and what happened in it, enough to play it
// again exactly. A file is UTF-8 JSON:
//   {
//     "format": "vespertop-replay", "version": 1,
//     "scene": "Infinite5",                 Play, Infinite3 or Infinite5
//     "screen": [720, 1280],                the screen the pointer's positions are on
//     "random": {"seed": 1, "draws": 4711}, the generator's state when the scene was built
//     "clock": {...},                       the engine's clock then (every field, exact)
//     "input": {...},                       the pointer's state then
//     "save": {...},                        the player record the scene loaded
//     "settings": {"fastBattle": false},    the settings that change the play's pace
//     "track": {...}                        every frame's step and pointer event (vt::InputTrack)
//   }
// Reading is strict, as for every file from outside: a file that is too large, is not JSON,
// nests too deep, is of another format or version, lacks a field, has one it does not know, of
// the wrong type or out of range, or a record the game would have to repair, is refused with
// one ReplayError that names what is wrong; nothing is read from it then.

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "Engine/Clock.h"
#include "Engine/FieldCodec.h"
#include "Engine/Input.h"
#include "Engine/InputTrack.h"
#include "Engine/Random.h"
#include "Engine/Storage.h"

namespace vespertop {

class ReplayError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ReplayFile {
  static constexpr const char* kFormat = "vespertop-replay";
  static constexpr int kVersion = 1;
  static constexpr size_t kMaxFileSize = 256u * 1024 * 1024;
  // A generator's draws are made again one by one when the replay starts (a third of a second
  // for 2^26); a play draws about 140,000 times an hour.
  static constexpr uint64_t kMaxDraws = uint64_t{1} << 26;
  static constexpr size_t kMaxQueued = 1024;

  std::string scene;
  int screenWidth = 0, screenHeight = 0;
  vt::RandomState random;
  vt::ClockState clock;
  vt::InputState input;
  vt::Json save = vt::Json::object();
  vt::Json settings = vt::Json::object();
  vt::InputTrack track;

  // The scenes a replay is kept of.
  static bool IsPlayScene(std::string_view scene);

  vt::Json ToJson() const;
  std::string ToText() const;
  // Throws ReplayError.
  static ReplayFile FromText(std::string_view text);
};

// Reads and checks a replay file through `storage`; ReplayError names the file and what is wrong.
ReplayFile ReadReplay(vt::Storage& storage, const std::filesystem::path& path);

}  // namespace vespertop
