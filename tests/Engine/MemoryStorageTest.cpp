// The faults of the files in memory behave as a real disk's would, so that a save test that
// passes on them says something about the disk. (What they do without faults, alike with the
// desktop's files, is in tests/Posix/StorageContractTest.)

#include "Engine/MemoryStorage.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace vt::test {
namespace {

using Files = std::map<std::string, std::string>;

// Every test starts from its own disk with two files, four bytes in /d/a and two in /d/b. The
// free-space sums and the whole-disk comparisons below count on exactly these, so a change here
// changes the numbers in the tests.
class MemoryFaults : public ::testing::Test {
 protected:
  MemoryFaults() {
    disk_.Put("/d/a", "AAAA");
    disk_.Put("/d/b", "BB");
  }
  MemoryStorage disk_;
};

TEST_F(MemoryFaults, AFullDiskTakesAReplaceOnlyWithRoomForTheNewTextBesideTheOld) {
  disk_.SetFreeSpace(4);
  EXPECT_THROW(disk_.ReplaceAtomic("/d/a", "AAAAA"), IoError);  // 5 more bytes, 4 free
  // For a moment both texts are on the disk: the new four bytes use up the free four, then the old
  // four come back, so four are free again and the five bytes for /d/c still do not fit.
  disk_.ReplaceAtomic("/d/a", "aaaa");                          // fits beside the old one
  EXPECT_THROW(disk_.ReplaceAtomic("/d/c", "CCCCC"), IoError);
  disk_.Remove("/d/b");  // makes room
  // Removing the two bytes of /d/b raised the free space from 4 to 6, which these six bytes fill
  // exactly.
  disk_.ReplaceAtomic("/d/c", "CCCCCC");
  EXPECT_EQ(disk_.Files(), (Files{{"/d/a", "aaaa"}, {"/d/c", "CCCCCC"}}));
  try {
    disk_.ReplaceAtomic("/d/a", "more than there is room for");
    ADD_FAILURE() << "no error";
  } catch (const IoError& e) {
    // The error names the .tmp file because the room runs out while the new text is being written,
    // before /d/a itself is touched.
    EXPECT_STREQ(e.what(), "cannot write /d/a.tmp: No space left on device");
  }
}

TEST_F(MemoryFaults, AReadOnlyDiskRefusesEveryChangeAndStillReads) {
  disk_.SetReadOnly(true);
  EXPECT_THROW(disk_.ReplaceAtomic("/d/a", "x"), IoError);
  EXPECT_THROW(disk_.Rename("/d/a", "/d/c"), IoError);
  EXPECT_THROW(disk_.Remove("/d/a"), IoError);
  EXPECT_THROW(disk_.CreateFolders("/d/new"), IoError);
  // The folder is there already, so nothing would change and the read-only disk does not throw.
  disk_.CreateFolders("/d");  // nothing to make
  EXPECT_EQ(disk_.Read("/d/a"), "AAAA");
  EXPECT_EQ(disk_.Files(), (Files{{"/d/a", "AAAA"}, {"/d/b", "BB"}}));
}

TEST_F(MemoryFaults, AnUnreadableFileStaysSoWhenRenamedAndNotWhenReplaced) {
  disk_.SetPathFault("/d/a", MemoryStorage::PathFault::Unreadable);
  EXPECT_EQ(disk_.Look("/d/a").kind, FileKind::File);  // as a file with no read permission
  EXPECT_THROW(disk_.Read("/d/a"), IoError);
  // The fault goes with the file to its new name; the replace below puts a new file there, which
  // reads normally.
  disk_.Rename("/d/a", "/d/moved");
  EXPECT_THROW(disk_.Read("/d/moved"), IoError);
  disk_.ReplaceAtomic("/d/moved", "new");
  EXPECT_EQ(disk_.Read("/d/moved"), "new");

  disk_.SetPathFault("/d/b", MemoryStorage::PathFault::CannotLook);
  const FileEntry e = disk_.Look("/d/b");
  // A failed look is told through the entry's kind and error, not by a throw, and is kept apart
  // from Missing.
  EXPECT_EQ(e.kind, FileKind::Other);
  EXPECT_NE(e.error, "");
  EXPECT_THROW(disk_.Read("/d/b"), IoError);
}

TEST_F(MemoryFaults, ATestFaultFailsTheCallItChoosesWithItsReason) {
  disk_.SetFault([](MemoryStorage::Operation op, const Storage::Path& path) {
    // Only a replace of /d/b gets a reason, which ends up in the error's text; the replace of /d/a
    // goes through.
    return op == MemoryStorage::Operation::Replace && path == "/d/b" ? "Input/output error" : "";
  });
  disk_.ReplaceAtomic("/d/a", "fine");
  try {
    disk_.ReplaceAtomic("/d/b", "lost");
    ADD_FAILURE() << "no error";
  } catch (const IoError& e) {
    EXPECT_STREQ(e.what(), "cannot replace /d/b: Input/output error");
  }
  // The failed replace left the old text of /d/b whole.
  EXPECT_EQ(disk_.Files(), (Files{{"/d/a", "fine"}, {"/d/b", "BB"}}));
}

TEST(MemoryStorageContent, ComesFromTheStorageGivenElseFromItsOwnFiles) {
  MemoryStorage content;
  content.Put("/game/Scenes/Menu.json", "{}");
  MemoryStorage withContent(&content);
  EXPECT_TRUE(withContent.ContentExists("/game/Scenes/Menu.json"));
  EXPECT_EQ(withContent.ReadContent("/game/Scenes/Menu.json"), "{}");
  // The given storage answers only the content calls; Look still sees just the disk's own files.
  EXPECT_EQ(withContent.Look("/game/Scenes/Menu.json").kind, FileKind::Missing);

  MemoryStorage alone;
  EXPECT_FALSE(alone.ContentExists("/game/Scenes/Menu.json"));
  alone.Put("/game/Scenes/Menu.json", "{}");
  EXPECT_TRUE(alone.ContentExists("/game/Scenes/Menu.json"));
}

}  // namespace
}  // namespace vt::test
