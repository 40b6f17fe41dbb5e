/*
 * Runs recording and playback from three hooks: before a scene is built, after it, and on each
 * frame. BeforeBuild closes the old recording, undoes a watch that is ending, and then either puts
 * back the state of a pending replay or takes the state for a new recording. AfterBuild starts the
 * playback or the track to match. Play only prepares the files and pending_ and asks for the
 * scene, leaving the rest to the hooks.
 */
#include "app/ReplaySession.h"

#include "Engine/Engine.h"
#include "Engine/Files.h"
#include "Engine/ReplayPlatform.h"
#include "Script/Data/SystemSaveMain.h"
#include "Script/Data/SystemSettings.h"

namespace vespertop {
namespace {

// The settings that change how a play unfolds, as the replay keeps them and a playback puts them
// back (in memory only: a playback writes no settings file of the player's).
vt::Json PlaySettings() {
  vt::Json j = vt::Json::object();
  j["fastBattle"] = SystemSettings::Get().fastBattle;
  return j;
}

void PutSettings(const vt::Json& settings) {
  SettingsData& s = SystemSettings::Get();
  // A missing or non-boolean value leaves the current setting alone.
  if (auto it = settings.find("fastBattle"); it != settings.end() && it->is_boolean())
    s.fastBattle = it->get<bool>();
}

bool IsEndless(const std::string& scene) {
  return scene == "Infinite3" || scene == "Infinite5";
}

}  // namespace

ReplaySession::ReplaySession(vt::Engine& engine, vt::ReplayPlatform& platform)
    : engine_(engine), platform_(platform) {
  engine_.scenes().SetBuildHooks([this](const std::string& s) { BeforeBuild(s); },
                                 [this](const std::string& s) { AfterBuild(s); });
  platform_.SetFrameHook([this] { OnFrame(); });
  engine_.SetReplays(this);
}

ReplaySession::~ReplaySession() {
  // The hooks hold `this`, so they must go before the session does, and the engine and platform
  // must outlive it. The engine's replays are cleared only if they are still this session.
  if (engine_.replays() == this) engine_.SetReplays(nullptr);
  engine_.scenes().SetBuildHooks(nullptr, nullptr);
  platform_.SetFrameHook(nullptr);
}

bool ReplaySession::recording() const {
  // keeping_ is already true while the scene is being built, before the platform tracks; both are
  // needed for frames to be kept.
  return keeping_ && platform_.tracking();
}

ReplayFile ReplaySession::Current() const {
  if (!keeping_) {
    if (platform_.playing()) throw ReplayError("a replay is being played, not a play recorded");
    throw ReplayError(
        "no play scene is being played (replays are kept of Play, Infinite3 and "
        "Infinite5)");
  }
  if (platform_.trackFull())
    throw ReplayError("this play has gone on too long to be kept as a replay");
  // The track goes into a copy, so header_ stays as taken and Current() can be called again later
  // in the same play.
  ReplayFile r = header_;
  r.track = platform_.track();
  return r;
}

std::filesystem::path ReplaySession::RecordPath() const {
  // Joined as strings because kRecordName starts with a slash: the path operator would take it as
  // absolute and drop the data folder.
  return std::filesystem::path(engine_.dataFolder().string() + kRecordName);
}

ReplayFile ReplaySession::ReadFile(const std::filesystem::path& path) const {
  return ReadReplay(engine_.storage(), path);
}

void ReplaySession::BeforeBuild(const std::string& scene) {
  // Must come before keeping_ is cleared and the track stopped, since WriteRecord() gets its
  // replay from Current(), which needs both.
  if (keeping_ && recordSet_) WriteRecord();  // the whole run, to its end
  keeping_ = false;
  platform_.StopTrack();
  // False while the watched replay's own scene is built, so the way back stays stored until
  // OnFrame() asks for the return scene.
  if (watch_ && watch_->leaving) {
    // Back from a watched replay: the game's own clock, generator and files again.
    platform_.EndPlayback(watch_->ticks);
    platform_.UseMemoryFiles(false);
    engine_.time().Restore(watch_->clock);
    engine_.random().Restore(watch_->random);
    engine_.input().Reset();
    PutSettings(watch_->settings);
    watch_.reset();
  }
  if (pending_) {
    const ReplayFile& r = *pending_;
    // Put back before the build, so that random numbers drawn while building repeat the recorded
    // ones. pending_ stays set for AfterBuild(), and the return keeps a playback from being
    // recorded.
    engine_.random().Restore(r.random);
    engine_.time().Restore(r.clock);
    engine_.input().Restore(r.input);
    PutSettings(r.settings);
    return;
  }
  if (platform_.playing() || !ReplayFile::IsPlayScene(scene)) return;
  header_.scene = scene;
  header_.screenWidth = platform_.screenWidth();
  header_.screenHeight = platform_.screenHeight();
  header_.random = engine_.random().state();
  header_.clock = engine_.time().state();
  header_.input = engine_.input().state();
  // Not known until the scene has loaded its record; AfterBuild() fills it in.
  header_.save = nullptr;
  header_.settings = vt::Json::object();
  keeping_ = true;
}

void ReplaySession::AfterBuild(const std::string& scene) {
  if (pending_) {
    ReplayFile r = std::move(*pending_);
    // Spent here, so the next scene built is treated as an ordinary one.
    pending_.reset();
    platform_.StartPlayback(std::move(r.track), r.screenWidth, r.screenHeight);
    return;
  }
  if (!keeping_ || header_.scene != scene) return;
  const auto save = SystemSaveMain::mySave;
  header_.save = save ? vt::RecordToJson(*save) : vt::Json(nullptr);
  header_.settings = PlaySettings();
  startRecord_ = save ? save->InfiniteMaxLevel : 0;
  recordSet_ = false;
  if (!save) {
    keeping_ = false;  // a play scene with no record is not one the game plays
    return;
  }
  platform_.StartTrack();
}

void ReplaySession::OnFrame() {
  if (watch_ && !watch_->leaving && (platform_.playbackOver() || platform_.interrupted())) {
    // Set before the load so that later frames do not ask again, and so that BeforeBuild() knows
    // to restore the game.
    watch_->leaving = true;
    engine_.scenes().LoadScene(watch_->returnScene);
    return;
  }
  if (!keeping_ || recordSet_ || !IsEndless(header_.scene)) return;
  const auto save = SystemSaveMain::mySave;
  // A run that starts at 12 is written on the first frame that shows 13. recordSet_ then holds
  // back further writes at 14 and beyond until BeforeBuild() writes the run to its end.
  if (save && save->InfiniteMaxLevel > startRecord_) {
    recordSet_ = true;
    WriteRecord();
  }
}

void ReplaySession::WriteRecord() {
  try {
    // Made before the disk is touched: if the play is too long to keep, this throws and a file
    // written earlier stays. A failure is only logged, and the play goes on.
    const std::string text = Current().ToText();
    vt::files::CreateFolders(engine_.dataFolder());
    vt::files::WriteTextAtomic(RecordPath(), text);
  } catch (const std::exception& e) {
    engine_.log().Error(std::string("the record's replay could not be kept: ") + e.what());
  }
}

void ReplaySession::Play(const ReplayFile& replay) {
  // Fresh files in memory holding the record the scene loaded when it was recorded.
  platform_.UseMemoryFiles(true);
  // Follows the switch to memory files, so the folder and save written below do not land on the
  // player's own.
  vt::Storage& files = engine_.storage();
  files.CreateFolders(engine_.dataFolder());
  SaveData save = vt::RecordCodec<SaveData>::Read(replay.save);
  files.ReplaceAtomic(SystemSaveMain::SavePath(), SystemSaveMain::ToFileText(save));
  keeping_ = false;
  platform_.StopTrack();
  // Set before the load, because the build hooks find the replay here.
  pending_ = replay;
  engine_.scenes().LoadSceneNow(replay.scene);
}

void ReplaySession::WatchReplay(const ReplayFile& replay, std::string returnScene) {
  // Taken before Play(), which leads to the clock, generator and settings being overwritten by the
  // replay's.
  Watching w;
  w.returnScene = std::move(returnScene);
  w.clock = engine_.time().state();
  w.random = engine_.random().state();
  w.ticks = platform_.ticks();
  w.settings = PlaySettings();
  watch_ = std::move(w);
  Play(replay);
}

bool ReplaySession::playing() const {
  return platform_.playing();
}

bool ReplaySession::playbackOver() const {
  return platform_.playbackOver();
}

// A record that could not be saved lives only in memory until a save works; a playback's scene
// would take its place, so there is nothing to watch until then.
bool ReplaySession::Has(std::string_view name) {
  if (name != "record" || platform_.playing() || SystemSaveMain::unwritten()) return false;
  return vt::files::Look(RecordPath()).kind == vt::files::EntryKind::File;
}

bool ReplaySession::Watch(std::string_view name, std::string_view returnScene) {
  if (!Has(name)) return false;
  try {
    // The file is read and checked before WatchReplay() changes anything, so a bad file leaves the
    // running game as it was.
    WatchReplay(ReadFile(RecordPath()), std::string(returnScene));
    return true;
  } catch (const ReplayError& e) {
    engine_.log().Error(std::string("the record's replay cannot be played: ") + e.what());
    return false;
  }
}

}  // namespace vespertop
