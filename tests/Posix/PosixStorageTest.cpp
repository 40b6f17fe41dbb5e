// The desktop's files: atomic replacement through a temporary file that is never reached
// through a link, and the default data folder. (What every storage does alike is in
// StorageContractTest.)

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "Platform/Posix/PosixStorage.h"
#include "tests/Engine/EngineFixture.h"

namespace vt::test {
namespace {

namespace fs = std::filesystem;

class PosixFiles : public ::testing::Test {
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
  PosixStorage disk_;
};

TEST_F(PosixFiles, ANameWithNoRoomForTheTemporaryOneFailsAndLeavesTheLinkedFile) {
  const std::string longest(252, 'n');
  disk_.ReplaceAtomic(At("save.json"), "old");
  ASSERT_EQ(::symlink("save.json", At(longest.c_str()).c_str()), 0);
  EXPECT_THROW(disk_.ReplaceAtomic(At(longest.c_str()), "new"), IoError);
  EXPECT_EQ(disk_.Read(At("save.json")), "old");
  EXPECT_TRUE(OnlyEntries({"save.json", longest.c_str()}));
}

// A link at the path is replaced by the new file; what it pointed at is left as it was.
TEST_F(PosixFiles, AReplaceOfALinkNeverWritesThroughIt) {
  disk_.ReplaceAtomic(At("elsewhere"), "someone else's");
  ASSERT_EQ(::symlink(At("elsewhere").c_str(), At("save.json").c_str()), 0);
  disk_.ReplaceAtomic(At("save.json"), "mine");
  EXPECT_FALSE(fs::is_symlink(At("save.json")));
  EXPECT_EQ(disk_.Read(At("save.json")), "mine");
  EXPECT_EQ(disk_.Read(At("elsewhere")), "someone else's");
}

// The temporary file is made new: a leftover link is removed, not written through, and a
// folder in its place does not stop the write.
TEST_F(PosixFiles, ALeftoverTemporaryLinkOrFolderIsNotWrittenThrough) {
  disk_.ReplaceAtomic(At("elsewhere"), "someone else's");
  ASSERT_EQ(::symlink(At("elsewhere").c_str(), At("save.json.tmp").c_str()), 0);
  disk_.ReplaceAtomic(At("save.json"), "one");
  EXPECT_EQ(disk_.Read(At("elsewhere")), "someone else's");
  EXPECT_EQ(disk_.Read(At("save.json")), "one");
  EXPECT_TRUE(OnlyEntries({"elsewhere", "save.json"}));

  disk_.CreateFolders(At("save.json.tmp") / "inside");
  disk_.ReplaceAtomic(At("save.json"), "two");
  disk_.ReplaceAtomic(At("save.json"), "three");
  EXPECT_EQ(disk_.Read(At("save.json")), "three");
  EXPECT_TRUE(OnlyEntries({"elsewhere", "save.json", "save.json.tmp"}));
}

TEST_F(PosixFiles, LookFollowsLinks) {
  disk_.ReplaceAtomic(At("file"), "12345");
  fs::create_symlink(At("file"), At("link"));
  fs::create_symlink(At("gone"), At("dangling"));
  const struct {
    const char* name;
    FileKind kind;
    uintmax_t size;
  } cases[] = {
      {"link", FileKind::File, 5},
      {"dangling", FileKind::Missing, 0},
  };
  for (const auto& c : cases) {
    const FileEntry e = disk_.Look(At(c.name));
    EXPECT_EQ(e.kind, c.kind) << c.name;
    EXPECT_EQ(e.size, c.size) << c.name;
    EXPECT_EQ(e.error, "") << c.name;
  }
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

TEST(PosixDataFolder, UsesXdgDataHomeThenTheHomeFolder) {
  {
    ScopedEnv xdg("XDG_DATA_HOME", "/tmp/xdg-data");
    ScopedEnv home("HOME", "/home/player");
    EXPECT_EQ(PosixStorage().DataFolder("vespertop"), fs::path("/tmp/xdg-data/vespertop"));
  }
  {
    // A relative or empty XDG_DATA_HOME does not count.
    for (const char* ignored : {"relative/data", ""}) {
      ScopedEnv xdg("XDG_DATA_HOME", ignored);
      ScopedEnv home("HOME", "/home/player");
      EXPECT_EQ(PosixStorage().DataFolder("vespertop"),
                fs::path("/home/player/.local/share/vespertop"))
          << ignored;
    }
  }
  {
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    ScopedEnv home("HOME", nullptr);
    EXPECT_EQ(PosixStorage().DataFolder("vespertop"), fs::current_path() / "vespertop");
  }
}

}  // namespace
}  // namespace vt::test
