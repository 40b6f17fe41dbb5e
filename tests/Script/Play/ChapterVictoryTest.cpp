// Winning a story chapter: the reward on the first clear only, the next chapter opened, the
// party's heroes unlocked, all saved at once; and every chapter of the campaign played to
// victory through the real input path by a simple bot.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "Script/Combat/EnemyE.h"
#include "Script/Data/SystemGameData.h"
#include "Script/Data/SystemSaveMain.h"
#include "Script/Play/MainPlay.h"
#include "tests/Script/CombatFixture.h"

namespace {

class ChapterVictoryTest : public CombatFixture {
 protected:
  // Opens chapter `chapter` of volume 0 with the save's frontier at `goLevel`.
  void OpenChapter(int chapter, int goLevel, uint64_t coin = 50) {
    OpenPlay("Play", [=](SaveData& s) {
      Strong(s);
      s.goVolume = 0;
      s.goChapter = chapter;
      s.nowLevel = chapter;
      s.goLevel = goLevel;
      s.coin = coin;
    });
  }
  SaveData FileSave() {
    std::ifstream in(SystemSaveMain::SavePath(), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string why;
    auto save = SystemSaveMain::ParseFileText(text, why);
    EXPECT_NE(save, nullptr) << why;
    return save ? *save : SaveData{};
  }
  // Kills every enemy of the stage with a hero 1 strike per enemy, as the chain would.
  void KillStage() {
    for (int i = 0; i < 7; ++i)
      if (EnemyE* e = Enemy(i)) e->Injured(1e6f);
  }
};

TEST_F(ChapterVictoryTest, FirstClearPaysOpensTheNextChapterAndUnlocksTheParty) {
  struct Case {
    const char* name;
    int chapter, goLevel;
    uint64_t coinAfter;
    int goLevelAfter;
    const char* label;
  };
  // Chapter 4 (index 3) pays 2 and takes heroes 1 and 2.
  const Case cases[] = {
      {"the frontier chapter, first clear", 3, 3, 52, 4, "2"},
      {"a chapter cleared before", 3, 6, 50, 6, "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenChapter(c.chapter, c.goLevel);
    ASSERT_TRUE(ReachFirstStage());
    play()->oneStartReadyKey = false;
    KillStage();
    Step(1.0);
    EXPECT_FALSE(ui()->win_WINOBJ->activeSelf());
    Step(0.2);  // the stage end: the chapter is won and saved
    const SaveData& mem = *SystemSaveMain::mySave;
    EXPECT_EQ(mem.coin, c.coinAfter);
    EXPECT_EQ(mem.goLevel, c.goLevelAfter);
    EXPECT_TRUE((*mem.Ren)[0].useKey);
    EXPECT_TRUE((*mem.Ren)[1].useKey);
    EXPECT_FALSE((*mem.Ren)[2].useKey) << "heroes outside the party stay locked";
    for (const auto& label : ui()->Coin)
      if (label) {
        EXPECT_EQ(label->text, c.label);
      }
    const SaveData file = FileSave();
    EXPECT_EQ(file.coin, c.coinAfter);
    EXPECT_EQ(file.goLevel, c.goLevelAfter);
    EXPECT_TRUE((*file.Ren)[1].useKey);
    EXPECT_TRUE(play()->TileG.empty()) << "the tiles are tiles no more";
    Step(1.0);
    EXPECT_TRUE(ui()->win_WINOBJ->activeSelf());
    EXPECT_FALSE(ui()->win_LOSEOBJ->activeSelf());
    TearDown();
    SetUp();
  }
}

TEST_F(ChapterVictoryTest, ChapterWithTwoStagesGoesOnAfterTheFirst) {
  OpenChapter(5, 5);  // chapter 6: five bandits, then the captain
  ASSERT_TRUE(ReachFirstStage());
  play()->oneStartReadyKey = false;
  KillStage();
  Step(1.2);
  EXPECT_EQ(play()->Level, 1);
  EXPECT_EQ(SystemSaveMain::mySave->goLevel, 5) << "no victory yet";
  EXPECT_FALSE(ui()->win_WINOBJ->activeSelf());
  ASSERT_TRUE(ReachFirstStage());  // the next stage's enemies
  EXPECT_EQ(EnemyCount(), 1);
  EXPECT_EQ(Enemy(0)->node().name, "Enemy3");
  EXPECT_TRUE(spawner()->boss_Key);
}

// The whole campaign, each chapter from its opening to its victory panel, moves made by
// dragging the tiles the bot picks.
TEST_F(ChapterVictoryTest, EveryChapterCanBeWonThroughTheBoard) {
  SystemGameData::LoadLevelDate();
  const int chapters = SystemGameData::ChapterCount();
  ASSERT_EQ(chapters, 9);
  uint64_t coin = 0;
  for (int chapter = 0; chapter < chapters; ++chapter) {
    SCOPED_TRACE(chapter);
    if (chapter > 0) {
      TearDown();
      SetUp();
    }
    OpenChapter(chapter, chapter, coin);
    const ChapterData* data = play()->myChapter;
    ASSERT_NE(data, nullptr);
    int turn = 0;
    while (!ui()->win_WINOBJ->activeSelf()) {
      ASSERT_LT(turn, 200) << "the chapter takes too long";
      ASSERT_FALSE(ui()->win_LOSEOBJ->activeSelf()) << "lost at turn " << turn;
      if (!WaitGate(30)) {
        Step(1);  // the victory panel is on its way
        continue;
      }
      BotMove(turn++);
    }
    EXPECT_GT(turn, 0) << "no chapter is won without a move";
    RecordProperty("turns_chapter_" + std::to_string(chapter + 1), turn);
    coin += static_cast<uint64_t>(data->coin);
    const SaveData file = FileSave();
    EXPECT_EQ(file.coin, coin);
    EXPECT_EQ(file.goLevel, chapter + 1);
    const bool party[5] = {data->renUseKey0, data->renUseKey1, data->renUseKey2, data->renUseKey3,
                           data->renUseKey4};
    for (int i = 0; i < 5; ++i)
      if (party[i]) {
        EXPECT_TRUE((*file.Ren)[static_cast<size_t>(i)].useKey) << i;
      }
    EXPECT_EQ(play()->Level, static_cast<int32_t>(data->section->size()));
  }
}

}  // namespace
