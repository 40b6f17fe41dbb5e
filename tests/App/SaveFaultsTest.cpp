// The real executable when saving goes wrong and around the reward panel: a full disk keeps the
// record in memory across scenes until space returns, the reward is taken once however fast it
// is pressed, and coins never wrap.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "Engine/FieldCodec.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The game in automation mode, spoken to one request at a time.
class Game {
 public:
  explicit Game(const fs::path& data) {
    int in[2], out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(in[0], 0);
      ::dup2(out[1], 1);
      ::close(in[1]);
      ::close(out[0]);
      std::freopen("/dev/null", "w", stderr);
      ::execl(VESPERTOP_BINARY, VESPERTOP_BINARY, "--automation", "--data-dir", data.c_str(),
              static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    to_ = ::fdopen(in[1], "w");
    from_ = ::fdopen(out[0], "r");
  }
  ~Game() {
    if (to_) std::fclose(to_);
    if (from_) std::fclose(from_);
    if (pid_ > 0) {
      int status = 0;
      ::waitpid(pid_, &status, 0);
    }
  }
  vt::Json Ask(const std::string& line) {
    if (!to_ || !from_) return nullptr;
    std::fputs((line + "\n").c_str(), to_);
    std::fflush(to_);
    std::string reply;
    char buf[4096];
    while (std::fgets(buf, sizeof buf, from_)) {
      reply += buf;
      if (!reply.empty() && reply.back() == '\n') break;
    }
    return vt::Json::parse(reply, nullptr, false);
  }
  // The text of the shown UI element whose path ends with `tail` ("<none>" if none is shown).
  std::string Shown(const std::string& tail) {
    const vt::Json ui = Ask(R"({"cmd":"ui"})");
    for (const vt::Json& e : ui.value("elements", vt::Json::array())) {
      const std::string path = e.value("path", "");
      if (path.size() >= tail.size() &&
          path.compare(path.size() - tail.size(), tail.size(), tail) == 0)
        return e.value("text", "");
    }
    return "<none>";
  }

 private:
  pid_t pid_ = -1;
  FILE* to_ = nullptr;
  FILE* from_ = nullptr;
};

class SaveFaultsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("vespertop-faults-" +
             std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
             std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override {
    if (mounted_) ::umount(disk().c_str());
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  fs::path disk() const { return root_ / "disk"; }

  fs::path root_;
  bool mounted_ = false;
};

const std::string kReward = "Canvas/Pages/Upgrade/Reward/";

TEST_F(SaveFaultsTest, TheRewardIsTakenOnceInSixPressesThenAfterAQuarterOfAnHour) {
  Game game(root_ / "data");
  ASSERT_EQ(game.Ask(R"({"cmd":"set_save","fields":{"coin":1000}})")["ok"], true);
  for (int press = 0; press < 6; ++press) {
    game.Ask(R"({"cmd":"click","path":")" + kReward + R"(Take"})");
    game.Ask(R"({"cmd":"step","seconds":0.0166})");
  }
  EXPECT_EQ(game.Ask(R"({"cmd":"state"})")["save"]["coin"], 1100);
  EXPECT_EQ(game.Shown(kReward + "Bonus"), "+110");
  EXPECT_EQ(game.Shown(kReward + "Wait"), "15:00 后可再领");
  const vt::Json refused = game.Ask(R"({"cmd":"click","path":")" + kReward + R"(Take"})");
  EXPECT_EQ(refused["clicked"], false);

  EXPECT_EQ(game.Ask(R"({"cmd":"wall_clock","advance":900})")["ok"], true);
  game.Ask(R"({"cmd":"step","seconds":0.0166})");
  EXPECT_EQ(game.Ask(R"({"cmd":"click","path":")" + kReward + R"(Take"})")["clicked"], true);
  EXPECT_EQ(game.Ask(R"({"cmd":"state"})")["save"]["coin"], 1210);
  const std::string settings = ReadFile(root_ / "data" / "VespertopSettings.txt");
  EXPECT_NE(settings.find("\"rewardTime\": "), std::string::npos) << settings;

  // Next to the largest number of coins, one take fills the purse and stops there.
  game.Ask(R"({"cmd":"set_save","fields":{"coin":18446744073709551516}})");
  game.Ask(R"({"cmd":"wall_clock","advance":900})");
  game.Ask(R"({"cmd":"step","seconds":0.0166})");
  EXPECT_EQ(game.Ask(R"({"cmd":"click","path":")" + kReward + R"(Take"})")["clicked"], true);
  EXPECT_EQ(game.Ask(R"({"cmd":"state"})")["save"]["coin"].get<uint64_t>(),
            std::numeric_limits<uint64_t>::max());
  EXPECT_NE(ReadFile(root_ / "data" / "VespertopSave.txt").find("\"coin\": 18446744073709551615,"),
            std::string::npos);
}

// A real full disk: a small memory file system filled up. Needs the right to mount one (root in
// most containers); skipped elsewhere.
TEST_F(SaveFaultsTest, AFullDiskKeepsTheRecordAcrossScenesUntilSpaceReturns) {
  fs::create_directories(disk());
  if (::mount("tmpfs", disk().c_str(), "tmpfs", 0, "size=64k") != 0)
    GTEST_SKIP() << "cannot mount a small file system here";
  mounted_ = true;
  const fs::path data = disk() / "data";
  const fs::path save = data / "VespertopSave.txt";
  const fs::path fill = disk() / "fill";
  Game game(data);
  ASSERT_EQ(game.Ask(R"({"cmd":"set_save","fields":{"coin":777,"goLevel":3}})")["ok"], true);
  {
    std::ofstream out(fill, std::ios::binary);
    const std::string block(4096, 'x');
    while (out.write(block.data(), static_cast<std::streamsize>(block.size()))) {
    }
  }
  // The endless button's save fails: the player is told, and the play starts all the same.
  game.Ask(R"({"cmd":"click","path":"Canvas/Pages/Infinite/Play3"})");
  game.Ask(R"({"cmd":"step","seconds":0.2})");
  EXPECT_NE(game.Shown("SaveTip/Panel/Line").find("无法存档"), std::string::npos);
  game.Ask(R"({"cmd":"step","seconds":0.5})");
  vt::Json state = game.Ask(R"({"cmd":"state"})");
  EXPECT_EQ(state["scene"], "Infinite3");
  EXPECT_EQ(state["save"]["coin"], 777) << "the new scene keeps the record, not the file's";
  EXPECT_NE(ReadFile(save).find("\"coin\": 0,"), std::string::npos);
  EXPECT_EQ(game.Ask(R"({"cmd":"save"})")["ok"], false);

  fs::remove(fill);
  game.Ask(R"({"cmd":"load","scene":"Menu"})");
  state = game.Ask(R"({"cmd":"state"})");
  EXPECT_EQ(state["save"]["coin"], 777);
  const std::string text = ReadFile(save);
  EXPECT_NE(text.find("\"coin\": 777,"), std::string::npos) << text;
  EXPECT_NE(text.find("\"goLevel\": 3,"), std::string::npos) << text;
  game.Ask(R"({"cmd":"step","seconds":0.1})");
  EXPECT_EQ(game.Shown("SaveTip/Panel/Line"), "存档已写入");
}

}  // namespace
