// Bad input replayed against the real executable: broken requests, broken save files and broken
// data folders. The game must answer every line, keep the player's progress and never write
// through a link or over a file it could not read.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/FieldCodec.h"

namespace {

namespace fs = std::filesystem;

const std::string kBom = "\xEF\xBB\xBF";

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A save with progress: 4321 coins, four chapters won.
std::string GoodSave(uint64_t coin = 4321) {
  return R"({"goLevel":4,"nowLevel":3,"goVolume":0,"goChapter":3,"coin":)" + std::to_string(coin) +
         R"(,"Music_Key":false,"Sound_Key":true,"Vibrate_Key":true,"blood":5,"InfiniteMaxLevel":12,)"
         R"("Ren":[{"useKey":true,"basePower":3,"baseSkill":2},{"useKey":true,"basePower":1,"baseSkill":3},)"
         R"({"useKey":false,"basePower":1,"baseSkill":1},{"useKey":false,"basePower":1,"baseSkill":1},)"
         R"({"useKey":false,"basePower":1,"baseSkill":1}]})";
}

struct GameRun {
  int status = -1;                 // the exit status, or -1 if the game did not exit normally
  std::vector<std::string> lines;  // standard output, line by line
  std::vector<vt::Json> replies;   // each line read as JSON (null where it is not)
};

class BadInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("vespertop-bad-" +
             std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
             std::to_string(::getpid()));
    fs::remove_all(root_);
    data_ = root_ / "data";
    fs::create_directories(data_);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  fs::path Save() const { return data_ / "VespertopSave.txt"; }

  // Runs the game with `args` and the bytes `input` on standard input. `prefix` goes before the
  // program on the shell line (to run it as another user), `binary` names another copy of it.
  GameRun Game(const std::string& input, const std::string& args = "",
               const std::string& prefix = "", const fs::path& binary = VESPERTOP_BINARY) {
    const fs::path in = root_ / "input.bin";
    WriteFile(in, input);
    const std::string command = prefix + binary.string() + " --automation --data-dir '" +
                                data_.string() + "' " + args + " < '" + in.string() +
                                "' 2>/dev/null";
    GameRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    std::string out;
    char buf[4096];
    while (size_t n = std::fread(buf, 1, sizeof buf, pipe)) out.append(buf, n);
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
      run.lines.push_back(line);
      run.replies.push_back(vt::Json::parse(line, nullptr, false));
    }
    return run;
  }

  // A copy of the game and its content in the test's own folder, which every user may enter: the
  // checkout (and with it the build) may sit in a folder only its owner can open.
  fs::path GameAnyUserCanRun() {
    const fs::path dir = root_ / "game";
    fs::create_directories(dir);
    fs::copy_file(VESPERTOP_BINARY, dir / "vespertop");
    for (const char* folder : {"Resources", "Scenes"})
      fs::copy(fs::path(VESPERTOP_DEFAULT_CONTENT_DIR) / folder, dir / folder,
               fs::copy_options::recursive);
    const auto open = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                      fs::perms::others_read | fs::perms::others_exec;
    fs::permissions(dir, open);
    for (const auto& entry : fs::recursive_directory_iterator(dir))
      fs::permissions(entry.path(), open);
    return dir / "vespertop";
  }

  static vt::Json SaveOf(const GameRun& run, size_t reply) {
    if (reply >= run.replies.size()) return nullptr;
    return run.replies[reply].value("save", vt::Json());
  }

  fs::path root_;
  fs::path data_;
};

// A value nested 100,000 deep, in a request or in the save file, is refused without a crash
// (printing it or copying it would recurse once per level), and the good backup is reached.
TEST_F(BadInputTest, DeeplyNestedValuesAreRefusedWithoutACrash) {
  const std::string deep(100000, '[');
  const GameRun r =
      Game("{\"cmd\":\"set_save\",\"fields\":{\"coin\":" + deep + "1" + std::string(100000, ']') +
           "}}\n" + "{\"cmd\":\"set_save\",\"fields\":{\"coin\":" + std::string(60, '[') +
           std::string(60, ']') + "}}\n" + "{\"cmd\":\"state\"}\n");
  ASSERT_EQ(r.status, 0);
  ASSERT_EQ(r.replies.size(), 3u);
  EXPECT_EQ(r.replies[0]["ok"], false);
  EXPECT_NE(r.lines[0].find("nested deeper"), std::string::npos) << r.lines[0];
  EXPECT_EQ(r.replies[1]["ok"], false);  // deep enough to hurt a recursive message, not the limit
  EXPECT_NE(r.lines[1].find("got an array of 1 element"), std::string::npos) << r.lines[1];
  EXPECT_LT(r.lines[1].size(), 300u);
  EXPECT_EQ(SaveOf(r, 2)["coin"], 0);

  WriteFile(data_ / "VespertopSave.txt.bak", GoodSave());
  WriteFile(Save(), kBom + "{\"coin\":" + deep);
  for (int start = 0; start < 2; ++start) {  // and again on the next start
    const GameRun again = Game("{\"cmd\":\"state\"}\n");
    ASSERT_EQ(again.status, 0);
    ASSERT_EQ(again.replies.size(), 1u);
    EXPECT_EQ(SaveOf(again, 0)["coin"], 4321);
  }
  EXPECT_EQ(ReadFile(Save().string() + ".bad-1"), kBom + "{\"coin\":" + deep);
}

// The save file gone beside a good backup: the backup is played, and kept.
TEST_F(BadInputTest, MissingSaveBesideABackupLoadsTheBackup) {
  WriteFile(data_ / "VespertopSave.txt.bak", kBom + GoodSave());
  const GameRun r = Game("{\"cmd\":\"state\"}\n{\"cmd\":\"save\"}\n");
  ASSERT_EQ(r.status, 0);
  ASSERT_EQ(r.replies.size(), 2u);
  EXPECT_EQ(SaveOf(r, 0)["coin"], 4321);
  EXPECT_EQ(SaveOf(r, 0)["goLevel"], 4);
  EXPECT_EQ(r.replies[1]["ok"], true);
  EXPECT_NE(ReadFile(Save()).find("\"coin\": 4321,"), std::string::npos);
  EXPECT_NE(ReadFile(data_ / "VespertopSave.txt.bak").find("4321"), std::string::npos);
}

// Leftovers where the temporary file goes: a link is never followed, a folder does not stop the
// saves.
TEST_F(BadInputTest, LeftoverTemporaryLinkOrFolderIsNotFollowed) {
  const fs::path tmp = Save().string() + ".tmp";
  const fs::path victim = root_ / "victim.txt";
  WriteFile(victim, "keep me");
  ASSERT_EQ(Game("").status, 0);  // the first start writes the new-player file
  fs::create_symlink(victim, tmp);
  GameRun r = Game("{\"cmd\":\"set_save\",\"fields\":{\"coin\":5}}\n{\"cmd\":\"save\"}\n");
  ASSERT_EQ(r.replies.size(), 2u);
  EXPECT_EQ(r.replies[1]["ok"], true) << r.lines[1];
  EXPECT_EQ(ReadFile(victim), "keep me");
  EXPECT_FALSE(fs::is_symlink(Save()));
  EXPECT_NE(ReadFile(Save()).find("\"coin\": 5,"), std::string::npos);

  fs::create_directories(tmp);
  for (int coin : {6, 7}) {
    r = Game("{\"cmd\":\"set_save\",\"fields\":{\"coin\":" + std::to_string(coin) +
             "}}\n{\"cmd\":\"save\"}\n");
    ASSERT_EQ(r.replies.size(), 2u);
    EXPECT_EQ(r.replies[1]["ok"], true) << r.lines[1];
    EXPECT_NE(ReadFile(Save()).find("\"coin\": " + std::to_string(coin) + ","), std::string::npos);
  }
  EXPECT_TRUE(fs::is_directory(tmp));
}

// A save file the system will not let the game read is not a bad file: it stays in place, the
// game plays on, and every save is refused rather than written over it. Two causes: an I/O error
// (a link to a file whose reading fails, which works for any user) and, where the test can run
// the game as an unprivileged user, a file without read permission.
TEST_F(BadInputTest, UnreadableSaveFileIsNeverMovedOrOverwritten) {
  WriteFile(data_ / "VespertopSave.txt.bak", GoodSave(99));
  fs::create_symlink("/proc/self/mem", Save());
  GameRun r = Game("{\"cmd\":\"state\"}\n{\"cmd\":\"save\"}\n{\"cmd\":\"log\"}\n");
  ASSERT_EQ(r.status, 0);
  ASSERT_EQ(r.replies.size(), 3u);
  EXPECT_EQ(SaveOf(r, 0)["coin"], 0);  // a new player in memory, not the older backup
  EXPECT_EQ(r.replies[1]["ok"], false);
  EXPECT_NE(r.lines[1].find("not overwritten"), std::string::npos) << r.lines[1];
  EXPECT_NE(r.lines[2].find("cannot be read"), std::string::npos) << r.lines[2];
  EXPECT_TRUE(fs::is_symlink(Save()));
  EXPECT_EQ(ReadFile(data_ / "VespertopSave.txt.bak"), GoodSave(99));
  for (const auto& entry : fs::directory_iterator(data_))
    EXPECT_EQ(entry.path().string().find(".bad-"), std::string::npos) << entry.path();

  const bool root = ::geteuid() == 0;
  if (root && std::system("command -v setpriv >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "no setpriv to run the game without root's access to every file";
  }
  fs::remove(Save());
  WriteFile(Save(), kBom + GoodSave(2024));
  fs::permissions(Save(), fs::perms::none);
  fs::permissions(data_, fs::perms::all);
  fs::permissions(root_, fs::perms::all);
  const std::string asUser = root ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
  r = Game("{\"cmd\":\"state\"}\n{\"cmd\":\"save\"}\n", "", asUser, GameAnyUserCanRun());
  ASSERT_EQ(r.status, 0);
  ASSERT_EQ(r.replies.size(), 2u);
  EXPECT_EQ(r.replies[1]["ok"], false);
  EXPECT_NE(r.lines[1].find("not overwritten"), std::string::npos) << r.lines[1];
  fs::permissions(Save(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(ReadFile(Save()), kBom + GoodSave(2024));
  EXPECT_EQ(ReadFile(data_ / "VespertopSave.txt.bak"), GoodSave(99));
}

// Every line gets exactly one reply: a blank line an error, a line with a NUL byte an error (the
// request before the NUL is not carried out).
TEST_F(BadInputTest, EveryLineGetsExactlyOneReply) {
  const std::string nul("{\"cmd\":\"set_save\",\"fields\":{\"coin\":7}}\0junk", 43);
  const GameRun r = Game("\n" + nul + "\n   \r\n{\"cmd\":\"state\"}\n\n");
  ASSERT_EQ(r.status, 0);
  ASSERT_EQ(r.replies.size(), 5u);
  EXPECT_EQ(r.replies[0]["ok"], false);
  EXPECT_NE(r.lines[0].find("blank"), std::string::npos) << r.lines[0];
  EXPECT_EQ(r.replies[1]["ok"], false);
  EXPECT_NE(r.lines[1].find("NUL"), std::string::npos) << r.lines[1];
  EXPECT_EQ(r.replies[2]["ok"], false);
  EXPECT_EQ(SaveOf(r, 3)["coin"], 0);
  EXPECT_EQ(r.replies[4]["ok"], false);
}

TEST_F(BadInputTest, EmptyFolderNamesAreRefusedOnTheCommandLine) {
  for (const char* option : {"--data-dir ''", "--content ''"}) {
    SCOPED_TRACE(option);
    const std::string command =
        std::string(VESPERTOP_BINARY) + " --automation " + option + " </dev/null >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
  }
  EXPECT_FALSE(fs::exists("/VespertopSave.txt"));
}

// blood and InfiniteMaxLevel: set_save refuses values out of range, and a file holding one keeps
// its progress with the value repaired.
TEST_F(BadInputTest, BloodAndEndlessRecordAreRangeChecked) {
  std::string text = GoodSave();
  text.replace(text.find("\"blood\":5"), 9, "\"blood\":-2147483648");
  text.replace(text.find("\"InfiniteMaxLevel\":12"), 21, "\"InfiniteMaxLevel\":-1");
  WriteFile(Save(), text);
  const GameRun r = Game(
      "{\"cmd\":\"state\"}\n"
      "{\"cmd\":\"set_save\",\"fields\":{\"blood\":-2147483648}}\n"
      "{\"cmd\":\"set_save\",\"fields\":{\"blood\":0}}\n"
      "{\"cmd\":\"set_save\",\"fields\":{\"InfiniteMaxLevel\":-1}}\n"
      "{\"cmd\":\"set_save\",\"fields\":{\"blood\":1,\"InfiniteMaxLevel\":30}}\n");
  ASSERT_EQ(r.replies.size(), 5u);
  const vt::Json save = SaveOf(r, 0);
  EXPECT_EQ(save["coin"], 4321);
  EXPECT_EQ(save["blood"], 5);  // hero 2's skill 3 + 2
  EXPECT_EQ(save["InfiniteMaxLevel"], 0);
  for (size_t i = 1; i <= 3; ++i) EXPECT_EQ(r.replies[i]["ok"], false) << r.lines[i];
  EXPECT_NE(r.lines[1].find("blood -2147483648 is below 1"), std::string::npos) << r.lines[1];
  EXPECT_NE(r.lines[3].find("InfiniteMaxLevel -1 is below 0"), std::string::npos) << r.lines[3];
  EXPECT_EQ(r.replies[4]["ok"], true) << r.lines[4];
  EXPECT_EQ(ReadFile(Save().string() + ".bad-1"), text);
}

}  // namespace
