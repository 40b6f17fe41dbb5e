// The driver's settings and set_settings: every field of the settings file of our own is read;
// a change is checked whole (names, kinds, values) and refused with a reason, changing nothing,
// or made and written to the file.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "Engine/AudioClip.h"
#include "Engine/AudioSource.h"
#include "Engine/Resources.h"
#include "Script/Audio/Muisc_Sound.h"
#include "Script/Data/SystemSettings.h"
#include "Script/Play/BattleSpeed.h"
#include "tests/App/DriverFixture.h"

namespace vespertop {
namespace {

class SettingsCommandsTest : public DriverTest {
 protected:
  std::string FileText() {
    std::ifstream in(dataDir_ / "VespertopSettings.txt", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
};

TEST_F(SettingsCommandsTest, ReadsEveryFieldAndWritesAChange) {
  SystemSettings::Forget();
  const vt::Json before = Ask(R"({"cmd":"settings"})");
  ASSERT_TRUE(before["ok"]) << before.dump();
  const vt::Json& s = before["settings"];
  for (const char* key : {"version", "fastBattle", "hints", "tipsShown", "rewardTime"})
    EXPECT_TRUE(s.contains(key)) << key;
  EXPECT_EQ(s["fastBattle"], false) << "off by default";

  const vt::Json set = Ask(R"({"cmd":"set_settings","fields":{"fastBattle":true,"hints":false}})");
  ASSERT_TRUE(set["ok"]) << set.dump();
  EXPECT_EQ(set["settings"]["fastBattle"], true);
  EXPECT_TRUE(set["written"]);
  EXPECT_EQ(Ask(R"({"cmd":"settings"})")["settings"], set["settings"]);
  std::string why;
  const auto file = SystemSettings::ParseFileText(FileText(), why);
  ASSERT_NE(file, nullptr) << why;
  EXPECT_TRUE(file->fastBattle);
  EXPECT_FALSE(file->hints);
}

// The settings page's switches for our own file, pressed through the driver's clicks: each press
// turns its setting over and writes the file; a change made elsewhere turns the face over too.
TEST_F(SettingsCommandsTest, TheSettingsPageSwitchesTurnTheirSettingOverAndWriteIt) {
  struct Case {
    const char* row;
    const char* key;
  };
  for (const Case& c : {Case{"FastBattle", "fastBattle"}, Case{"Hints", "hints"}}) {
    SystemSettings::Forget();
    ASSERT_TRUE(Ask(R"({"cmd":"load","scene":"Menu"})")["ok"]);
    ASSERT_TRUE(Ask(R"({"cmd":"step","seconds":1})")["ok"]);
    ASSERT_TRUE(Ask(R"({"cmd":"click","path":"Canvas/Tabs/Tab3"})")["ok"]);
    ASSERT_TRUE(Ask(R"({"cmd":"step","seconds":1.5})")["ok"]);
    const bool before = Ask(R"({"cmd":"settings"})")["settings"][c.key];
    const std::string row = std::string("Canvas/Pages/Setting/") + c.row + "/";
    const std::string face = row + (before ? "ON" : "OFF");
    const vt::Json pressed = Ask(vt::Json{{"cmd", "click"}, {"path", face}}.dump());
    ASSERT_TRUE(pressed["ok"]) << c.row << ": " << pressed.dump();
    ASSERT_TRUE(Ask(R"({"cmd":"step","seconds":0.2})")["ok"]);
    EXPECT_EQ(Ask(R"({"cmd":"settings"})")["settings"][c.key], !before) << c.row;
    std::string why;
    const auto file = SystemSettings::ParseFileText(FileText(), why);
    ASSERT_NE(file, nullptr) << c.row << ": " << why;
    const bool inFile = std::string(c.key) == "hints" ? file->hints : file->fastBattle;
    EXPECT_EQ(inFile, !before) << c.row;
    // The other face now shows, and pressing it turns the setting back.
    const std::string other = row + (before ? "OFF" : "ON");
    ASSERT_TRUE(Ask(vt::Json{{"cmd", "click"}, {"path", other}}.dump())["ok"]) << c.row;
    ASSERT_TRUE(Ask(R"({"cmd":"step","seconds":0.2})")["ok"]);
    EXPECT_EQ(Ask(R"({"cmd":"settings"})")["settings"][c.key], before) << c.row;
  }
}

TEST_F(SettingsCommandsTest, RefusesUnknownNamesWrongKindsAndBadValuesChangingNothing) {
  SystemSettings::Forget();
  ASSERT_TRUE(Ask(R"({"cmd":"set_settings","fields":{"fastBattle":true}})")["ok"]);
  const std::string file = FileText();
  const vt::Json settings = Ask(R"({"cmd":"settings"})")["settings"];
  struct Case {
    const char* request;
    const char* says;  // a piece of the error
  };
  const Case cases[] = {
      {R"({"cmd":"set_settings","fields":{"fastBatle":false}})", "fastBatle"},
      {R"({"cmd":"set_settings","fields":{"hints":false,"speed":2}})", "speed"},
      {R"({"cmd":"set_settings","fields":{"fastBattle":"no"}})", "fastBattle"},
      {R"({"cmd":"set_settings","fields":{"fastBattle":1}})", "fastBattle"},
      {R"({"cmd":"set_settings","fields":{"hints":false,"rewardTime":-5}})", "rewardTime"},
      {R"({"cmd":"set_settings","fields":{"tipsShown":[""]}})", "tipsShown"},
      {R"({"cmd":"set_settings","fields":{"version":0}})", "version"},
      {R"({"cmd":"set_settings","fields":[true]})", "fields"},
      {R"({"cmd":"set_settings"})", "fields"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    const vt::Json reply = Ask(c.request);
    EXPECT_FALSE(reply["ok"]);
    EXPECT_NE(reply.value("error", "").find(c.says), std::string::npos) << reply.dump();
    EXPECT_EQ(Ask(R"({"cmd":"settings"})")["settings"], settings) << "nothing changed";
    EXPECT_EQ(FileText(), file) << "nothing written";
  }
}

// A sound is heard whole however fast a turn runs: its source lasts its clip's length of real
// time, not of the quickened clock.
TEST_F(SettingsCommandsTest, ASoundPlaysItsWholeClipInAFastTurn) {
  SystemSettings::Forget();
  ASSERT_TRUE(Ask(R"({"cmd":"set_settings","fields":{"fastBattle":true}})")["ok"]);
  ASSERT_TRUE(Ask(R"({"cmd":"load","scene":"Infinite5"})")["ok"]);
  ASSERT_TRUE(Ask(R"({"cmd":"wait_input","timeout":30})")["open"]);
  ASSERT_TRUE(Ask(R"({"cmd":"drag","from":[0,0],"to":[1,0]})")["moved"]);
  Ask(R"({"cmd":"step","seconds":0.05})");
  ASSERT_EQ(engine_->time().timeScale(), BattleSpeed::kFast);
  Muisc_Sound* sound = Muisc_Sound::Self();
  ASSERT_NE(sound, nullptr);
  const auto clip = engine_->resources().LoadClip("Sound/" + SoundType::STAGE_Clear);
  ASSERT_NE(clip, nullptr);
  ASSERT_GT(clip->length, 0.3);
  auto playing = [&] {
    for (const auto& source : sound->list_Sound)
      if (source && source->loadedClip() == clip) return true;
    return false;
  };
  sound->Play(SoundType::STAGE_Clear, 0);
  Ask(R"({"cmd":"step","seconds":0.05})");
  ASSERT_TRUE(playing());
  platform_.Step(*engine_, clip->length - 0.15);
  EXPECT_TRUE(playing()) << "cut short by the quick clock";
  platform_.Step(*engine_, 0.3);
  EXPECT_FALSE(playing());
}

}  // namespace
}  // namespace vespertop
