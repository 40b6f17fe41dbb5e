/*
 * Keeps one settings record in memory and mirrors it to a JSON file in the data folder. Get loads
 * the record on first use, and Load takes it from the file, then from the ".bak" copy, then from
 * the defaults. Loading and saving both examine files through Look, which passes the text to
 * ParseFileText and its value checks. Save looks at the file already on disk before replacing it,
 * because what it finds decides whether that file becomes the backup, is moved aside or blocks the
 * write. File trouble is logged, and callers carry on with the record in memory.
 */
#include "Script/Data/SystemSettings.h"

#include <algorithm>
#include <exception>

#include "Engine/ClassState.h"
#include "Engine/Engine.h"
#include "Engine/FieldCodec.h"
#include "Engine/Files.h"
#include "Engine/JsonText.h"

namespace fs = std::filesystem;

std::unique_ptr<SettingsData> SystemSettings::settings_;

namespace {

const bool kSettingsReset =
    vt::ClassState::OnReset("SystemSettings", [] { SystemSettings::Forget(); });

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Null when no engine exists; Warn and Error then drop their line.
vt::Log* EngineLog() {
  vt::Engine* engine = vt::Engine::TryGet();
  return engine ? &engine->log() : nullptr;
}

void Warn(const std::string& line) {
  if (vt::Log* log = EngineLog()) log->Warning(line);
}

void Error(const std::string& line) {
  if (vt::Log* log = EngineLog()) log->Error(line);
}

// Keeps a reason short and free of control bytes for the log.
std::string Short(std::string text) {
  // The cast matters where char is signed: bytes of UTF-8 text from 0x80 up would compare as
  // negative and be blanked too.
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  if (text.size() > 300) text = text.substr(0, 300) + "...";
  return text;
}

// What a look at one settings file found.
struct Found {
  bool present = false;     // something is at the path
  bool unreadable = false;  // it is there but the system will not let it be read
  std::string text;
  std::unique_ptr<SettingsData> settings;  // when it reads as settings
  std::vector<std::string> ignored;
  std::string why;
};

Found Look(const fs::path& path) {
  Found f;
  vt::files::SmallFile file =
      vt::files::ReadSmallFile(path, SystemSettings::kMaxFileSize, "a settings file");
  f.present = file.present;
  f.unreadable = file.unreadable;
  f.why = std::move(file.why);
  // Without text, settings stays null; present and unreadable tell the caller whether the file is
  // missing or blocked.
  if (!file.read) return f;
  f.text = std::move(file.text);
  f.settings = SystemSettings::ParseFileText(f.text, f.why, &f.ignored);
  return f;
}

}  // namespace

fs::path SystemSettings::SettingsPath() {
  // Joined as plain text, so no separator is added between the folder and File_Name.
  return fs::path(vt::Engine::Get().dataFolder().string() + File_Name);
}

fs::path SystemSettings::BackupPath() {
  return fs::path(SettingsPath().string() + ".bak");
}

std::string SystemSettings::ToFileText(const SettingsData& settings) {
  return vt::RecordToJson(settings).dump(2) + "\n";
}

// Returns the first problem found, or "" when the record is sound. Nothing is clamped: version 0
// gives "version 0 is below 1", and ParseFileText then rejects the whole text.
std::string SystemSettings::CheckValues(const SettingsData& settings) {
  if (settings.version < 1) {
    return "version " + std::to_string(settings.version) + " is below 1";
  }
  if (settings.rewardTime < 0) {
    return "rewardTime " + std::to_string(settings.rewardTime) + " is below 0";
  }
  // Exactly kMaxTips names still pass, matching MarkTipShown, which stops adding at that count.
  if (settings.tipsShown.size() > kMaxTips) {
    return "tipsShown holds " + std::to_string(settings.tipsShown.size()) + " names, more than " +
           std::to_string(kMaxTips);
  }
  for (const std::string& tip : settings.tipsShown) {
    if (tip.empty() || tip.size() > kMaxTipName) {
      return "tipsShown holds a name that is empty or longer than " + std::to_string(kMaxTipName) +
             " bytes";
    }
  }
  return "";
}

std::unique_ptr<SettingsData> SystemSettings::ParseFileText(std::string_view text, std::string& why,
                                                            std::vector<std::string>* ignored) {
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  if (text.size() > kMaxFileSize) {
    why = "it is too large for a settings file";
    return nullptr;
  }
  vt::Json json;
  try {
    json = vt::ParseJsonText(text);  // refuses NUL bytes and deep nesting too
  } catch (const std::exception& e) {
    why = std::string("not valid JSON: ") + e.what();
    return nullptr;
  }
  if (!json.is_object()) {
    why = "not a JSON object";
    return nullptr;
  }
  auto settings = std::make_unique<SettingsData>();
  try {
    vt::RecordCodec<SettingsData>::ReadInto(json, *settings);
  } catch (const std::exception& e) {
    why = std::string("a value of the wrong kind: ") + e.what();
    return nullptr;
  }
  if (std::string problem = CheckValues(*settings); !problem.empty()) {
    why = problem;
    return nullptr;
  }
  // Reached only for accepted settings, so a rejected text adds nothing to the list. The probe
  // record merely lends its field names; its values are neither read nor changed.
  if (ignored) {
    const SettingsData probe;
    for (auto it = json.begin(); it != json.end(); ++it) {
      bool known = false;
      const_cast<SettingsData&>(probe).VisitFields(
          [&](const char* name, auto&) { known = known || it.key() == name; });
      if (!known) ignored->push_back(it.key());
    }
  }
  return settings;
}

// Every path leaves settings_ filled, which Get relies on when it dereferences it. Nothing is
// written here. A missing file with no usable backup gets the defaults without a log line.
void SystemSettings::Load() {
  const fs::path path = SettingsPath();
  Found main = Look(path);
  if (main.settings) {
    if (!main.ignored.empty()) {
      std::string names;
      for (const std::string& k : main.ignored) names += (names.empty() ? "" : ", ") + Short(k);
      Warn("Settings file " + path.string() + ": ignored keys this game does not know: " + names);
    }
    settings_ = std::move(main.settings);
    return;
  }
  std::string line;
  if (main.present) {
    line = "Settings file " + path.string() + " could not be read (" + Short(main.why) + ")";
  } else {
    line = "Settings file " + path.string() + " is missing";
  }
  Found backup = Look(BackupPath());
  if (backup.settings) {
    settings_ = std::move(backup.settings);
    Error(line + "; using its backup " + BackupPath().string());
    return;
  }
  settings_ = std::make_unique<SettingsData>();
  if (main.present) Error(line + "; using the default settings");
}

// The reference lasts until Load or Forget replaces or drops the record, so don't hold it across
// those calls.
SettingsData& SystemSettings::Get() {
  if (!settings_) Load();
  return *settings_;
}

// Returns false on failure, leaving the record in memory. If the file holds good settings B and C
// is saved, the backup becomes B and the file C.
bool SystemSettings::Save() {
  const SettingsData& settings = Get();
  const fs::path path = SettingsPath();
  try {
    vt::files::CreateFolders(vt::Engine::Get().dataFolder());
    const Found previous = Look(path);
    // An unreadable file may still hold good settings, so this throw skips the write and ends in
    // the handler below.
    if (previous.unreadable)
      throw vt::IoError("it cannot be read (" + previous.why + "), so it is not overwritten");
    if (previous.settings) {
      try {
        // Copies the old text as read, so keys this game doesn't know survive in the backup. The
        // inner handler keeps a failed backup from stopping the save itself.
        vt::files::WriteTextAtomic(BackupPath(), previous.text);
      } catch (const std::exception& e) {
        Warn("Settings backup " + BackupPath().string() + " could not be written (" +
             Short(e.what()) + "); writing the settings without renewing it");
      }
    } else if (previous.present) {
      // Not a settings file: its bytes are kept aside, not written over.
      vt::files::Rename(path, path.string() + ".bad");
    }
    vt::files::WriteTextAtomic(path, ToFileText(settings));
    return true;
  } catch (const std::exception& e) {
    Error("Settings file " + path.string() + " could not be written (" + Short(e.what()) +
          "); the settings are kept in memory and written with the next change");
    return false;
  }
}

// Changes not yet saved are lost; the next Get reads from disk again.
void SystemSettings::Forget() {
  settings_.reset();
}

bool SystemSettings::TipShown(std::string_view name) {
  const auto& tips = Get().tipsShown;
  return std::find(tips.begin(), tips.end(), name) != tips.end();
}

// A name already listed costs no write. Once the list is full, a new name isn't recorded and
// TipShown keeps returning false for it.
void SystemSettings::MarkTipShown(std::string_view name) {
  if (TipShown(name)) return;
  auto& tips = Get().tipsShown;
  if (tips.size() >= kMaxTips) return;
  tips.emplace_back(name);
  Save();
}
