// The HUD part of the automation state: the end panels, the level and coin labels and the
// player's bar, as a story play opens and when it is won.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Engine/Engine.h"
#include "Engine/NullPlatform.h"
#include "Script/MainPlay.h"
#include "Script/SystemGameData.h"
#include "app/AutomationDriver.h"
#include "app/Game.h"
#include "app/GameCommands.h"
#include "app/StageCommands.h"
#include "app/StateSections.h"

namespace vespertop {
namespace {

namespace fs = std::filesystem;

class StageCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterAllTypes();
    dataDir_ = fs::temp_directory_path() /
               ("vespertop-stage-commands-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dataDir_);
    fs::create_directories(dataDir_);
    Options options;
    options.dataDir = dataDir_.string();
    engine_ = std::make_unique<vt::Engine>(platform_, MakeEngineConfig(options));
    ASSERT_TRUE(engine_->scenes().LoadSceneNow("Menu"));
    driver_ = std::make_unique<AutomationDriver>(*engine_, platform_);
    RegisterGameCommands(*driver_);
    RegisterStageCommands(*driver_);
  }
  void TearDown() override {
    ClearStateSections(*driver_);
    driver_.reset();
    engine_.reset();
    fs::remove_all(dataDir_);
  }

  vt::Json Ask(const std::string& line) { return vt::Json::parse(driver_->HandleLine(line)); }

  vt::NullPlatform platform_;
  std::unique_ptr<vt::Engine> engine_;
  std::unique_ptr<AutomationDriver> driver_;
  fs::path dataDir_;
};

TEST_F(StageCommands, HudIsAbsentOutsideAPlayScene) {
  EXPECT_FALSE(Ask(R"({"cmd":"state"})").contains("hud"));
}

TEST_F(StageCommands, HudFollowsTheStoryPlay) {
  ASSERT_TRUE(Ask(R"({"cmd":"load","scene":"Play"})")["ok"].get<bool>());
  ASSERT_TRUE(Ask(R"({"cmd":"step","seconds":0.5})")["ok"].get<bool>());
  vt::Json hud = Ask(R"({"cmd":"state"})")["hud"];
  for (const char* panel : {"win_WINOBJ", "win_LOSEOBJ", "win_ENDOBJ"})
    EXPECT_EQ(hud[panel], vt::Json({{"shown", false}})) << panel;
  const MainPlay* play = MainPlay::Self();
  ASSERT_NE(play, nullptr);
  EXPECT_EQ(hud["levelTxt"], "1-1:" + play->myChapter->chapterName);
  EXPECT_EQ(hud["Coin"], vt::Json::array({"0", "0"}));
  const std::string hp = std::to_string(play->bloodMax);
  EXPECT_EQ(hud["blood"], hp + "/" + hp);

  MainPlay::Self()->ShowWIN();
  hud = Ask(R"({"cmd":"state"})")["hud"];
  EXPECT_EQ(hud["win_WINOBJ"]["shown"], true);
  EXPECT_EQ(hud["win_LOSEOBJ"]["shown"], false);
}

}  // namespace
}  // namespace vespertop
