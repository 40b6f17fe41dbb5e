// Whole-file reads and writes, atomic replacement, and the persistent data folder.

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "tests/Engine/EngineFixture.h"

namespace vt::test {
namespace {

namespace fs = std::filesystem;

class FilesTest : public ::testing::Test {
 protected:
  fs::path At(const char* name) const { return temp_.path() / name; }
  // Nothing but `expected` in the folder: no temporary file left behind.
  ::testing::AssertionResult OnlyEntries(std::initializer_list<const char*> expected) const {
    size_t n = 0;
    for (const auto& e : fs::directory_iterator(temp_.path())) {
      ++n;
      bool known = false;
      for (const char* name : expected) known = known || e.path().filename() == name;
      if (!known) return ::testing::AssertionFailure() << "unexpected " << e.path();
    }
    if (n != expected.size()) return ::testing::AssertionFailure() << n << " entries";
    return ::testing::AssertionSuccess();
  }
  TempFolder temp_;
};

TEST_F(FilesTest, AnAtomicWriteReplacesTheWholeContent) {
  const fs::path file = At("save.json");
  files::WriteTextAtomic(file, "a long first version of the file");
  EXPECT_EQ(files::ReadText(file), "a long first version of the file");
  files::WriteTextAtomic(file, "短");
  EXPECT_EQ(files::ReadText(file), "短");
  files::WriteTextAtomic(file, "");
  EXPECT_EQ(files::ReadText(file), "");
  const std::string big(100000, 'x');
  files::WriteTextAtomic(file, big);
  EXPECT_EQ(files::ReadText(file), big);
  EXPECT_TRUE(OnlyEntries({"save.json"}));
}

TEST_F(FilesTest, AFailedWriteThrowsAndLeavesWhatWasThere) {
  // A folder where the file should go; a folder that does not exist; a name with no room left
  // for the temporary file's.
  files::CreateFolders(At("folder"));
  files::WriteTextAtomic(At("folder") / "inside", "kept");
  const std::string longest(252, 'n');
  files::WriteTextAtomic(At("save.json"), "old");
  ASSERT_EQ(::symlink("save.json", At(longest.c_str()).c_str()), 0);
  for (const char* target : {"folder", "missing/save.json", longest.c_str()}) {
    SCOPED_TRACE(target);
    EXPECT_THROW(files::WriteTextAtomic(At(target), "new"), IoError);
  }
  EXPECT_EQ(files::ReadText(At("folder") / "inside"), "kept");
  EXPECT_EQ(files::ReadText(At("save.json")), "old");
  EXPECT_TRUE(OnlyEntries({"folder", "save.json", longest.c_str()}));
}

// The temporary file is made new: a leftover link is removed, not written through, and a
// folder in its place does not stop the write.
TEST_F(FilesTest, ALeftoverTemporaryLinkOrFolderIsNotWrittenThrough) {
  files::WriteTextAtomic(At("elsewhere"), "someone else's");
  ASSERT_EQ(::symlink(At("elsewhere").c_str(), At("save.json.tmp").c_str()), 0);
  files::WriteTextAtomic(At("save.json"), "one");
  EXPECT_EQ(files::ReadText(At("elsewhere")), "someone else's");
  EXPECT_EQ(files::ReadText(At("save.json")), "one");
  EXPECT_TRUE(OnlyEntries({"elsewhere", "save.json"}));

  files::CreateFolders(At("save.json.tmp") / "inside");
  files::WriteTextAtomic(At("save.json"), "two");
  files::WriteTextAtomic(At("save.json"), "three");
  EXPECT_EQ(files::ReadText(At("save.json")), "three");
  EXPECT_TRUE(OnlyEntries({"elsewhere", "save.json", "save.json.tmp"}));
}

TEST_F(FilesTest, ReadingWhatIsNotAFileThrowsNamingIt) {
  for (const fs::path& p : {At("nothing.txt"), temp_.path()}) {
    SCOPED_TRACE(p.string());
    try {
      files::ReadText(p);
      ADD_FAILURE() << "read without an error";
    } catch (const IoError& e) {
      EXPECT_NE(std::string(e.what()).find(p.string()), std::string::npos) << e.what();
    }
  }
}

TEST_F(FilesTest, LookTellsWhatIsAtAPath) {
  files::WriteTextAtomic(At("file"), "12345");
  fs::create_directories(At("folder"));
  fs::create_symlink(At("file"), At("link"));
  fs::create_symlink(At("gone"), At("dangling"));
  const struct {
    const char* name;
    files::EntryKind kind;
    uintmax_t size;
  } cases[] = {
      {"file", files::EntryKind::File, 5},       {"folder", files::EntryKind::Other, 0},
      {"link", files::EntryKind::File, 5},       {"dangling", files::EntryKind::Missing, 0},
      {"nothing", files::EntryKind::Missing, 0}, {"file/below", files::EntryKind::Missing, 0},
  };
  for (const auto& c : cases) {
    const files::Entry e = files::Look(At(c.name));
    EXPECT_EQ(e.kind, c.kind) << c.name;
    EXPECT_EQ(e.size, c.size) << c.name;
    EXPECT_EQ(e.error, "") << c.name;
  }
}

TEST_F(FilesTest, RemoveAndRename) {
  files::WriteTextAtomic(At("a"), "A");
  files::WriteTextAtomic(At("b"), "B");
  files::Rename(At("a"), At("b"));
  EXPECT_EQ(files::ReadText(At("b")), "A");
  EXPECT_FALSE(files::Exists(At("a")));
  files::Remove(At("b"));
  files::Remove(At("b"));  // already gone: fine
  EXPECT_TRUE(OnlyEntries({}));
  EXPECT_THROW(files::Rename(At("a"), At("c")), IoError);
}

// The committed hook (the browser build copies its files out to the browser's storage then)
// comes once per change, after the change is in place, and never for a change that failed.
std::string g_seenAtCommit;
int g_commits = 0;
fs::path g_watched;

TEST_F(FilesTest, TheCommittedHookFollowsEachChangeThatHappened) {
  g_commits = 0;
  g_watched = At("save.json");
  files::SetCommittedHook([] {
    ++g_commits;
    g_seenAtCommit = files::Exists(g_watched) ? files::ReadText(g_watched) : "(none)";
  });
  files::WriteTextAtomic(At("save.json"), "first");
  EXPECT_EQ(g_commits, 1);
  EXPECT_EQ(g_seenAtCommit, "first");
  files::WriteTextAtomic(At("other"), "second");
  files::Rename(At("other"), At("save.json"));
  EXPECT_EQ(g_commits, 3);
  EXPECT_EQ(g_seenAtCommit, "second");
  files::Remove(At("save.json"));
  EXPECT_EQ(g_commits, 4);
  EXPECT_EQ(g_seenAtCommit, "(none)");
  EXPECT_THROW(files::WriteTextAtomic(At("missing/save.json"), "x"), IoError);
  EXPECT_THROW(files::Rename(At("missing"), At("save.json")), IoError);
  EXPECT_EQ(g_commits, 4);
  files::SetCommittedHook(nullptr);
  files::WriteTextAtomic(At("save.json"), "unwatched");
  EXPECT_EQ(g_commits, 4);
}

// Sets an environment variable for the life of the object, then puts back what was there.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(DefaultDataFolder, UsesXdgDataHomeThenTheHomeFolder) {
  {
    ScopedEnv xdg("XDG_DATA_HOME", "/tmp/xdg-data");
    ScopedEnv home("HOME", "/home/player");
    EXPECT_EQ(DefaultDataFolder("vespertop"), fs::path("/tmp/xdg-data/vespertop"));
  }
  {
    // A relative or empty XDG_DATA_HOME does not count.
    for (const char* ignored : {"relative/data", ""}) {
      ScopedEnv xdg("XDG_DATA_HOME", ignored);
      ScopedEnv home("HOME", "/home/player");
      EXPECT_EQ(DefaultDataFolder("vespertop"), fs::path("/home/player/.local/share/vespertop"))
          << ignored;
    }
  }
  {
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    ScopedEnv home("HOME", nullptr);
    EXPECT_EQ(DefaultDataFolder("vespertop"), fs::current_path() / "vespertop");
  }
}

}  // namespace
}  // namespace vt::test
