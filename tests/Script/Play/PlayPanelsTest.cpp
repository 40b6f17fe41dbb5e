// The end panels and where they lead: the victory's coins and next chapter, the defeat's try
// again, the endless end's stage, kills, coins and record, each number as the save holds it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "Engine/Button.h"
#include "Engine/RectTransform.h"
#include "Engine/Text.h"
#include "Engine/UISystem.h"
#include "Script/Combat/EnemyE.h"
#include "Script/Data/SystemGameData.h"
#include "Script/Data/SystemSaveMain.h"
#include "tests/Script/CombatFixture.h"

namespace {

// Brings a play to its end by force, then checks that the end panel and the save file on disk
// agree. A chapter test sets up its save and writes it with OpenChapter, ends the play with Win or
// a lethal blow to the player, reads the panel by node path and follows a button into the next
// scene. FileSave parses the file afresh, so the numbers compared are those written, not those in
// memory. Coins won are the file's balance less the one set at the start: 50 for chapters, 10 for
// endless runs.
class PlayPanelsTest : public CombatFixture {
 protected:
  std::string FileText() {
    std::ifstream in(SystemSaveMain::SavePath(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // An unreadable file records a failure with the parser's reason and yields a default SaveData,
  // so the caller still gets a record to compare.
  SaveData FileSave() {
    std::string why;
    auto save = SystemSaveMain::ParseFileText(FileText(), why);
    EXPECT_NE(save, nullptr) << why;
    return save ? *save : SaveData{};
  }
  void OpenChapter(int chapter, int goLevel) {
    OpenPlay("Play", [=](SaveData& s) {
      Strong(s);
      s.goVolume = 0;
      s.goChapter = s.nowLevel = chapter;
      s.goLevel = goLevel;
      s.coin = 50;
    });
    ASSERT_TRUE(ReachFirstStage());
    SystemSaveMain::SaveGameDate();  // as the menu's chapter button does
  }
  // The last stage of the chapter cleared.
  void Win() {
    // Level counts from 0, so a chapter of five sections is put at 4; clearing the enemies then
    // ends the chapter.
    play()->Level = static_cast<int32_t>(play()->myChapter->section->size()) - 1;
    play()->oneStartReadyKey = false;
    for (int blow = 0; blow < 2; ++blow)  // the first blow on an armoured enemy takes its armour
      for (int i = 0; i < 7; ++i)
        if (EnemyE* e = Enemy(i); e && e->bloodNow > 0) e->Injured(1e6f);
    Step(2.5);
    ASSERT_TRUE(ui()->win_WINOBJ->activeSelf());
  }
  std::string Text(const std::string& path) {
    vt::Node* n = engine().world().Find(path);
    vt::Text* t = n ? n->GetComponent<vt::Text>() : nullptr;
    // A missing node or text reads as "(none)", so the comparison fails with a legible value
    // instead of following a null pointer.
    return t ? t->text : "(none)";
  }
  // A hidden parent counts as hidden, and so does a path that finds no node.
  bool Shown(const std::string& path) {
    vt::Node* n = engine().world().Find(path);
    return n && n->activeInHierarchy();
  }
  void Press(const std::string& path) {
    vt::Button* b = engine().ui().FindButton(path);
    ASSERT_NE(b, nullptr) << path;
    ASSERT_TRUE(b->Click()) << b->lastRefusal();
  }
};

TEST_F(PlayPanelsTest, VictoryShowsTheCoinsWonAndLeadsToTheNextChapter) {
  struct Case {
    const char* name;
    int goLevel;
    const char* coins;
  };
  // Chapter 4 (index 3) pays 2 on its first win.
  for (const Case& c : {Case{"first win", 3, "2"}, Case{"won before", 6, "0"}}) {
    SCOPED_TRACE(c.name);
    OpenChapter(3, c.goLevel);
    Win();
    const SaveData file = FileSave();
    EXPECT_EQ(Text("HUD/Canvas/WinPanel/Box/Reward/Coin"), c.coins);
    EXPECT_EQ(std::to_string(file.coin - 50), c.coins) << "the panel's coins are the save's";
    ASSERT_TRUE(Shown("HUD/Canvas/WinPanel/Box/Next"));
    Press("HUD/Canvas/WinPanel/Box/Next");
    const SaveData next = FileSave();
    EXPECT_EQ(next.goVolume, 0);
    EXPECT_EQ(next.goChapter, 4);
    EXPECT_EQ(next.nowLevel, 4);
    EXPECT_EQ(next.coin, file.coin);
    Step(0.6);
    ASSERT_EQ(engine().scenes().current(), "Play");
    // The loaded scene gets two frames before its play is looked up; the checks below concern the
    // new play.
    Frames(2);
    ASSERT_NE(play(), nullptr);
    EXPECT_EQ(play()->ChapterID, 4);
    EXPECT_EQ(play()->myChapter, SystemGameData::FindChapter(0, 4));
  }
}

TEST_F(PlayPanelsTest, TheLastChaptersVictoryOffersOnlyTheMenu) {
  const int last = 8;  // the campaign's ninth chapter
  OpenChapter(last, last);
  // Pins index 8 as the last one: if the campaign grows, the test stops here and not at the
  // missing Next button.
  ASSERT_EQ(SystemGameData::ChapterCount(), last + 1);
  Win();
  EXPECT_FALSE(Shown("HUD/Canvas/WinPanel/Box/Next"));
  vt::Node* back = engine().world().Find("HUD/Canvas/WinPanel/Box/Back");
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetComponent<vt::RectTransform>()->anchoredPosition.x, 0) << "in the middle";
  Press("HUD/Canvas/WinPanel/Box/Back");
  Step(0.3);
  EXPECT_EQ(engine().scenes().current(), "Menu");
}

TEST_F(PlayPanelsTest, DefeatsTryAgainReloadsTheSameChapterAndSavesNothing) {
  OpenChapter(2, 5);
  // The raw bytes are kept, so a change to any field in the file would show, not only to the
  // coins.
  const std::string file = FileText();
  play()->Injured(1e6f);
  Step(2.2);
  ASSERT_TRUE(ui()->win_LOSEOBJ->activeSelf());
  Press("HUD/Canvas/LosePanel/Box/Retry");
  Step(0.6);
  ASSERT_EQ(engine().scenes().current(), "Play");
  Frames(2);
  ASSERT_NE(play(), nullptr);
  EXPECT_EQ(play()->ChapterID, 2);
  EXPECT_FALSE(ui()->win_LOSEOBJ->activeSelf()) << "a new play";
  EXPECT_EQ(FileText(), file);
}

TEST_F(PlayPanelsTest, TheEndlessEndShowsWhatTheRunPaidAndItsRecord) {
  struct Case {
    const char* name;
    int32_t record, level, kills;
    const char* recordLine;
  };
  // Only a level above the record is new: 3 beats 2, while 3 against 3 keeps the old line.
  const Case cases[] = {
      {"a new record", 2, 3, 5, "新纪录！"},
      {"short of the record", 9, 3, 5, "最远记录 9"},
      {"level with the record", 3, 3, 0, "最远记录 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenPlay("Infinite5", [&](SaveData& s) {
      s.InfiniteMaxLevel = c.record;
      s.coin = 10;
    });
    ASSERT_TRUE(ReachFirstStage());
    // Stage and kills are set directly before the lethal blow; 5 kills should take the balance
    // from 10 to 15 and show "+5".
    play()->Level = c.level;
    play()->Kill = c.kills;
    play()->Injured(1e6f);
    Step(1.2);
    ASSERT_TRUE(ui()->win_ENDOBJ->activeSelf());
    const SaveData file = FileSave();
    const std::string box = "HUD/Canvas/EndPanel/Box/";
    EXPECT_EQ(Text(box + "Stage/Value"), std::to_string(c.level));
    EXPECT_EQ(Text(box + "Kills/Value"), std::to_string(c.kills));
    EXPECT_EQ(Text(box + "Coins/Value"), std::string("+") + std::to_string(file.coin - 10));
    EXPECT_EQ(file.coin - 10, static_cast<uint64_t>(c.kills));
    EXPECT_EQ(Text(box + "Record"), c.recordLine);
    // The stored record never drops: level 3 against a record of 9 leaves 9.
    EXPECT_EQ(file.InfiniteMaxLevel, std::max(c.record, c.level));
  }
}

}  // namespace
