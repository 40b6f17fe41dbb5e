// The HUD part of the automation state: the end panels, the level and coin labels and the
// player's bar, as a story play opens and when it is won.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Engine/Engine.h"
#include "Script/Data/SystemGameData.h"
#include "Script/Play/MainPlay.h"
#include "tests/App/DriverFixture.h"

namespace vespertop {
namespace {

using StageCommands = DriverTest;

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
