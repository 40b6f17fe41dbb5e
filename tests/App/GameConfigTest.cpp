// Where the game keeps the player's files: the folder named on the command line, else the one
// the platform's storage chooses (the desktop's from the environment, the browser's its own).

#include <gtest/gtest.h>

#include "Engine/MemoryStorage.h"
#include "app/Game.h"

namespace vespertop {
namespace {

TEST(GameConfigTest, TheDataFolderIsTheCommandLinesElseTheStorages) {
  vt::MemoryStorage storage;
  Options options;
  EXPECT_EQ(MakeEngineConfig(options, storage).dataFolder, storage.DataFolder("vespertop"));
  options.dataDir = "/somewhere/else";
  EXPECT_EQ(MakeEngineConfig(options, storage).dataFolder, "/somewhere/else");
}

}  // namespace
}  // namespace vespertop
