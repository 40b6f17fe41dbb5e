// Saves that cannot be written. The data folder refuses every new file (folders stand where the
// temporary files of a save would go, so the rename never happens and the old file stays as it
// was); the game must go on, tell the player, keep what was won across scene loads and write it
// as soon as a save works again.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "Engine/Button.h"
#include "Engine/UISystem.h"
#include "Script/Combat/EnemyE.h"
#include "Script/Data/SystemSaveMain.h"
#include "Script/Hud/MainUI.h"
#include "Script/Hud/UI_SaveTip.h"
#include "Script/Menu/MainMenu.h"
#include "Script/Menu/UI_RenUpPower.h"
#include "tests/Script/CombatFixture.h"

namespace {

namespace fs = std::filesystem;

class SaveFailureTest : public CombatFixture {
 protected:
  // Every name a save's temporary file may take is held by a folder: saves fail, the file stays.
  void BlockWrites() {
    const std::string save = SystemSaveMain::SavePath().string();
    fs::create_directories(save + ".tmp");
    for (int n = 1; n < 16; ++n) fs::create_directories(save + ".tmp-" + std::to_string(n));
  }
  void UnblockWrites() {
    const std::string save = SystemSaveMain::SavePath().string();
    fs::remove(save + ".tmp");
    for (int n = 1; n < 16; ++n) fs::remove(save + ".tmp-" + std::to_string(n));
  }

  SaveData FileSave() {
    std::ifstream in(SystemSaveMain::SavePath(), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string why;
    auto save = SystemSaveMain::ParseFileText(text, why);
    EXPECT_NE(save, nullptr) << why;
    return save ? *save : SaveData{};
  }

  // The save line on screen now ("" when none is shown).
  std::string ShownTip() {
    for (const vt::UIElementInfo& e : engine().ui().ShownElements())
      if (e.path.find("SaveTip/Panel/Line") != std::string::npos) return e.text;
    return "";
  }

  bool Click(const std::string& path) {
    vt::Button* b = engine().ui().FindButton(path);
    EXPECT_NE(b, nullptr) << path;
    return b && b->Click();
  }

  void LoadNow(const std::string& scene) {
    ASSERT_TRUE(engine().scenes().LoadSceneNow(scene));
    Frames(1);
  }

  const std::string failed = UI_SaveTip::TextFor(SystemSaveMain::NoticeKind::WriteFailed);
  const std::string written = UI_SaveTip::TextFor(SystemSaveMain::NoticeKind::WrittenAgain);
};

TEST_F(SaveFailureTest, AWonChapterIsKeptAcrossScenesAndWrittenOnceTheDiskAllows) {
  // Chapter 4 (index 3), the frontier: its first clear pays 2 coins and opens chapter 5.
  OpenPlay("Play", [](SaveData& s) {
    Strong(s);
    s.goChapter = 3;
    s.nowLevel = 3;
    s.goLevel = 3;
    s.coin = 50;
  });
  SystemSaveMain::SaveGameDate();
  ASSERT_TRUE(ReachFirstStage());
  play()->oneStartReadyKey = false;
  BlockWrites();
  for (int i = 0; i < 7; ++i)
    if (EnemyE* e = Enemy(i)) e->Injured(1e6f);
  Step(1.3);  // the stage end: the chapter is won, the save fails
  EXPECT_EQ(SystemSaveMain::mySave->coin, 52u);
  EXPECT_EQ(SystemSaveMain::mySave->goLevel, 4);
  EXPECT_EQ(FileSave().coin, 50u);
  EXPECT_TRUE(SystemSaveMain::unwritten());
  EXPECT_EQ(ShownTip(), failed);
  Step(1);
  EXPECT_TRUE(ui()->win_WINOBJ->activeSelf()) << "the victory is shown all the same";

  // The menu loads the save holder again: it keeps the record, the file is still the older one.
  LoadNow("Menu");
  EXPECT_EQ(SystemSaveMain::mySave->coin, 52u);
  EXPECT_EQ(SystemSaveMain::mySave->goLevel, 4);
  EXPECT_EQ(FileSave().goLevel, 3);
  EXPECT_EQ(MainMenu::Self()->coin->text, "52");
  Step(5);
  EXPECT_EQ(ShownTip(), "") << "the line goes after a few seconds";

  // Space again: the next save writes the record that was kept, and the player is told.
  UnblockWrites();
  LoadNow("Menu");
  EXPECT_FALSE(SystemSaveMain::unwritten());
  EXPECT_EQ(FileSave().coin, 52u);
  EXPECT_EQ(FileSave().goLevel, 4);
  EXPECT_TRUE((*FileSave().Ren)[0].useKey);
  EXPECT_EQ(ShownTip(), written);
}

TEST_F(SaveFailureTest, MenuButtonsStillChangeSceneAndPricesNeverDependOnTheSave) {
  struct Case {
    std::string button, scene;
  };
  const Case cases[] = {{"Canvas/Pages/Campaign/List/Chapter0", "Play"},
                        {"Canvas/Pages/Infinite/Play3", "Infinite3"},
                        {"Canvas/Pages/Infinite/Play5", "Infinite5"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    vt::ClassState::ResetAll();
    const fs::path data = engine().dataFolder();
    fs::remove_all(data);
    fs::create_directories(data);
    LoadNow("Menu");
    SystemSaveMain::mySave->coin = 1;
    BlockWrites();
    UI_RenUpPower* panel = MainMenu::Self()->uiRenUp.get();
    panel->ShowText();  // its save fails; the prices come all the same
    EXPECT_EQ(panel->int_powerCoin, (std::array<uint64_t, 5>{1, 2, 5, 10, 20}));
    EXPECT_EQ(panel->int_skillCoin, (std::array<uint64_t, 5>{4, 2, 5, 10, 20}));
    EXPECT_FALSE(panel->Buy(0, true)) << "skill 4 is beyond 1 coin";
    EXPECT_TRUE(panel->Buy(0, false));
    EXPECT_EQ(SystemSaveMain::mySave->coin, 0u);
    EXPECT_FALSE(panel->Buy(1, false)) << "no level below its price, 2 > 0";
    EXPECT_EQ((*SystemSaveMain::mySave->Ren)[1].basePower, 1);

    Click("Canvas/Pages/Campaign/List/Volume0");
    ASSERT_TRUE(Click(c.button));
    Frames(1);
    EXPECT_EQ(ShownTip(), failed);
    Step(0.6);
    EXPECT_EQ(engine().scenes().current(), c.scene);
    EXPECT_EQ((*SystemSaveMain::mySave->Ren)[0].basePower, 2) << "the purchase stays";
    EXPECT_EQ(ShownTip(), failed) << "still told in the new scene";
    UnblockWrites();
  }
}

// A purchase before the panel ever refreshed (prices still 0) pays the level's price too.
TEST_F(SaveFailureTest, APurchaseBeforeAnyRefreshPaysTheFullPrice) {
  LoadNow("Menu");
  UI_RenUpPower* panel = MainMenu::Self()->uiRenUp.get();
  panel->int_powerCoin = {};
  panel->int_skillCoin = {};
  SystemSaveMain::mySave->coin = 0;
  EXPECT_FALSE(panel->Buy(4, false));
  SystemSaveMain::mySave->coin = 25;
  panel->int_powerCoin = {};
  EXPECT_TRUE(panel->Buy(4, false));
  EXPECT_EQ(SystemSaveMain::mySave->coin, 5u);
}

}  // namespace
