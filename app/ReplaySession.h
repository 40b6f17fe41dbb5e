#pragma once
// The replays of a running game, on an engine whose platform is a vt::ReplayPlatform.
//
// Recording: every play scene is kept from the moment it is built. Just before it is built (the
// old scene gone), the generator's, the clock's and the pointer's state are taken; once built,
// the record the scene loaded and the settings; from then on the platform keeps each frame's
// step and pointer events. Current() is the replay of the play scene so far.
//
// The endless record: when an endless run raises the record (InfiniteMaxLevel above the one the
// run started from), its replay is written beside the save as VespertopRecord.replay.json,
// atomically through the engine's storage, and once more when the scene ends, so the file holds
// the whole run.
//
// Playback: Play() loads the replay's scene the way it was loaded when recorded, on files in
// memory holding the recorded record, so nothing the playback does reaches the player's own
// files. WatchReplay() does the same inside a running game and, when the replay is over (or the
// player presses), goes back to a scene with the game's own clock, generator and files as they
// were.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "Engine/Clock.h"
#include "Engine/Input.h"
#include "Engine/Random.h"
#include "Engine/Replays.h"
#include "app/ReplayFile.h"

namespace vt {
class Engine;
class ReplayPlatform;
}  // namespace vt

namespace vespertop {

class ReplaySession : public vt::Replays {
 public:
  static constexpr const char* kRecordName = "/VespertopRecord.replay.json";

  ReplaySession(vt::Engine& engine, vt::ReplayPlatform& platform);
  ~ReplaySession() override;
  ReplaySession(const ReplaySession&) = delete;
  ReplaySession& operator=(const ReplaySession&) = delete;

  // The replay of the play scene being played, so far; ReplayError when none is kept (no play
  // scene, a playback, or a play too long to keep).
  ReplayFile Current() const;
  bool recording() const;

  // Where the endless record's replay is kept.
  std::filesystem::path RecordPath() const;
  // Reads and checks a replay file from the player's files; ReplayError says what is wrong.
  ReplayFile ReadFile(const std::filesystem::path& path) const;

  // Plays a replay from its start: from now on the player's files are in memory and the scene
  // loads (now, or at the end of the frame when asked during one).
  void Play(const ReplayFile& replay);
  // Plays a replay inside the running game and then loads `returnScene`, with the game's clock,
  // generator, pointer and files as they were before.
  void WatchReplay(const ReplayFile& replay, std::string returnScene);
  bool playing() const;
  bool playbackOver() const;
  bool watching() const { return watch_.has_value(); }

  // The game's side (vt::Replays): "record" is the endless record's replay.
  bool Has(std::string_view name) override;
  bool Watch(std::string_view name, std::string_view returnScene) override;

 private:
  void BeforeBuild(const std::string& scene);
  void AfterBuild(const std::string& scene);
  void OnFrame();
  void WriteRecord();

  vt::Engine& engine_;
  vt::ReplayPlatform& platform_;

  // Recording.
  bool keeping_ = false;
  ReplayFile header_;
  int32_t startRecord_ = 0;
  bool recordSet_ = false;

  // Playback: the replay whose scene is about to be built.
  std::optional<ReplayFile> pending_;
  // Watching inside the game: how to go back.
  struct Watching {
    std::string returnScene;
    vt::ClockState clock;
    vt::RandomState random;
    int64_t ticks = 0;
    vt::Json settings;
    bool leaving = false;  // the return scene is asked for
  };
  std::optional<Watching> watch_;
};

}  // namespace vespertop
