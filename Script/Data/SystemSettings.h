#pragma once

// The game's own settings and memories, kept beside the save in
// "<data folder>/VespertopSettings.txt". The save file's layout is fixed; whatever the game adds
// (switches of its own, what the player has been shown, timers that outlast the process) lives
// here instead.
//
// File format: a UTF-8 JSON object, indented by two spaces, ending in a line feed:
//   {
//     "version": 1,
//     "fastBattle": false,
//     "hints": true,
//     "tipsShown": ["firstDrag"],
//     "rewardTime": 1767225600
//   }
// A key that is missing keeps its default, so a file from an earlier game with fewer keys loads;
// a key this game does not know (one a later game added) is ignored, with a log line.
//
// Reading is strict otherwise: a file that is too large, holds a NUL byte, is not JSON, nests too
// deep, is not an object, or has a known key of the wrong kind or out of range is not read at
// all: the log says why and the backup ("VespertopSettings.txt.bak", the previous good file) or
// else the defaults are used. Such a file is kept aside as "VespertopSettings.txt.bad" when the
// settings are next written. None of this ever touches the save file.
//
// Writing is the save file's: a temporary file flushed and renamed over the old one, the previous
// good file kept as the backup. A write that fails is logged and the settings stay in memory, to
// be written whole by the next write that succeeds.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct SettingsData {
  int32_t version = 1;
  bool fastBattle = false;             // battles played at a quicker pace
  bool hints = true;                   // tutorial tips shown at all
  std::vector<std::string> tipsShown;  // the tips the player has seen, by name
  int64_t rewardTime = 0;  // wall clock (seconds since 1970) of the last reward taken; 0: never

  template <class V>
  void VisitFields(V&& v) {
    v("version", version);
    v("fastBattle", fastBattle);
    v("hints", hints);
    v("tipsShown", tipsShown);
    v("rewardTime", rewardTime);
  }
};

class SystemSettings {
 public:
  // The settings, read from the file on first use in a process.
  static SettingsData& Get();
  // Writes them (whole, atomically, the previous good file kept as the backup). False, with a
  // log line, when the file cannot be written; the settings stay as they are in memory.
  static bool Save();

  static std::filesystem::path SettingsPath();
  static std::filesystem::path BackupPath();
  // The exact file text for a record.
  static std::string ToFileText(const SettingsData& settings);
  // Reads a file's text strictly; nullptr with the reason in `why` when it is not a settings
  // file. Unknown keys are named in `ignored`.
  static std::unique_ptr<SettingsData> ParseFileText(std::string_view text, std::string& why,
                                                     std::vector<std::string>* ignored = nullptr);

  // What is wrong with a record's values ("" when nothing): a version below 1, a reward time
  // before 1970, too many tip names, or one empty or too long.
  static std::string CheckValues(const SettingsData& settings);

  // Forgets the settings read (a reset of class-level state): the next Get() reads the file.
  static void Forget();

  // Whether the tip of that name has been shown to the player (in any earlier play too).
  static bool TipShown(std::string_view name);
  // Remembers that it has, and writes the settings at once so it is never shown again.
  static void MarkTipShown(std::string_view name);

  static constexpr const char* File_Name = "/VespertopSettings.txt";
  static constexpr uintmax_t kMaxFileSize = 64 * 1024;
  static constexpr size_t kMaxTips = 256;
  static constexpr size_t kMaxTipName = 64;

 private:
  static void Load();
  static std::unique_ptr<SettingsData> settings_;
};
