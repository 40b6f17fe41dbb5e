// The menu scene as the player meets it: the campaign list for new and later players, opening
// and closing volumes, starting a chapter or an endless variant, the five tabs, the settings
// switches and the progress markers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/AudioClip.h"
#include "Engine/AudioSource.h"
#include "Engine/DrawList.h"
#include "Engine/Image.h"
#include "Engine/Input.h"
#include "Engine/Node.h"
#include "Engine/Text.h"
#include "Script/Audio/Muisc_Sound.h"
#include "Script/Menu/LoadScenesGo.h"
#include "Script/Menu/UI_Show_Chapter.h"
#include "Script/Menu/UI_Show_Volume.h"
#include "Script/Tween/MiniItween.h"
#include "tests/Script/MenuFixture.h"

namespace {

const std::string kList = "Canvas/Pages/Campaign/List/";

class MainMenuTest : public MenuFixture {
 protected:
  vt::Node* Find(const std::string& path) { return engine().world().Find(path); }
  bool Shown(const std::string& path) {
    vt::Node* n = Find(path);
    return n && n->activeInHierarchy();
  }
  std::vector<int> ShownChapters() {
    std::vector<int> out;
    for (const auto& v : menu()->volumes)
      for (const auto& c : v->chapter)
        if (c->node().activeSelf()) out.push_back(c->nowLevel);
    return out;
  }
  static int Count(const std::vector<std::string>& sounds, const std::string& path) {
    return static_cast<int>(std::count(sounds.begin(), sounds.end(), path));
  }
};

TEST_F(MainMenuTest, CampaignListEndsAtTheFurthestOpenChapterWithItsBadge) {
  struct Case {
    int goLevel;
    std::vector<std::string> volumes;
    int chapters;      // listed: global indexes 0 .. chapters - 1
    int badge;         // the one chapter showing its badge, -1 for none
    std::string coin;  // its badge's text
  };
  const Case cases[] = {
      {0, {"第一卷、村庄危机"}, 1, 0, "1"},
      {4, {"第一卷、村庄危机"}, 5, 4, "3"},
      {9, {"第一卷、村庄危机", "敬请期待"}, 9, -1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("goLevel " + std::to_string(c.goLevel));
    OpenMenu([&](SaveData& s) { s.goLevel = c.goLevel; });
    std::vector<std::string> names;
    for (const auto& v : menu()->volumes) names.push_back(v->VolumeName->text);
    EXPECT_EQ(names, c.volumes);
    const auto& chapters = menu()->volumes[0]->chapter;
    ASSERT_EQ(static_cast<int>(chapters.size()), c.chapters);
    for (int n = 0; n < c.chapters; ++n) {
      const UI_Show_Chapter& entry = *chapters[static_cast<size_t>(n)];
      EXPECT_EQ(entry.nowLevel, n);
      EXPECT_EQ(entry.goVolume, 0);
      EXPECT_EQ(entry.goChapter, n);
      EXPECT_FALSE(entry.node().activeSelf()) << "every chapter entry starts hidden";
      const bool badge = entry.ChapterCoin->node().parent()->activeSelf();
      EXPECT_EQ(badge, n == c.badge) << "chapter " << n;
      if (n == c.badge) {
        EXPECT_EQ(entry.ChapterCoin->text, c.coin);
      }
    }
    if (c.volumes.size() > 1) {
      EXPECT_TRUE(menu()->volumes[1]->chapter.empty());
    }
  }
}

TEST_F(MainMenuTest, AMissingEntryTemplateSkipsThatEntry) {
  engine().resources().Hide("UI/Chapter");
  OpenMenu([](SaveData& s) { s.goLevel = 9; });
  // No chapter counts, so the listing never reaches goLevel and every volume is listed.
  ASSERT_EQ(menu()->volumes.size(), 2u);
  EXPECT_TRUE(menu()->volumes[0]->chapter.empty());
}

TEST_F(MainMenuTest, VolumeButtonsOpenAndCloseTheChapterLists) {
  OpenMenu([](SaveData& s) { s.goLevel = 9; });
  TakeSounds();
  const std::string a = kList + "Volume0", b = kList + "Volume1";
  ASSERT_TRUE(Click(a));
  EXPECT_EQ(ShownChapters().size(), 9u);
  Frames(2);
  // Several lists are shown or hidden by one press; the click sounds once.
  EXPECT_EQ(Count(TakeSounds(), "Sound/CLICK"), 1);
  ASSERT_TRUE(Click(a));
  EXPECT_TRUE(ShownChapters().empty());
  ASSERT_TRUE(Click(a));
  EXPECT_EQ(ShownChapters().size(), 9u);
  // The coming-soon volume has no chapters: pressing it only closes the open list, and the
  // first volume's OpenKey stays true, so pressing that next closes it rather than opening.
  ASSERT_TRUE(Click(b));
  EXPECT_TRUE(ShownChapters().empty());
  EXPECT_TRUE(menu()->volumes[0]->OpenKey);
  ASSERT_TRUE(Click(a));
  EXPECT_TRUE(ShownChapters().empty());
  EXPECT_FALSE(menu()->volumes[0]->OpenKey);
  // Colse hides the list and leaves OpenKey alone.
  ASSERT_TRUE(Click(a));
  menu()->volumes[0]->Colse();
  EXPECT_TRUE(ShownChapters().empty());
  EXPECT_TRUE(menu()->volumes[0]->OpenKey);
}

TEST_F(MainMenuTest, NewPlayerOpensVolumeZeroToChapterZeroWithBadgeOne) {
  OpenMenu();
  ASSERT_TRUE(Click(kList + "Volume0"));
  EXPECT_EQ(ShownChapters(), std::vector<int>{0});
  EXPECT_TRUE(Shown(kList + "Chapter0/Badge"));
  EXPECT_EQ(Find(kList + "Chapter0/Badge/Coin")->GetComponent<vt::Text>()->text, "1");
}

TEST_F(MainMenuTest, StartingAChapterSavesItBeforeTheSceneChanges) {
  OpenMenu([](SaveData& s) { s.goLevel = 4; });
  ASSERT_TRUE(Click(kList + "Volume0"));
  ASSERT_TRUE(Click(kList + "Chapter2"));
  // Written at once: the file names the chapter while the menu is still up.
  auto saved = ReadSave();
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->nowLevel, 2);
  EXPECT_EQ(saved->goVolume, 0);
  EXPECT_EQ(saved->goChapter, 2);
  EXPECT_EQ(saved->goLevel, 4);
  Step(0.4);
  EXPECT_EQ(engine().scenes().current(), "Menu");
  Step(0.15);
  EXPECT_EQ(engine().scenes().current(), "Play");
}

TEST_F(MainMenuTest, EndlessButtonsSaveAndLoadTheirVariant) {
  struct Case {
    std::string button, scene;
  };
  for (const Case& c : {Case{"Play3", "Infinite3"}, Case{"Play5", "Infinite5"}}) {
    SCOPED_TRACE(c.button);
    OpenMenu([](SaveData& s) { s.coin = 5; });
    save().coin = 77;  // changed in memory only: the button's save writes it
    TakeSounds();
    ASSERT_TRUE(Click("Canvas/Pages/Infinite/" + c.button));
    EXPECT_EQ(ReadSave()->coin, 77u);
    Step(0.55);
    EXPECT_EQ(engine().scenes().current(), c.scene);
  }
}

TEST_F(MainMenuTest, TabsSlideTheStripGrowTheirButtonAndSetTheIndicator) {
  struct Case {
    int page;
    float x;  // where the strip stands to show the page
  };
  const Case cases[] = {{1, 1080}, {2, -1080}, {3, 2160}, {4, -2160}, {0, 0}};
  OpenMenu();
  Step(0.6);
  TakeSounds();
  vt::Node* strip = Find("Canvas/Pages");
  for (const Case& c : cases) {
    SCOPED_TRACE("page " + std::to_string(c.page));
    ASSERT_TRUE(Click("Canvas/Tabs/Tab" + std::to_string(c.page)));
    Step(0.25);
    EXPECT_GT(std::abs(strip->localPosition().x - c.x), 1.0f) << "it slides, not jumps";
    Step(0.3);
    EXPECT_FLOAT_EQ(strip->localPosition().x, c.x);
    EXPECT_FLOAT_EQ(strip->localPosition().y, 0);
    for (int t = 0; t < 5; ++t) {
      const float scale = Find("Canvas/Tabs/Tab" + std::to_string(t))->localScale().x;
      EXPECT_FLOAT_EQ(scale, t == c.page ? 1.2f : 1.0f) << "tab " << t;
    }
    EXPECT_EQ(Find("Canvas/Top/PageIcon")->GetComponent<vt::Image>()->sprite,
              "Pic/MenuTab" + std::to_string(c.page));
    EXPECT_EQ(TakeSounds(), std::vector<std::string>{"Sound/CLICK_Paper"});
  }
}

TEST_F(MainMenuTest, TheGrownTabAndTheSlidInPageTakePressesWhereTheyAreDrawn) {
  // At 1080 x 1920 the menu's canvas has 1.5 pixels per unit. The tab bar is the bottom 240
  // pixels; tab 2 is centred at (540, 120), 180 x 210 pixels as placed (450..630 x 15..225) and
  // 216 x 252 once grown (432..648 x -6..246). Nothing else takes a press at (540, 235) or
  // (640, 120).
  platform_.SetScreenSize(1080, 1920);
  OpenMenu();
  Step(0.6);
  TakeSounds();
  // A press and a release at a pixel, then a second for the sound it makes to start and end
  // (an effect is shorter than that, and the same one does not start twice at once).
  auto tap = [&](float x, float y) {
    platform_.InjectPointer({vt::PointerEvent::Kind::Down, {x, y}});
    Frames(1);
    platform_.InjectPointer({vt::PointerEvent::Kind::Up, {x, y}});
    Step(1);
  };
  const std::vector<std::string> paper{"Sound/CLICK_Paper"};
  tap(540, 235);
  tap(640, 120);
  EXPECT_TRUE(TakeSounds().empty()) << "tab 2 at its own size is not there";
  EXPECT_EQ(menu()->page(), 0);

  tap(540, 120);
  ASSERT_EQ(menu()->page(), 2);
  EXPECT_EQ(TakeSounds(), paper);
  for (const vt::Vector2 at : {vt::Vector2(540, 235), vt::Vector2(640, 120)}) {
    tap(at.x, at.y);
    EXPECT_EQ(TakeSounds(), paper) << "the grown tab takes the press at " << at.x << ", " << at.y;
  }
  // Its label grew with it: 24 units at 1.5 pixels, times 1.2.
  const std::string label = Find("Canvas/Tabs/Tab2/Label")->GetComponent<vt::Text>()->text;
  int labelPixels = 0;
  for (const vt::DrawUI& d : engine().drawList().ui)
    if (d.kind == vt::DrawUI::Kind::Text && d.text == label) labelPixels = d.fontSize;
  EXPECT_EQ(labelPixels, 43);

  // The settings page slides in from the left: its music switch (170 units right of the middle,
  // 320 below the top, 255 x 114 pixels) is then at (795, 1440).
  tap(756, 120);
  ASSERT_EQ(menu()->page(), 3);
  ASSERT_TRUE(save().Music_Key);
  tap(795, 1440);
  EXPECT_FALSE(save().Music_Key);
  EXPECT_FALSE(ReadSave()->Music_Key);
  EXPECT_TRUE(Shown("Canvas/Pages/Setting/Music/OFF"));
  tap(795 + 120, 1440 + 50);  // near its corner
  EXPECT_TRUE(save().Music_Key);
}

TEST_F(MainMenuTest, OpeningTheMenuClicksOnceForThePageAndOnceForThePanel) {
  OpenMenu([](SaveData& s) {
    s.coin = 42;
    s.InfiniteMaxLevel = 17;
  });
  Frames(2);
  const auto sounds = TakeSounds();
  EXPECT_EQ(Count(sounds, "Sound/CLICK_Paper"), 1);
  EXPECT_EQ(Count(sounds, "Sound/CLICK"), 1);
  EXPECT_EQ(Find("Canvas/Top/CoinBadge/Coin")->GetComponent<vt::Text>()->text, "42");
  EXPECT_EQ(Find("Canvas/Pages/Infinite/MaxLevel")->GetComponent<vt::Text>()->text,
            "探索最远距离-17");
}

TEST_F(MainMenuTest, OnlyUnlockedHeroesHaveUpgradeRows) {
  OpenMenu([](SaveData& s) {
    (*s.Ren)[0].useKey = true;
    (*s.Ren)[3].useKey = true;
  });
  for (int k = 0; k < 5; ++k)
    EXPECT_EQ(Find("Canvas/Pages/Upgrade/Rows/Ren" + std::to_string(k + 1))->activeSelf(),
              k == 0 || k == 3)
        << "hero " << k + 1;
}

TEST_F(MainMenuTest, SettingsSwitchesShowTheirFaceAndAreSavedAtOnce) {
  OpenMenu([](SaveData& s) { s.Sound_Key = false; });
  const std::string page = "Canvas/Pages/Setting/";
  EXPECT_FALSE(Shown(page + "Sound/ON"));
  EXPECT_TRUE(Shown(page + "Sound/OFF"));
  EXPECT_TRUE(Shown(page + "Music/ON"));
  EXPECT_FALSE(Shown(page + "Music/OFF"));
  // The ON face is shown while the setting is on, so pressing it switches off.
  ASSERT_TRUE(Click(page + "Music/ON"));
  ASSERT_TRUE(Click(page + "Sound/OFF"));
  Frames(1);
  EXPECT_FALSE(Shown(page + "Music/ON"));
  EXPECT_TRUE(Shown(page + "Music/OFF"));
  EXPECT_TRUE(Shown(page + "Sound/ON"));
  auto saved = ReadSave();
  EXPECT_FALSE(saved->Music_Key);
  EXPECT_TRUE(saved->Sound_Key);
  // A scene load reloads the record from the file; the switches outlive it.
  ASSERT_TRUE(engine().scenes().LoadSceneNow("Menu"));
  Frames(1);
  EXPECT_FALSE(save().Music_Key);
  EXPECT_TRUE(save().Sound_Key);
  EXPECT_TRUE(Shown(page + "Music/OFF"));
}

TEST_F(MainMenuTest, VibrationSwitchVibratesOnceWhenSwitchedOn) {
  OpenMenu([](SaveData& s) { s.Vibrate_Key = false; });
  const std::string page = "Canvas/Pages/Setting/Vibrate/";
  ASSERT_TRUE(Shown(page + "OFF"));
  ASSERT_TRUE(Click(page + "OFF"));
  EXPECT_TRUE(save().Vibrate_Key);
  EXPECT_EQ(platform_.vibrations(), 1);
  EXPECT_TRUE(ReadSave()->Vibrate_Key);
  Frames(1);
  ASSERT_TRUE(Shown(page + "ON"));
  ASSERT_TRUE(Click(page + "ON"));
  EXPECT_FALSE(save().Vibrate_Key);
  EXPECT_EQ(platform_.vibrations(), 1) << "switching off does not vibrate";
  EXPECT_FALSE(ReadSave()->Vibrate_Key);
}

TEST_F(MainMenuTest, ProgressMarkerShowsFromItsChapterOn) {
  for (int goLevel : {2, 3}) {
    OpenMenu([&](SaveData& s) { s.goLevel = goLevel; });
    EXPECT_EQ(Find("Canvas/Pages/Campaign/Flags/Flag3")->activeSelf(), goLevel >= 3) << goLevel;
  }
}

TEST_F(MainMenuTest, DelayedSceneChangeWaitsItsTimeAndDoesNotSave) {
  OpenMenu([](SaveData& s) { s.coin = 4; });
  auto* go = menu()->node().AddComponent<LoadScenesGo>();
  go->sceneName = "Infinite5";
  go->goTime = 0.3f;
  save().coin = 99;
  go->loadScenes();
  Step(0.25);
  EXPECT_EQ(engine().scenes().current(), "Menu");
  Step(0.1);
  EXPECT_EQ(engine().scenes().current(), "Infinite5");
  // The switch did not save: the new scene's save holder read the coins the file had.
  EXPECT_EQ(save().coin, 4u);
}

TEST_F(MainMenuTest, EveryEffectTheGameNamesHasAShortClipAndTheMusicIsALongLoop) {
  for (const std::string& name : SoundType::All()) {
    auto clip = engine().resources().LoadClip("Sound/" + name);
    ASSERT_NE(clip, nullptr) << name;
    EXPECT_GT(clip->length, 0.02f) << name;
    EXPECT_LT(clip->length, 1.0f) << name << " is an effect, not a tune";
  }
  auto music = engine().resources().LoadClip("Sound/Music");
  ASSERT_NE(music, nullptr);
  EXPECT_GT(music->length, 10.0f);
  OpenMenu();
  ASSERT_NE(Muisc_Sound::Self(), nullptr);
  ASSERT_NE(Muisc_Sound::Self()->MuiseFile.get(), nullptr);
  EXPECT_TRUE(Muisc_Sound::Self()->MuiseFile->loop);
  EXPECT_TRUE(Muisc_Sound::Self()->MuiseFile->isPlaying());
}

TEST_F(MainMenuTest, SelfReadsEmptyOnceTheMenuIsGone) {
  OpenMenu();
  ASSERT_TRUE(engine().scenes().LoadSceneNow("Play"));
  EXPECT_EQ(MainMenu::Self(), nullptr);
}

}  // namespace
