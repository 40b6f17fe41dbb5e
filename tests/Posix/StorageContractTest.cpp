// What every storage does alike: the desktop's files and the files in memory that the save tests
// inject faults into. A rule the memory storage broke would let a save test pass that the real
// disk would fail, so each case runs on both.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Engine/MemoryStorage.h"
#include "Platform/Posix/PosixStorage.h"
#include "tests/Engine/EngineFixture.h"

namespace vt::test {
namespace {

namespace fs = std::filesystem;

// A storage and an empty folder in it to work in.
struct OnDisk {
  // The test framework builds the fixture anew for each test, so each one gets its own temporary
  // folder and finds it empty.
  TempFolder temp;
  PosixStorage storage;
  fs::path root() const { return temp.path(); }
};
// Stands in for OnDisk with the same two names, storage and root(), which are the only parts
// StorageContract uses. A further kind of storage needs the same two and a place in Kinds.
struct InMemory {
  MemoryStorage storage;
  // The root has to be made here because a replace into a folder that does not exist throws, as
  // the missing/save.json case below requires.
  InMemory() { storage.CreateFolders(root()); }
  fs::path root() const { return "/data/test"; }
};

// Runs each test body once per kind. Tests reach the fixture through this-> because its base
// depends on the template parameter and plain names would not be looked up there.
template <class Kind>
class StorageContract : public ::testing::Test {
 protected:
  // Handing out the base class keeps the tests to the interface both kinds share.
  Storage& storage() { return place_.storage; }
  fs::path At(const std::string& name) const { return place_.root() / name; }
  std::vector<std::string> Entries() { return storage().List(place_.root()); }

  Kind place_;
};

using Kinds = ::testing::Types<OnDisk, InMemory>;
// Gives the two runs readable names in the test report, where the framework would otherwise number
// them.
class KindName {
 public:
  template <class T>
  static std::string GetName(int) {
    return std::is_same_v<T, OnDisk> ? "OnDisk" : "InMemory";
  }
};
TYPED_TEST_SUITE(StorageContract, Kinds, KindName);

// The texts run long, short, empty, then 100000 bytes, all to one path, so a replace that kept the
// tail of the longer text before it would show up in Read.
TYPED_TEST(StorageContract, AReplaceTakesTheWholeTextAndLeavesNothingElse) {
  Storage& s = this->storage();
  const fs::path file = this->At("save.json");
  for (const std::string& text : {std::string("a long first version of the file"),
                                  std::string("短"), std::string(), std::string(100000, 'x')}) {
    s.ReplaceAtomic(file, text);
    EXPECT_EQ(s.Read(file), text);
    // Sizes are counted in bytes, not characters: the single Chinese character takes three in
    // UTF-8.
    EXPECT_EQ(s.Look(file).size, text.size());
  }
  EXPECT_EQ(this->Entries(), std::vector<std::string>{"save.json"});
}

TYPED_TEST(StorageContract, AFailedReplaceThrowsNamingTheFileAndLeavesWhatWasThere) {
  Storage& s = this->storage();
  s.CreateFolders(this->At("folder"));
  s.ReplaceAtomic(this->At("folder") / "inside", "kept");
  s.ReplaceAtomic(this->At("save.json"), "old");
  // A folder where the file should go; a folder that does not exist; a file used as a folder.
  for (const char* target : {"folder", "missing/save.json", "save.json/below"}) {
    SCOPED_TRACE(target);
    // A plain try is used rather than EXPECT_THROW because the message has to be read too: it must
    // hold the full path that was asked for.
    try {
      s.ReplaceAtomic(this->At(target), "new");
      // Records a failure without leaving the test, so the remaining targets are still tried.
      ADD_FAILURE() << "replaced without an error";
    } catch (const IoError& e) {
      EXPECT_NE(std::string(e.what()).find(this->At(target).string()), std::string::npos)
          << e.what();
    }
  }
  // The folder that stood in the way must keep its contents, so a replace may not clear a folder
  // to make room.
  EXPECT_EQ(s.Read(this->At("folder") / "inside"), "kept");
  EXPECT_EQ(s.Read(this->At("save.json")), "old");
  EXPECT_EQ(this->Entries(), (std::vector<std::string>{"folder", "save.json"}));
}

TYPED_TEST(StorageContract, ReadingWhatIsNotAFileThrowsNamingIt) {
  Storage& s = this->storage();
  s.CreateFolders(this->At("folder"));
  for (const fs::path& p : {this->At("nothing.txt"), this->At("folder")}) {
    SCOPED_TRACE(p.string());
    try {
      s.Read(p);
      ADD_FAILURE() << "read without an error";
    } catch (const IoError& e) {
      EXPECT_NE(std::string(e.what()).find(p.string()), std::string::npos) << e.what();
    }
    // A folder is not content either: ContentExists answers false for it without throwing, while
    // both ways of reading throw.
    EXPECT_FALSE(s.ContentExists(p));
    EXPECT_THROW(s.ReadContent(p), IoError);
  }
}

TYPED_TEST(StorageContract, LookTellsWhatIsAtAPath) {
  Storage& s = this->storage();
  s.ReplaceAtomic(this->At("file"), "12345");
  s.CreateFolders(this->At("folder"));
  const struct {
    const char* name;
    FileKind kind;
    uintmax_t size;
  } cases[] = {
      {"file", FileKind::File, 5},
      {"folder", FileKind::Other, 0},
      {"nothing", FileKind::Missing, 0},
      {"file/below", FileKind::Missing, 0},
      {"nothing/below", FileKind::Missing, 0},
  };
  // A path that runs through a file, such as file/below, counts as Missing with no error text, the
  // same as one whose parent does not exist.
  for (const auto& c : cases) {
    const FileEntry e = s.Look(this->At(c.name));
    EXPECT_EQ(e.kind, c.kind) << c.name;
    EXPECT_EQ(e.size, c.size) << c.name;
    EXPECT_EQ(e.error, "") << c.name;
  }
}

TYPED_TEST(StorageContract, RenameReplacesTheTargetAndRemoveForgivesWhatIsGone) {
  Storage& s = this->storage();
  s.ReplaceAtomic(this->At("a"), "A");
  s.ReplaceAtomic(this->At("b"), "B");
  s.Rename(this->At("a"), this->At("b"));
  EXPECT_EQ(s.Read(this->At("b")), "A");
  EXPECT_EQ(s.Look(this->At("a")).kind, FileKind::Missing);
  // The first rename took "a" away, so a second one has no source and must throw.
  EXPECT_THROW(s.Rename(this->At("a"), this->At("c")), IoError);
  s.CreateFolders(this->At("folder"));
  // A file may replace a file but not a folder, and the refused rename leaves the source readable
  // where it was.
  EXPECT_THROW(s.Rename(this->At("b"), this->At("folder")), IoError);
  EXPECT_EQ(s.Read(this->At("b")), "A");
  s.Remove(this->At("b"));
  s.Remove(this->At("b"));  // already gone: fine
  // Remove is for files: even this empty folder is refused and is still listed at the end.
  EXPECT_THROW(s.Remove(this->At("folder")), IoError);
  EXPECT_EQ(this->Entries(), std::vector<std::string>{"folder"});
}

TYPED_TEST(StorageContract, AFolderIsRenamedWithWhatIsInIt) {
  Storage& s = this->storage();
  s.CreateFolders(this->At("save/inside"));
  s.ReplaceAtomic(this->At("save/inside/f"), "F");
  s.ReplaceAtomic(this->At("file"), "");
  s.CreateFolders(this->At("full/x"));
  // A folder can take neither the place of a file nor that of a folder with something in it, here
  // full/x. After both refusals "save" must be whole, since the next rename moves it.
  EXPECT_THROW(s.Rename(this->At("save"), this->At("file")), IoError);
  EXPECT_THROW(s.Rename(this->At("save"), this->At("full")), IoError);
  s.Rename(this->At("save"), this->At("save.bad-1"));
  EXPECT_EQ(s.Read(this->At("save.bad-1/inside/f")), "F");
  EXPECT_EQ(s.Look(this->At("save")).kind, FileKind::Missing);
  EXPECT_EQ(this->Entries(), (std::vector<std::string>{"file", "full", "save.bad-1"}));
}

TYPED_TEST(StorageContract, FoldersAreMadeWithEveryFolderAboveAndListedByName) {
  Storage& s = this->storage();
  s.CreateFolders(this->At("a/b/c"));
  s.CreateFolders(this->At("a/b/c"));  // already there: fine
  s.ReplaceAtomic(this->At("a/b/c/z"), "");
  s.ReplaceAtomic(this->At("a/b/y"), "");
  // Only direct children are listed, as bare names in order, with files and folders mixed: "z"
  // lies one level deeper and does not appear.
  EXPECT_EQ(s.List(this->At("a/b")), (std::vector<std::string>{"c", "y"}));
  // Listing a folder that is not there gives an empty list rather than an error.
  EXPECT_EQ(s.List(this->At("missing")), std::vector<std::string>{});
  s.ReplaceAtomic(this->At("file"), "");
  EXPECT_THROW(s.CreateFolders(this->At("file/below")), IoError);
}

TYPED_TEST(StorageContract, ContentIsReadWholeOrUpToALimit) {
  Storage& s = this->storage();
  s.ReplaceAtomic(this->At("clip.wav"), std::string(20000, 'w') + "end");
  EXPECT_TRUE(s.ContentExists(this->At("clip.wav")));
  // 20000 bytes and the three of "end" make 20003. With a limit of 10000 only the first part comes
  // back, and a limit of 0 means no bytes, not no limit.
  EXPECT_EQ(s.ReadContent(this->At("clip.wav")).size(), 20003u);
  EXPECT_EQ(s.ReadContent(this->At("clip.wav"), 10000), std::string(10000, 'w'));
  EXPECT_EQ(s.ReadContent(this->At("clip.wav"), 0), "");
}

}  // namespace
}  // namespace vt::test
