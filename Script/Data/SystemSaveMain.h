#pragma once

// The player's saved state: the records SaveData and RenData, and the
// component that keeps the loaded record in a class-level field and reads and writes the save
// file "<data folder>/VespertopSave.txt".
//
// File format: the UTF-8 byte-order mark, then the record as a JSON object in field order,
// indented by two spaces per level, no final line feed. Reading accepts the file with or without
// the mark, ignores unknown keys and leaves missing keys at zero.
//
// The file is guarded so that nothing the player owns is lost:
//   - every write goes through a temporary file and a rename (vt::files::WriteTextAtomic), so a
//     crash leaves the old file or the new one, whole;
//   - before the file is replaced, the previous file is kept beside it as "VespertopSave.txt.bak",
//     but only when it is itself a good save, so the backup is always a good file;
//   - a missing file beside a good backup (a crash between moving a bad file aside and writing
//     its replacement, a full disk) loads the backup and writes it back as the save file;
//   - a file that exists but cannot be read for a reason of the system (no permission, an I/O
//     error) is not a bad file: it is left where it is, the log says so, play goes on with the
//     record already in memory (else a new player), and every save is refused with an error
//     while the file is there and has not been loaded, so it is never overwritten.
//
// Repair, not recovery, for a file that reads as a record. A file whose text is JSON of the
// record's shape (an object; every field it has of the right type) keeps every field it has;
// a value outside what the game can play is brought to the nearest sound one, one log line per
// repair:
//   - Ren absent: five new-player hero records; fewer than five: new-player records added for
//     the missing heroes; more than five: the extra ones dropped;
//   - a hero's basePower or baseSkill below 1: 1;
//   - goVolume and goChapter naming no chapter of the campaign: the first chapter (0, 0);
//   - goLevel outside 0..number of chapters (9: all won; the menu then lists every chapter):
//     the nearest end;
//   - nowLevel outside 0..number of chapters - 1 (it names a chapter): the nearest end;
//   - blood below 1: hero 2's skill level + 2, the value the upgrade panel keeps it at;
//   - InfiniteMaxLevel below 0: 0.
// The original bytes are kept aside ("VespertopSave.txt.bad-N") and the repaired record is
// written as the save file. Only a text that is not such a record at all (not JSON, nested too
// deep, not an object, a field of the wrong type) goes down the recovery path:
//   - LoadGameDate moves it aside ("VespertopSave.txt.bad-1", "-2", ...), continues with the
//     backup if that is good (else the new-player record), writes that as the save file, and
//     says so in one error line of the engine log. Play goes on.
// Write errors (vt::IoError) pass to the caller; the old file is then untouched.
//
// A save that cannot be written (a full disk, a data folder the system will not write to) loses
// nothing while the game runs: the record in memory is marked unwritten, the next scene's load
// keeps it instead of reading the older file (and tries to write it), and the next save that
// succeeds writes it. The game's callers save through TrySave, which never throws: play goes on,
// and the failure is told to the player on screen (UI_SaveTip reads the notice kept here).

#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Component.h"

namespace vt {
class TypeRegistry;
}

// One hero's saved state.
struct RenData {
  bool useKey = false;    // the hero is unlocked
  int32_t basePower = 0;  // power level, at least 1
  int32_t baseSkill = 0;  // skill level, at least 1

  template <class V>
  void VisitFields(V&& v) {
    v("useKey", useKey);
    v("basePower", basePower);
    v("baseSkill", baseSkill);
  }
};

// The player's saved state; the field order is the key order of the save file.
struct SaveData {
  int32_t goLevel = 0;    // global chapter index of the furthest open chapter
  int32_t nowLevel = 0;   // global chapter index of the chapter last started
  int32_t goVolume = 0;   // volume of the chapter last started
  int32_t goChapter = 0;  // chapter (within its volume) last started
  uint64_t coin = 0;
  bool Music_Key = false;
  bool Sound_Key = false;
  bool Vibrate_Key = false;
  int32_t blood = 0;                        // the player's hit points at the start of every play
  int32_t InfiniteMaxLevel = 0;             // best endless-mode result
  std::optional<std::vector<RenData>> Ren;  // exactly 5 once built: heroes 1 to 5

  // Every gain of coins goes through here: the purse fills up to the largest uint64 and stays
  // there, it never wraps round to a small number.
  void AddCoin(uint64_t more) {
    coin = more > std::numeric_limits<uint64_t>::max() - coin ? std::numeric_limits<uint64_t>::max()
                                                              : coin + more;
  }

  template <class V>
  void VisitFields(V&& v) {
    v("goLevel", goLevel);
    v("nowLevel", nowLevel);
    v("goVolume", goVolume);
    v("goChapter", goChapter);
    v("coin", coin);
    v("Music_Key", Music_Key);
    v("Sound_Key", Sound_Key);
    v("Vibrate_Key", Vibrate_Key);
    v("blood", blood);
    v("InfiniteMaxLevel", InfiniteMaxLevel);
    v("Ren", Ren);
  }
};

// One value of a record brought back into range: what was wrong ("goLevel 12 is outside 0..9")
// and what was done ("set to 9").
struct SaveRepair {
  std::string problem;
  std::string fix;
};

class SystemSaveMain : public vt::Component {
 public:
  // The current player record: null until the first load, then always a record. Each load puts
  // a new record object here; holders of the previous one keep a valid (stale) record.
  static std::shared_ptr<SaveData> mySave;
  // The file name part of the path; its leading "/" is the only separator.
  static std::string Save_Name;

  // Makes mySave match the file; creates the file with the new-player record if it is missing.
  // A file that is there but not a good save is recovered from (see the top of this file).
  static void LoadGameDate();
  // Writes mySave to the file (whole, atomically), keeping a good previous file as the backup.
  // Throws vt::IoError when the file cannot be written; the old file is then untouched.
  static void SaveGameDate();
  // Deletes the file (and its backup), then loads: a fresh new-player file exists afterwards.
  static void DeleteGameDate();
  // Saves as SaveGameDate does, but a failure is logged and returns false; play goes on.
  static bool TrySave();

  // True while the record in memory holds what the file does not (a write failed since it was
  // last written).
  static bool unwritten() { return unwritten_; }

  // What saving last had to tell the player: each event raises `serial`.
  enum class NoticeKind { None, WriteFailed, Refused, WrittenAgain };
  struct Notice {
    uint64_t serial = 0;
    NoticeKind kind = NoticeKind::None;
    double realtime = 0;  // the engine's real-time clock when it happened
  };
  static const Notice& notice() { return notice_; }

  // The data folder followed directly by Save_Name.
  static std::filesystem::path SavePath();
  // Where the previous good save is kept: SavePath() + ".bak".
  static std::filesystem::path BackupPath();
  // A new record with the new-player defaults.
  static std::shared_ptr<SaveData> NewPlayer();
  // The exact file content for a record: byte-order mark + indented JSON.
  static std::string ToFileText(const SaveData& save);
  // Parses a file's text (with or without the byte-order mark) into a new record, repaired to
  // pass the invariants (what was repaired goes to `repairs`, when given); nullptr with the
  // reason in `why` for a text that is not a record at all.
  static std::shared_ptr<SaveData> ParseFileText(std::string_view text, std::string& why,
                                                 std::vector<SaveRepair>* repairs = nullptr);
  // Brings every value of the record that is out of range to the nearest sound one (the rule at
  // the top of this file) and says what it changed, in field order. Uses SystemGameData::Volume,
  // or a freshly built campaign if absent.
  static std::vector<SaveRepair> Repair(SaveData& save);
  // The first broken invariant of a record ("" if none), by the same rule as Repair.
  static std::string CheckInvariants(const SaveData& save);

  // Forgets that the save file could not be read at the last load, that a write failed and what
  // the player was told (a reset of class-level state).
  static void ClearFileGuard() {
    unreadablePath_.clear();
    unwritten_ = false;
    notice_ = {};
  }

  void Awake() override;

  static void Register(vt::TypeRegistry& registry);

 private:
  // The save path that was there but could not be read at the last load ("" if none): saves to
  // it are refused while something is at that path.
  static std::string unreadablePath_;
  static bool unwritten_;
  static Notice notice_;
  static void Tell(NoticeKind kind);

  // The operations by name, for buttons and delayed calls.
  void OpLoadGameDate() { LoadGameDate(); }
  void OpSaveGameDate() { SaveGameDate(); }
  void OpDeleteGameDate() { DeleteGameDate(); }
};
