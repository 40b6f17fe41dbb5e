// The reward panel pays once, then waits a quarter of an hour of wall clock, kept in the game's
// settings file across runs; coins never wrap. And the settings file itself: strict reading,
// backup, and never a touch of the save file.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>

#include "Engine/Text.h"
#include "Script/Data/SystemSettings.h"
#include "Script/Menu/ADGetCoin.h"
#include "tests/Script/MenuFixture.h"

namespace {

namespace fs = std::filesystem;

const std::string kPanel = "Canvas/Pages/Upgrade/Reward/";

// Binary mode keeps the bytes exact for comparison. A file that cannot be opened reads as an empty
// string.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces the whole file. The stream closes on return, so the bytes are written out before the
// game reads them.
void WriteFile(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class RewardPanelTest : public MenuFixture {
 protected:
  std::string Text(const std::string& path) {
    vt::Node* n = engine().world().Find(path);
    vt::Text* t = n ? n->GetComponent<vt::Text>() : nullptr;
    return t ? t->text : "<none>";
  }
  bool TakeOn() { return engine().ui().FindButton(kPanel + "Take")->interactable; }
  // File_Name is appended as plain text, so no separator is added here.
  fs::path SettingsPath() const { return (root_ / "data").string() + SystemSettings::File_Name; }
  // A new run of the game on the same data folder.
  void Restart() {
    // The class state has to go before the scene loads, or settings held in memory could hide what
    // the file says.
    ResetClassState();
    ASSERT_TRUE(engine().scenes().LoadSceneNow("Menu"));
    Frames(1);
  }
};

TEST_F(RewardPanelTest, PaysOnceThenWaitsAQuarterOfAnHourSayingHowLong) {
  OpenMenu([](SaveData& s) { s.coin = 1000; });
  EXPECT_EQ(Text(kPanel + "Bonus"), "+100");
  EXPECT_EQ(Text(kPanel + "Wait"), ADGetCoin::WaitText(0));
  // Only the first press pays: a tenth of 1000 makes 1100. The results are not checked here
  // because the later presses are refused.
  for (int press = 0; press < 6; ++press) {
    Click(kPanel + "Take");  // refused from the second on
    Frames(1);
  }
  EXPECT_EQ(save().coin, 1100u);
  EXPECT_EQ(ReadSave()->coin, 1100u);
  EXPECT_EQ(Text(kPanel + "Bonus"), "+110") << "what the next take pays";
  EXPECT_EQ(Text(kPanel + "Wait"), "15:00 后可再领");
  EXPECT_FALSE(TakeOn());
  menu()->uiRenUp->ShowText();
  // This goes past the disabled button, so the wait has to be enforced in SaveAddCoin as well as
  // by the button.
  engine().world().Find("Canvas/Pages/Upgrade/Reward")->GetComponent<ADGetCoin>()->SaveAddCoin();
  EXPECT_EQ(save().coin, 1100u) << "called directly it waits too";

  const int64_t taken = SystemSettings::Get().rewardTime;
  // 899 of the 900 seconds have passed, which leaves the last second of the wait.
  platform_.SetWallClock(taken + 14 * 60 + 59);
  Frames(1);
  // Worked out afresh at each use, so the expected text follows the platform's clock if it moves
  // between checks.
  const auto left = [&] { return taken + ADGetCoin::kRewardInterval - platform_.WallClock(); };
  ASSERT_GT(left(), 0);
  EXPECT_EQ(Text(kPanel + "Wait"), ADGetCoin::WaitText(left()));
  EXPECT_EQ(Text(kPanel + "Wait").substr(0, 3), "00:");
  EXPECT_FALSE(Click(kPanel + "Take"));

  // Quitting and starting again does not shorten the wait.
  Restart();
  // If the clock has reached the end of the wait during the restart, there is no wait left to
  // check.
  if (left() > 0) {
    EXPECT_EQ(Text(kPanel + "Wait"), ADGetCoin::WaitText(left()));
    EXPECT_FALSE(TakeOn());
  }
  // The end is inclusive: at exactly one interval after the take the button is on again. The
  // second take adds 110 to 1100, and a tenth of 1210 makes the next bonus 121.
  platform_.SetWallClock(taken + ADGetCoin::kRewardInterval);
  Frames(1);
  EXPECT_EQ(Text(kPanel + "Wait"), ADGetCoin::WaitText(0));
  EXPECT_TRUE(TakeOn());
  EXPECT_TRUE(Click(kPanel + "Take"));
  EXPECT_EQ(save().coin, 1210u);
  EXPECT_EQ(ReadSave()->coin, 1210u);
  EXPECT_EQ(Text(kPanel + "Bonus"), "+121");
}

TEST_F(RewardPanelTest, AClockSetBackWaitsOneIntervalFromNowNotLonger) {
  OpenMenu();
  ASSERT_TRUE(Click(kPanel + "Take"));
  EXPECT_EQ(save().coin, 50u);
  // The stored take now lies a day in the future. Plain subtraction would ask for 24 hours and 15
  // minutes.
  platform_.AdvanceWallClock(-24 * 3600);  // a day back
  Frames(1);
  EXPECT_EQ(Text(kPanel + "Wait"), "15:00 后可再领");
  // One interval on the set-back clock must be enough. Capping only the shown text would still
  // refuse this take, since the stored time would be almost a day ahead.
  platform_.AdvanceWallClock(15 * 60);
  Frames(1);
  EXPECT_TRUE(Click(kPanel + "Take"));
  EXPECT_EQ(save().coin, 100u);
}

TEST_F(RewardPanelTest, CoinsStopAtTheLargestNumberInsteadOfWrapping) {
  constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();
  struct Case {
    uint64_t coin, more, after;
  };
  // The second case lands exactly on the maximum. In wrapping arithmetic the third would give 0
  // and the fourth kMax - 1. Adding 0 just below the maximum must not round up to it.
  const Case cases[] = {{0, 50, 50},
                        {kMax - 100, 100, kMax},
                        {kMax - 100, 101, kMax},
                        {kMax, kMax, kMax},
                        {kMax - 1, 0, kMax - 1}};
  for (const Case& c : cases) {
    SaveData s;
    s.coin = c.coin;
    s.AddCoin(c.more);
    EXPECT_EQ(s.coin, c.after) << c.coin << " + " << c.more;
  }
  // Through the panel: 18446744073709551516 and one take.
  OpenMenu([](SaveData& s) { s.coin = 18446744073709551516u; });
  // The balance is 99 below the maximum, so a bonus of more than 99 has to be cut to fit.
  ASSERT_TRUE(Click(kPanel + "Take"));
  EXPECT_EQ(save().coin, kMax);
  EXPECT_EQ(ReadSave()->coin, kMax);
}

TEST_F(RewardPanelTest, SettingsFileRoundTripsAndLeavesTheSaveAlone) {
  OpenMenu([](SaveData& s) { s.coin = 7; });
  ASSERT_TRUE(Click(kPanel + "Take"));
  const std::string text = ReadFile(SettingsPath());
  std::string why;
  auto read = SystemSettings::ParseFileText(text, why);
  ASSERT_NE(read, nullptr) << why;
  // No frame runs between the take and this check, so the stored time can be compared with the
  // clock for equality.
  EXPECT_EQ(read->rewardTime, platform_.WallClock());
  EXPECT_EQ(read->version, 1);
  EXPECT_TRUE(read->hints);
  EXPECT_FALSE(read->fastBattle);
  // Writing the parsed record again must give the same bytes, so a field lost in reading or a
  // change of layout shows up here.
  EXPECT_EQ(SystemSettings::ToFileText(*read), text);
  EXPECT_NE(text.find("\"tipsShown\": []"), std::string::npos) << text;

  // The next write keeps this one as the backup.
  platform_.AdvanceWallClock(ADGetCoin::kRewardInterval);
  // The panel needs a frame to notice the new time and enable its button; a disabled one refuses
  // the click.
  Frames(1);
  ASSERT_TRUE(Click(kPanel + "Take"));
  EXPECT_EQ(ReadFile(SettingsPath().string() + ".bak"), text);
}

TEST_F(RewardPanelTest, ABrokenSettingsFileGivesALogLineAndDefaultsNeverTheSave) {
  struct Case {
    const char* name;
    std::string text;
    const char* why;  // in the log line
  };
  // The NUL case passes its length, 15 characters of JSON plus the NUL and the x, because a plain
  // literal would end at the NUL. The nested case has balanced brackets, so only its depth can be
  // the reason for refusal.
  const Case cases[] = {
      {"not JSON", "{\"rewardTime\": ", "not valid JSON"},
      {"not an object", "[1, 2]", "not a JSON object"},
      {"a value of the wrong kind", "{\"hints\": \"yes\"}", "hints"},
      {"a time before 1970", "{\"rewardTime\": -5}", "rewardTime -5 is below 0"},
      {"an empty tip name", "{\"tipsShown\": [\"\"]}", "tipsShown"},
      {"a NUL byte", std::string("{\"hints\": true}\0x", 17), "NUL"},
      {"nested too deep", std::string(100, '[') + std::string(100, ']'), "deeper"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The order matters: forget the previous round's settings, put the broken file in place, then
    // open the menu that reads it.
    ResetClassState();
    WriteFile(SettingsPath(), c.text);
    OpenMenu([](SaveData& s) { s.coin = 600; });
    const std::string saveBefore = ReadFile(SavePath());
    EXPECT_EQ(SystemSettings::Get().rewardTime, 0) << "the defaults";
    EXPECT_TRUE(SystemSettings::Get().hints);
    bool logged = false;
    // One line must hold both the prefix and the reason; two separate lines with one each do not
    // count.
    for (const std::string& line : LogTexts())
      logged = logged || (line.find("Settings file") != std::string::npos &&
                          line.find(c.why) != std::string::npos);
    EXPECT_TRUE(logged);
    EXPECT_EQ(ReadFile(SavePath()), saveBefore);
    // A take works, and the broken file is kept aside rather than written over.
    ASSERT_TRUE(Click(kPanel + "Take"));
    EXPECT_EQ(ReadFile(SettingsPath().string() + ".bad"), c.text);
    EXPECT_EQ(save().coin, 660u);
  }
}

TEST_F(RewardPanelTest, ABrokenSettingsFileFallsBackToItsBackupAndUnknownKeysAreIgnored) {
  OpenMenu();
  std::string why;
  // The unknown key sits between two known ones, so both sides of it must still be read.
  auto later = SystemSettings::ParseFileText(
      "{\"rewardTime\": 1767225600, \"musicStyle\": 3, \"hints\": false}", why);
  ASSERT_NE(later, nullptr) << why;
  EXPECT_EQ(later->rewardTime, 1767225600);
  EXPECT_FALSE(later->hints);

  // Both values differ from the defaults, so finding them after the restart shows that the backup
  // was read rather than replaced by defaults. A take at the current time also means a full 15:00
  // wait.
  SettingsData good;
  good.rewardTime = platform_.WallClock();
  good.tipsShown = {"firstDrag"};
  WriteFile(SettingsPath().string() + ".bak", SystemSettings::ToFileText(good));
  WriteFile(SettingsPath(), "garbage");
  Restart();
  EXPECT_EQ(SystemSettings::Get().rewardTime, good.rewardTime);
  EXPECT_EQ(SystemSettings::Get().tipsShown, std::vector<std::string>{"firstDrag"});
  EXPECT_EQ(Text(kPanel + "Wait"), "15:00 后可再领");
}

}  // namespace
