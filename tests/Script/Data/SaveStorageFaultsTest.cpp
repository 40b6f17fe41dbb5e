// The save file's rules when the machine misbehaves: the files live in memory, where a test can
// fill the disk, make it read-only, make one file unreadable or fail one call, and then check
// every byte that is left. Whatever fails, the player's last good save is still there.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Engine/ClassState.h"
#include "Engine/Engine.h"
#include "Engine/MemoryStorage.h"
#include "Engine/NullPlatform.h"
#include "Engine/Storage.h"
#include "Engine/TypeRegistry.h"
#include "Script/Data/SystemSaveMain.h"
#include "Script/GameTypes.h"

namespace {

using Fault = vt::MemoryStorage::PathFault;
using Files = std::map<std::string, std::string>;

constexpr const char* kData = "/data/vespertop";
std::string Save() {
  return std::string(kData) + "/VespertopSave.txt";
}
std::string Backup() {
  return Save() + ".bak";
}

// A good save file with `coin` coins, as the game writes it.
std::string GoodFile(uint64_t coin) {
  std::shared_ptr<SaveData> save = SystemSaveMain::NewPlayer();
  save->coin = coin;
  save->goLevel = 4;
  return SystemSaveMain::ToFileText(*save);
}

class SaveOnAFaultyDisk : public ::testing::Test {
 protected:
  SaveOnAFaultyDisk() {
    RegisterGameTypes(vt::TypeRegistry::Global());
    vt::ClassState::ResetAll();
    disk().CreateFolders(kData);
    engine_ = std::make_unique<vt::Engine>(platform_, vt::EngineConfig{"/content", kData, 7});
  }
  ~SaveOnAFaultyDisk() override {
    engine_.reset();
    vt::ClassState::ResetAll();
  }

  vt::MemoryStorage& disk() { return platform_.memoryStorage(); }
  // A save file with `coin` coins and its good backup with `backupCoin`, loaded; the record in
  // memory then earns more coins, to be saved.
  void PlayedGame(uint64_t coin, uint64_t backupCoin) {
    disk().Put(Save(), GoodFile(coin));
    disk().Put(Backup(), GoodFile(backupCoin));
    SystemSaveMain::LoadGameDate();
    ASSERT_EQ(SystemSaveMain::mySave->coin, coin);
    SystemSaveMain::mySave->coin = coin + 1000;
  }

  bool Logged(vt::LogLevel level, const std::string& part) const {
    for (const auto& e : engine_->log().entries())
      if (e.level == level && e.text.find(part) != std::string::npos) return true;
    return false;
  }

  vt::NullPlatform platform_;
  std::unique_ptr<vt::Engine> engine_;
};

// --- Saving -------------------------------------------------------------------------------------

struct SaveFaultCase {
  const char* name;
  // Makes the disk misbehave; the save and its backup are in place and loaded.
  void (*inject)(vt::MemoryStorage& disk);
  bool throws;
  uint64_t saveCoin;    // the coins in the save file afterwards
  uint64_t backupCoin;  // the coins in the backup afterwards
};

const SaveFaultCase kSaveFaults[] = {
    // No room even for the backup: nothing changes.
    {"FullDisk", [](vt::MemoryStorage& d) { d.SetFreeSpace(100); }, true, 20, 10},
    {"ReadOnly", [](vt::MemoryStorage& d) { d.SetReadOnly(true); }, true, 20, 10},
    // Room for the backup (the old save) but not, after it, for the new save, which is two
    // digits longer: the old save is kept, and so is a good backup.
    {"FullAfterTheBackup", [](vt::MemoryStorage& d) { d.SetFreeSpace(GoodFile(20).size()); }, true,
     20, 20},
    {"SaveReplaceFails",
     [](vt::MemoryStorage& d) {
       d.SetFault([](vt::MemoryStorage::Operation op, const vt::Storage::Path& path) {
         return op == vt::MemoryStorage::Operation::Replace && path == Save()
                    ? std::string("Input/output error")
                    : std::string();
       });
     },
     true, 20, 20},
    // The backup cannot be renewed: the save goes on, the old backup stays (older, still good).
    {"BackupReplaceFails",
     [](vt::MemoryStorage& d) {
       d.SetFault([](vt::MemoryStorage::Operation op, const vt::Storage::Path& path) {
         return op == vt::MemoryStorage::Operation::Replace && path == Backup()
                    ? std::string("Input/output error")
                    : std::string();
       });
     },
     false, 1020, 10},
    {"BackupUnreadable", [](vt::MemoryStorage& d) { d.SetPathFault(Backup(), Fault::Unreadable); },
     false, 1020, 10},
};

class SaveFaults : public SaveOnAFaultyDisk, public ::testing::WithParamInterface<SaveFaultCase> {};

TEST_P(SaveFaults, TheLastGoodSaveSurvives) {
  const SaveFaultCase& c = GetParam();
  PlayedGame(20, 10);
  c.inject(disk());
  if (c.throws) {
    EXPECT_THROW(SystemSaveMain::SaveGameDate(), vt::IoError);
  } else {
    EXPECT_NO_THROW(SystemSaveMain::SaveGameDate());
  }
  disk().SetFault(nullptr);
  disk().SetPathFault(Backup(), Fault::None);
  const Files files = disk().Files();
  EXPECT_EQ(files.size(), 2u) << "nothing but the save and its backup";
  ASSERT_TRUE(files.count(Save()) && files.count(Backup()));
  EXPECT_EQ(files.at(Save()), GoodFile(c.saveCoin));
  EXPECT_EQ(files.at(Backup()), GoodFile(c.backupCoin));
  if (!c.throws) {
    EXPECT_TRUE(Logged(vt::LogLevel::Warning, "saving without renewing it"));
  }
}

INSTANTIATE_TEST_SUITE_P(Disk, SaveFaults, ::testing::ValuesIn(kSaveFaults),
                         [](const auto& info) { return std::string(info.param.name); });

// --- A file the system will not let the game read -----------------------------------------------

class UnreadableSave : public SaveOnAFaultyDisk, public ::testing::WithParamInterface<Fault> {};

TEST_P(UnreadableSave, IsNeverOverwrittenUntilItLoads) {
  disk().Put(Save(), GoodFile(77));
  disk().Put(Backup(), GoodFile(10));
  disk().SetPathFault(Save(), GetParam());
  SystemSaveMain::LoadGameDate();
  EXPECT_EQ(SystemSaveMain::mySave->coin, 0u) << "play goes on as a new player";
  EXPECT_TRUE(Logged(vt::LogLevel::Error, "will not be overwritten"));
  const Files before = disk().Files();
  SystemSaveMain::mySave->coin = 5;
  EXPECT_THROW(SystemSaveMain::SaveGameDate(), vt::IoError);
  // Readable again: still refused, since what it holds was never loaded.
  disk().SetPathFault(Save(), Fault::None);
  EXPECT_THROW(SystemSaveMain::SaveGameDate(), vt::IoError);
  EXPECT_EQ(disk().Files(), before);

  // Once it loads, the player's own record is back and saves go through again.
  SystemSaveMain::LoadGameDate();
  EXPECT_EQ(SystemSaveMain::mySave->coin, 77u);
  SystemSaveMain::mySave->coin = 78;
  SystemSaveMain::SaveGameDate();
  EXPECT_EQ(disk().Files().at(Save()), GoodFile(78));
  EXPECT_EQ(disk().Files().at(Backup()), GoodFile(77));
}

INSTANTIATE_TEST_SUITE_P(Disk, UnreadableSave,
                         ::testing::Values(Fault::Unreadable, Fault::CannotLook),
                         [](const auto& info) {
                           return std::string(info.param == Fault::Unreadable ? "CannotOpen"
                                                                              : "CannotLook");
                         });

// --- Loading on a disk that refuses changes -----------------------------------------------------

TEST_F(SaveOnAFaultyDisk, ABadFileOnAReadOnlyDiskIsLeftAndTheBackupPlayedFromMemory) {
  disk().Put(Save(), "{ torn");
  disk().Put(Backup(), GoodFile(10));
  disk().SetReadOnly(true);
  SystemSaveMain::LoadGameDate();
  EXPECT_EQ(SystemSaveMain::mySave->coin, 10u);
  EXPECT_TRUE(Logged(vt::LogLevel::Error, "left untouched"));
  disk().SetReadOnly(false);
  EXPECT_EQ(disk().Files(), (Files{{Save(), "{ torn"}, {Backup(), GoodFile(10)}}));
}

TEST_F(SaveOnAFaultyDisk, AMissingSaveOnAFullDiskPlaysTheBackupFromMemory) {
  disk().Put(Backup(), GoodFile(10));
  disk().SetFreeSpace(0);
  SystemSaveMain::LoadGameDate();
  EXPECT_EQ(SystemSaveMain::mySave->coin, 10u);
  EXPECT_TRUE(Logged(vt::LogLevel::Error, "kept in memory only"));
  EXPECT_EQ(disk().Files(), (Files{{Backup(), GoodFile(10)}}));

  // Room again: the next save writes the save file, and the backup is still the good one.
  disk().SetFreeSpace(std::nullopt);
  SystemSaveMain::SaveGameDate();
  EXPECT_EQ(disk().Files(), (Files{{Save(), GoodFile(10)}, {Backup(), GoodFile(10)}}));
}

TEST_F(SaveOnAFaultyDisk, ARepairedFileWhoseOriginalCannotBeKeptAsideIsNotTouched) {
  std::shared_ptr<SaveData> save = SystemSaveMain::NewPlayer();
  save->coin = 30;
  save->blood = 0;  // out of range: repaired on load
  const std::string original = SystemSaveMain::ToFileText(*save);
  disk().Put(Save(), original);
  disk().SetFault([](vt::MemoryStorage::Operation op, const vt::Storage::Path&) {
    return op == vt::MemoryStorage::Operation::Rename ? std::string("Operation not permitted")
                                                      : std::string();
  });
  SystemSaveMain::LoadGameDate();
  EXPECT_EQ(SystemSaveMain::mySave->coin, 30u);
  EXPECT_EQ(SystemSaveMain::mySave->blood, 3);
  EXPECT_EQ(disk().Files(), (Files{{Save(), original}}));
}

}  // namespace
