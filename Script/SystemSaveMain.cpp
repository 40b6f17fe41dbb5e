#include "Script/SystemSaveMain.h"

#include <exception>
#include <utility>

#include "Engine/Engine.h"
#include "Engine/FieldCodec.h"
#include "Engine/Files.h"
#include "Engine/TypeRegistry.h"
#include "Script/SystemGameData.h"

namespace fs = std::filesystem;

std::shared_ptr<SaveData> SystemSaveMain::mySave;
std::string SystemSaveMain::Save_Name = "/VespertopSave.txt";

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
  bool present = false;            // something is at the path (a file, a folder, ...)
  bool regular = false;            // it is a regular file
  std::string text;                // its bytes, when it could be read
  std::shared_ptr<SaveData> save;  // the record, when the file is a good save
  std::string why;                 // why it is not, otherwise
};

Reading Read(const fs::path& path) {
  Reading r;
  const vt::files::Entry entry = vt::files::Look(path);
  if (entry.kind == vt::files::EntryKind::Missing) return r;
  r.present = true;
  if (!entry.error.empty()) {
    r.why = "cannot be looked at: " + entry.error;
    return r;
  }
  if (entry.kind != vt::files::EntryKind::File) {
    r.why = "it is not a regular file";
    return r;
  }
  r.regular = true;
  if (entry.size > kMaxFileSize) {
    r.why = "it is too large for a save file (" + std::to_string(entry.size) + " bytes)";
    return r;
  }
  try {
    r.text = vt::files::ReadText(path);
  } catch (const std::exception& e) {
    r.why = std::string("it cannot be read: ") + e.what();
    return r;
  }
  r.save = SystemSaveMain::ParseFileText(r.text, r.why);
  return r;
}

// "<path>.bad-N" for the smallest N >= 1 with nothing there yet, so earlier ones are kept.
// Throws vt::IoError when no such name can be found.
fs::path FreeBadPath(const fs::path& path) {
  for (int n = 1; n <= 10000; ++n) {
    fs::path candidate = path.string() + ".bad-" + std::to_string(n);
    const vt::files::Entry entry = vt::files::Look(candidate);
    if (entry.kind == vt::files::EntryKind::Missing) return candidate;
    if (!entry.error.empty()) throw vt::IoError("cannot look at " + candidate.string() + ": " + entry.error);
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

std::shared_ptr<SaveData> SystemSaveMain::ParseFileText(std::string_view text, std::string& why) {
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
    json = vt::Json::parse(text);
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
  why = CheckInvariants(*save);
  if (!why.empty()) return nullptr;
  return save;
}

std::string SystemSaveMain::CheckInvariants(const SaveData& save) {
  if (!save.Ren) return "Ren is absent";
  if (save.Ren->size() != 5)
    return "Ren has " + std::to_string(save.Ren->size()) + " hero records, not 5";
  for (size_t k = 0; k < 5; ++k) {
    const RenData& ren = (*save.Ren)[k];
    if (ren.basePower < 1)
      return "Ren[" + std::to_string(k) + "].basePower is " + std::to_string(ren.basePower) +
             ", below 1";
    if (ren.baseSkill < 1)
      return "Ren[" + std::to_string(k) + "].baseSkill is " + std::to_string(ren.baseSkill) +
             ", below 1";
  }
  // The built tables if there are any, else a fresh campaign that is not stored.
  SystemGameData::Campaign fresh;
  const SystemGameData::Campaign* campaign = &SystemGameData::Volume;
  if (!*campaign) {
    fresh = SystemGameData::BuildCampaign();
    campaign = &fresh;
  }
  if (!SystemGameData::FindChapter(*campaign, save.goVolume, save.goChapter))
    return "goVolume " + std::to_string(save.goVolume) + " and goChapter " +
           std::to_string(save.goChapter) + " name no chapter of the campaign";
  const int chapters = SystemGameData::ChapterCount(*campaign);
  const auto range = [&](const char* name, int32_t value) -> std::string {
    if (value >= 0 && value <= chapters) return {};
    return std::string(name) + " " + std::to_string(value) + " is outside 0.." +
           std::to_string(chapters);
  };
  if (std::string why = range("goLevel", save.goLevel); !why.empty()) return why;
  return range("nowLevel", save.nowLevel);
}

void SystemSaveMain::LoadGameDate() {
  const fs::path path = SavePath();
  Reading main = Read(path);
  if (!main.present) {
    mySave = NewPlayer();
    SaveGameDate();
    return;
  }
  if (main.save) {
    mySave = std::move(main.save);
    return;
  }

  // The file is there but is not a good save: keep its bytes, continue from the backup or afresh.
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

  const fs::path backupPath = BackupPath();
  Reading backup = Read(backupPath);
  const bool fromBackup = backup.save != nullptr;
  if (fromBackup) {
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

void SystemSaveMain::SaveGameDate() {
  if (!mySave) {
    EngineLog().Error(
        "SaveGameDate: there is no player record to save (nothing was loaded); the file is left as "
        "it is");
    return;
  }
  const fs::path path = SavePath();
  const std::string text = ToFileText(*mySave);
  vt::files::CreateFolders(vt::Engine::Get().dataFolder());

  Reading previous = Read(path);
  if (previous.save) {
    // A good previous file becomes the backup. Failing that, the save goes on: the old backup is
    // untouched (and good), just older.
    try {
      vt::files::WriteTextAtomic(BackupPath(), previous.text);
    } catch (const std::exception& e) {
      EngineLog().Warning("Save file backup " + BackupPath().string() + " could not be written (" +
                          Printable(e.what()) + "); saving without renewing it");
    }
  } else if (previous.regular) {
    // Never overwrite a file that is not a good save: move it aside first (IoError if impossible).
    const fs::path bad = MoveAside(path);
    EngineLog().Warning("Save file " + path.string() + " was not a good save (" +
                        Printable(previous.why) + "); moved it to " + bad.string() +
                        " before saving");
  }
  // Anything else at the path (a folder, ...) makes the rename fail: IoError, nothing changed.
  vt::files::WriteTextAtomic(path, text);
}

void SystemSaveMain::DeleteGameDate() {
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
}
