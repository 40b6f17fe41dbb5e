#include "Script/Data/SystemSaveMain.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <utility>

#include "Engine/ClassState.h"
#include "Engine/Engine.h"
#include "Engine/FieldCodec.h"
#include "Engine/Files.h"
#include "Engine/JsonText.h"
#include "Engine/TypeRegistry.h"
#include "Script/Data/SystemGameData.h"

namespace fs = std::filesystem;

std::shared_ptr<SaveData> SystemSaveMain::mySave;
std::string SystemSaveMain::Save_Name = "/VespertopSave.txt";
std::string SystemSaveMain::unreadablePath_;
bool SystemSaveMain::unwritten_ = false;
SystemSaveMain::Notice SystemSaveMain::notice_;

namespace {
// The guard against overwriting an unreadable file is class-level state too.
const bool kFileGuardReset =
    vt::ClassState::OnReset("SystemSaveMain file guard", [] { SystemSaveMain::ClearFileGuard(); });
}  // namespace

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// A save file is a few hundred bytes; anything far larger is not one and is not read at all.
constexpr uintmax_t kMaxFileSize = 1 << 20;
constexpr size_t kMaxReasonLength = 1000;

// Makes a reason printable in the log: well-formed UTF-8 is kept, control characters and stray
// bytes (parse errors quote the bytes they stopped at) become \xNN, and it is cut when long.
std::string Printable(std::string_view text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    if (out.size() >= kMaxReasonLength) {
      out += "...";
      break;
    }
    const auto c = static_cast<unsigned char>(text[i]);
    size_t len = 0;
    if (c >= 0x20 && c < 0x7F) {
      len = 1;
    } else if (c >= 0xC2 && c <= 0xF4) {
      const size_t need = c < 0xE0 ? 2 : (c < 0xF0 ? 3 : 4);
      bool ok = i + need <= text.size();
      for (size_t k = 1; ok && k < need; ++k)
        ok = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
      if (ok && need >= 3) {  // no overlong forms, surrogates or values past U+10FFFF
        const auto c1 = static_cast<unsigned char>(text[i + 1]);
        if ((c == 0xE0 && c1 < 0xA0) || (c == 0xED && c1 >= 0xA0) || (c == 0xF0 && c1 < 0x90) ||
            (c == 0xF4 && c1 >= 0x90))
          ok = false;
      }
      if (ok) len = need;
    }
    if (len > 0) {
      out.append(text.substr(i, len));
      i += len;
    } else {
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 0xF];
      ++i;
    }
  }
  return out;
}

// What a look at one save file found.
struct Reading {
  bool present = false;             // something is at the path (a file, a folder, ...)
  bool regular = false;             // it is a regular file
  bool unreadable = false;          // it is there but the system would not let it be read
  std::string text;                 // its bytes, when it could be read
  std::shared_ptr<SaveData> save;   // the record, when the file reads as one (repaired)
  std::vector<SaveRepair> repairs;  // what was repaired in it
  std::string why;                  // why it is not a record, or why it is unreadable
  bool good() const { return save && repairs.empty(); }
};

Reading Read(const fs::path& path) {
  Reading r;
  vt::files::SmallFile file = vt::files::ReadSmallFile(path, kMaxFileSize, "a save file");
  r.present = file.present;
  r.regular = file.regular;
  r.unreadable = file.unreadable;
  r.why = std::move(file.why);
  if (!file.read) return r;
  r.text = std::move(file.text);
  r.save = SystemSaveMain::ParseFileText(r.text, r.why, &r.repairs);
  return r;
}

// "<path>.bad-N" for the smallest N >= 1 with nothing there yet, so earlier ones are kept.
// Throws vt::IoError when no such name can be found.
fs::path FreeBadPath(const fs::path& path) {
  for (int n = 1; n <= 10000; ++n) {
    fs::path candidate = path.string() + ".bad-" + std::to_string(n);
    const vt::files::Entry entry = vt::files::Look(candidate);
    if (entry.kind == vt::files::EntryKind::Missing) return candidate;
    if (!entry.error.empty())
      throw vt::IoError("cannot look at " + candidate.string() + ": " + entry.error);
  }
  throw vt::IoError("no free name to move " + path.string() + " aside");
}

// Moves a file that is not a good save out of the way; returns where to, or throws vt::IoError.
fs::path MoveAside(const fs::path& path) {
  const fs::path bad = FreeBadPath(path);
  vt::files::Rename(path, bad);
  return bad;
}

vt::Log& EngineLog() {
  return vt::Engine::Get().log();
}

}  // namespace

fs::path SystemSaveMain::SavePath() {
  return fs::path(vt::Engine::Get().dataFolder().string() + Save_Name);
}

fs::path SystemSaveMain::BackupPath() {
  return fs::path(SavePath().string() + ".bak");
}

std::shared_ptr<SaveData> SystemSaveMain::NewPlayer() {
  auto save = std::make_shared<SaveData>();
  save->goLevel = 0;
  save->nowLevel = 0;
  save->goVolume = 0;
  save->goChapter = 0;
  save->coin = 0;
  save->Music_Key = true;
  save->Sound_Key = true;
  save->Vibrate_Key = true;
  save->blood = 3;
  save->InfiniteMaxLevel = 0;
  save->Ren = std::vector<RenData>(5);
  for (RenData& ren : *save->Ren) {
    ren.useKey = false;
    ren.basePower = 1;
    ren.baseSkill = 1;
  }
  return save;
}

std::string SystemSaveMain::ToFileText(const SaveData& save) {
  std::string text(kByteOrderMark);
  text += vt::RecordToJson(save).dump(2);
  return text;
}

std::shared_ptr<SaveData> SystemSaveMain::ParseFileText(std::string_view text, std::string& why,
                                                        std::vector<SaveRepair>* repairs) {
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
    why = "the file is empty";
    return nullptr;
  }
  // The JSON reader takes a NUL byte for the end of the text; a save file never holds one, and a
  // good object followed by NULs and garbage (a torn write) is not a good save.
  if (text.find('\0') != std::string_view::npos) {
    why = "it holds NUL bytes, so it is not a text file";
    return nullptr;
  }
  vt::Json json;
  try {
    json = vt::ParseJsonText(text);
  } catch (const std::exception& e) {
    why = std::string("not valid JSON: ") + e.what();
    return nullptr;
  }
  if (!json.is_object()) {
    why = "not a JSON object";
    return nullptr;
  }
  auto save = std::make_shared<SaveData>();
  try {
    vt::RecordCodec<SaveData>::ReadInto(json, *save);
  } catch (const std::exception& e) {
    why = std::string("a value of the wrong kind: ") + e.what();
    return nullptr;
  }
  std::vector<SaveRepair> done = Repair(*save);
  if (repairs) *repairs = std::move(done);
  return save;
}

std::vector<SaveRepair> SystemSaveMain::Repair(SaveData& save) {
  std::vector<SaveRepair> out;
  const auto note = [&out](std::string problem, std::string fix) {
    out.push_back({std::move(problem), std::move(fix)});
  };
  const auto str = [](auto v) { return std::to_string(v); };

  // The hero records first: blood is repaired from hero 2's skill level.
  const SaveData fresh = *NewPlayer();
  if (!save.Ren) {
    save.Ren = fresh.Ren;
    note("Ren is absent", "rebuilt the five hero records of a new player");
  } else if (save.Ren->size() < 5) {
    const size_t had = save.Ren->size();
    for (size_t k = had; k < 5; ++k) save.Ren->push_back((*fresh.Ren)[k]);
    std::string heroes;
    for (size_t k = had; k < 5; ++k) heroes += (heroes.empty() ? "" : ", ") + str(k + 1);
    note("Ren has " + str(had) + " hero records, not 5",
         "added new-player records for heroes " + heroes);
  } else if (save.Ren->size() > 5) {
    const size_t had = save.Ren->size();
    save.Ren->resize(5);
    note("Ren has " + str(had) + " hero records, not 5", "dropped the last " + str(had - 5));
  }
  for (size_t k = 0; k < 5; ++k) {
    RenData& ren = (*save.Ren)[k];
    for (auto [name, level] :
         {std::pair{"basePower", &ren.basePower}, std::pair{"baseSkill", &ren.baseSkill}}) {
      if (*level >= 1) continue;
      note("Ren[" + str(k) + "]." + name + " is " + str(*level) + ", below 1", "set to 1");
      *level = 1;
    }
  }

  // The built tables if there are any, else a fresh campaign that is not stored.
  SystemGameData::Campaign built;
  const SystemGameData::Campaign* campaign = &SystemGameData::Volume;
  if (!*campaign) {
    built = SystemGameData::BuildCampaign();
    campaign = &built;
  }
  const int chapters = SystemGameData::ChapterCount(*campaign);
  if (chapters > 0 && !SystemGameData::FindChapter(*campaign, save.goVolume, save.goChapter)) {
    std::string problem = "goVolume " + str(save.goVolume) + " and goChapter " +
                          str(save.goChapter) + " name no chapter of the campaign";
    // The first chapter of the first volume that has any.
    save.goVolume = 0;
    save.goChapter = 0;
    while (!SystemGameData::FindChapter(*campaign, save.goVolume, 0)) ++save.goVolume;
    note(std::move(problem), "set to the first chapter (" + str(save.goVolume) + ", 0)");
  }
  const auto clamp = [&](const char* name, int32_t& value, int32_t lo, int32_t hi) {
    if (value >= lo && value <= hi) return;
    const int32_t to = value < lo ? lo : hi;
    note(std::string(name) + " " + str(value) + " is outside " + str(lo) + ".." + str(hi),
         "set to " + str(to));
    value = to;
  };
  clamp("goLevel", save.goLevel, 0, chapters);
  clamp("nowLevel", save.nowLevel, 0, chapters > 0 ? chapters - 1 : 0);
  if (save.blood < 1) {
    const int64_t skillPlusTwo = static_cast<int64_t>((*save.Ren)[1].baseSkill) + 2;
    const auto to =
        static_cast<int32_t>(std::min<int64_t>(skillPlusTwo, std::numeric_limits<int32_t>::max()));
    note("blood " + str(save.blood) + " is below 1",
         "set to " + str(to) + ", hero 2's skill level + 2");
    save.blood = to;
  }
  if (save.InfiniteMaxLevel < 0) {
    note("InfiniteMaxLevel " + str(save.InfiniteMaxLevel) + " is below 0", "set to 0");
    save.InfiniteMaxLevel = 0;
  }
  return out;
}

std::string SystemSaveMain::CheckInvariants(const SaveData& save) {
  SaveData copy = save;
  const std::vector<SaveRepair> repairs = Repair(copy);
  return repairs.empty() ? std::string() : repairs.front().problem;
}

namespace {

// Writes `text` (a good save) as the backup. An old backup that is not a good save is moved
// aside first, and one that cannot be read is not written over: IoError then.
void KeepAsBackup(const std::string& text) {
  const fs::path path = SystemSaveMain::BackupPath();
  const Reading old = Read(path);
  if (old.unreadable)
    throw vt::IoError("the old backup cannot be read (" + old.why + "), so it is kept");
  if (old.regular && !old.good()) MoveAside(path);
  vt::files::WriteTextAtomic(path, text);
}

// One warning line per repair of the file at `path`.
void LogRepairs(const fs::path& path, const std::vector<SaveRepair>& repairs) {
  for (const SaveRepair& r : repairs)
    EngineLog().Warning("Save file " + path.string() + ": " + r.problem + "; " + r.fix);
}

}  // namespace

void SystemSaveMain::Tell(NoticeKind kind) {
  notice_.serial += 1;
  notice_.kind = kind;
  vt::Engine* engine = vt::Engine::TryGet();
  notice_.realtime = engine ? engine->time().realtimeExact() : 0;
}

void SystemSaveMain::LoadGameDate() {
  if (unwritten_ && mySave) {
    // A save failed since the record was last written: the file is older than the record, so
    // the record stays. This is a chance to write it.
    try {
      SaveGameDate();
      EngineLog().Warning("The player record that could not be saved earlier is now written to " +
                          SavePath().string());
    } catch (const std::exception& e) {
      EngineLog().Error("The player record still cannot be saved (" + Printable(e.what()) +
                        "); it is kept in memory and written at the next save that succeeds");
    }
    return;
  }
  const fs::path path = SavePath();
  const fs::path backupPath = BackupPath();
  Reading main = Read(path);

  if (main.unreadable) {
    // Not a bad file: the system will not let it be read now. Keep it as it is and play on, but
    // never write over it.
    unreadablePath_ = path.string();
    const bool had = mySave != nullptr;
    if (!had) mySave = NewPlayer();
    EngineLog().Error("Save file " + path.string() + " cannot be read (" + Printable(main.why) +
                      "); it is left as it is and will not be overwritten: play goes on with " +
                      (had ? "the record already loaded" : "a new-player record") +
                      ", and saving is refused until the file can be loaded");
    return;
  }
  unreadablePath_.clear();

  if (!main.present) {
    Reading backup = Read(backupPath);
    if (!backup.save) {
      if (backup.present)
        EngineLog().Warning("Save file " + path.string() + " is missing and its backup " +
                            backupPath.string() + " does not load (" + Printable(backup.why) +
                            "); starting a new player");
      mySave = NewPlayer();
      // A first start on a full disk still plays; the record is written once a save succeeds.
      TrySave();
      return;
    }
    // The save file went missing after a good backup was made: continue from the backup.
    LogRepairs(backupPath, backup.repairs);
    mySave = std::move(backup.save);
    std::string line = "Save file " + path.string() + " is missing; loaded the backup " +
                       backupPath.string() + " instead";
    try {
      vt::files::WriteTextAtomic(path, ToFileText(*mySave));
      line += " and wrote it back as the save file";
    } catch (const std::exception& e) {
      line += ", kept in memory only: writing the save file failed (" + Printable(e.what()) + ")";
    }
    EngineLog().Error(line);
    return;
  }

  if (main.good()) {
    mySave = std::move(main.save);
    return;
  }

  if (main.save) {
    // A record with values out of range: keep its progress, repaired; keep its bytes aside.
    LogRepairs(path, main.repairs);
    mySave = std::move(main.save);
    std::string line = "Save file " + path.string() + " had " +
                       std::to_string(main.repairs.size()) +
                       (main.repairs.size() == 1 ? " value" : " values") + " out of range";
    try {
      const fs::path bad = MoveAside(path);
      line += "; kept the original as " + bad.string();
      try {
        vt::files::WriteTextAtomic(path, ToFileText(*mySave));
        line += " and wrote the repaired record as the save file";
      } catch (const std::exception& e) {
        line += "; the repaired record is kept in memory only: writing the save file failed (" +
                Printable(e.what()) + ")";
      }
    } catch (const std::exception& e) {
      line += "; could not keep the original aside (" + Printable(e.what()) +
              "), so the file is left untouched and the repaired record kept in memory only";
    }
    EngineLog().Warning(line);
    return;
  }

  // The file is there but is not a record: keep its bytes, continue from the backup or afresh.
  std::string line =
      "Save file " + path.string() + " could not be loaded (" + Printable(main.why) + ")";
  bool moved = false;
  try {
    const fs::path bad = MoveAside(path);
    moved = true;
    line += "; moved it to " + bad.string();
  } catch (const std::exception& e) {
    line += "; could not move it aside (" + Printable(e.what()) + "), so it is left untouched";
  }

  Reading backup = Read(backupPath);
  const bool fromBackup = backup.save != nullptr;
  if (fromBackup) {
    LogRepairs(backupPath, backup.repairs);
    mySave = std::move(backup.save);
    line += "; loaded the backup " + backupPath.string() + " instead";
  } else {
    mySave = NewPlayer();
    line += "; loaded the new-player record instead (backup " + backupPath.string() + ": " +
            (backup.present ? Printable(backup.why) : std::string("none")) + ")";
  }

  if (moved) {
    try {
      vt::files::WriteTextAtomic(path, ToFileText(*mySave));
      line += fromBackup ? " and wrote it back as the save file" : " and wrote it as the save file";
    } catch (const std::exception& e) {
      line += ", kept in memory only: writing the save file failed (" + Printable(e.what()) + ")";
    }
  } else {
    line += ", kept in memory only";
  }
  EngineLog().Error(line);
}

namespace {

// Writes `text` as the save file over what `previous` found there: a good previous file becomes
// the backup, a bad one is moved aside first. Throws vt::IoError; the old file is then untouched.
void WriteOver(const fs::path& path, const Reading& previous, const std::string& text) {
  vt::files::CreateFolders(vt::Engine::Get().dataFolder());
  if (previous.good()) {
    // A good previous file becomes the backup. Failing that, the save goes on: the old backup is
    // untouched, just older.
    try {
      KeepAsBackup(previous.text);
    } catch (const std::exception& e) {
      EngineLog().Warning("Save file backup " + SystemSaveMain::BackupPath().string() +
                          " could not be written (" + Printable(e.what()) +
                          "); saving without renewing it");
    }
  } else if (previous.regular) {
    // Never overwrite a file that is not a good save: move it aside first (IoError if impossible).
    const fs::path bad = MoveAside(path);
    EngineLog().Warning("Save file " + path.string() + " was not a good save (" +
                        Printable(previous.save ? previous.repairs.front().problem : previous.why) +
                        "); moved it to " + bad.string() + " before saving");
  }
  // Anything else at the path (a folder, ...) makes the rename fail: IoError, nothing changed.
  vt::files::WriteTextAtomic(path, text);
}

}  // namespace

void SystemSaveMain::SaveGameDate() {
  if (!mySave) {
    EngineLog().Error(
        "SaveGameDate: there is no player record to save (nothing was loaded); the file is left as "
        "it is");
    return;
  }
  const fs::path path = SavePath();
  const std::string text = ToFileText(*mySave);

  Reading previous = Read(path);
  if (!unreadablePath_.empty() && unreadablePath_ == path.string()) {
    // The file could not be read at the last load: what it holds was never loaded, so writing
    // over it could lose the player's progress. Once it is gone, saving is safe again.
    if (previous.present) {
      Tell(NoticeKind::Refused);
      throw vt::IoError("Save file " + path.string() +
                        " could not be read when the game loaded it, so it is not overwritten; "
                        "the save is refused until the file can be loaded");
    }
    unreadablePath_.clear();
  }
  if (previous.unreadable) {
    Tell(NoticeKind::Refused);
    throw vt::IoError("Save file " + path.string() + " cannot be read (" + previous.why +
                      "), so it is not overwritten; the save is refused");
  }
  try {
    WriteOver(path, previous, text);
  } catch (...) {
    unwritten_ = true;
    Tell(NoticeKind::WriteFailed);
    throw;
  }
  if (unwritten_) {
    unwritten_ = false;
    Tell(NoticeKind::WrittenAgain);
  }
}

bool SystemSaveMain::TrySave() {
  if (!mySave) return false;
  try {
    SaveGameDate();
    return true;
  } catch (const std::exception& e) {
    EngineLog().Error(std::string("The save file could not be written (") + Printable(e.what()) +
                      (unwritten_ ? "); the record is kept in memory and written at the next "
                                    "save that succeeds"
                                  : ")"));
    return false;
  }
}

void SystemSaveMain::DeleteGameDate() {
  unwritten_ = false;
  vt::files::Remove(SavePath());
  try {
    vt::files::Remove(BackupPath());
  } catch (const std::exception& e) {
    EngineLog().Warning("Save file backup " + BackupPath().string() + " could not be deleted (" +
                        Printable(e.what()) + ")");
  }
  LoadGameDate();
}

void SystemSaveMain::Awake() {
  LoadGameDate();
}

void SystemSaveMain::Register(vt::TypeRegistry& registry) {
  registry.Add<SystemSaveMain>("SystemSaveMain")
      .Operation("LoadGameDate", &SystemSaveMain::OpLoadGameDate)
      .Operation("SaveGameDate", &SystemSaveMain::OpSaveGameDate)
      .Operation("DeleteGameDate", &SystemSaveMain::OpDeleteGameDate);
  // No record loaded and the usual file name, as when the program starts.
  vt::ClassState::OnReset("SystemSaveMain", [] {
    mySave.reset();
    Save_Name = "/VespertopSave.txt";
  });
}
