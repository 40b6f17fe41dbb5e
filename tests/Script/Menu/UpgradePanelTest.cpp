// The hero upgrade panel and the reward panel in the real menu: prices and buttons after each
// refresh, purchases with exact and too few coins, hero 2's skill and the hit points, and the
// bonus of coins.

#include <gtest/gtest.h>

#include <string>

#include "Engine/Button.h"
#include "Engine/Node.h"
#include "Engine/Text.h"
#include "Script/Menu/ADGetCoin.h"
#include "tests/Script/MenuFixture.h"

namespace {

class UpgradePanelTest : public MenuFixture {
 protected:
  static std::string Row(int hero) {
    return "Canvas/Pages/Upgrade/Rows/Ren" + std::to_string(hero);
  }
  vt::Text* Label(const std::string& path) {
    vt::Node* n = engine().world().Find(path);
    return n ? n->GetComponent<vt::Text>() : nullptr;
  }
  bool Interactable(const std::string& path) {
    return engine().ui().FindButton(path)->interactable;
  }
  static bool Green(const vt::Text& t) { return t.color == vt::Color(0, 1, 0, 1); }
  static bool Red(const vt::Text& t) { return t.color == vt::Color(1, 0, 0, 1); }
  // Every hero unlocked, so that every row and button is shown.
  static void AllHeroes(SaveData& s) {
    for (auto& r : *s.Ren) r.useKey = true;
  }
};

TEST_F(UpgradePanelTest, OneCoinBuysHeroOnesFirstPowerLevelAndNothingElse) {
  OpenMenu([](SaveData& s) {
    AllHeroes(s);
    s.coin = 1;
  });
  const std::string row = Row(1);
  EXPECT_EQ(Label(row + "/Power/Price")->text, "1");
  EXPECT_TRUE(Green(*Label(row + "/Power/Price")));
  EXPECT_TRUE(Interactable(row + "/Power/Buy"));
  EXPECT_EQ(Label(row + "/Skill/Price")->text, "4");
  EXPECT_TRUE(Red(*Label(row + "/Skill/Price")));
  EXPECT_FALSE(Interactable(row + "/Skill/Buy"));

  ASSERT_TRUE(Click(row + "/Power/Buy"));
  EXPECT_EQ(save().coin, 0u);
  EXPECT_EQ((*save().Ren)[0].basePower, 2);
  EXPECT_EQ(Label(row + "/Power/Level")->text, "2");
  EXPECT_EQ(Label(row + "/Power/Price")->text, "2");
  EXPECT_TRUE(Red(*Label(row + "/Power/Price")));
  EXPECT_FALSE(Interactable(row + "/Power/Buy"));
  EXPECT_EQ(Label("Canvas/Top/CoinBadge/Coin")->text, "0");
  // The refresh after the purchase wrote the file.
  EXPECT_EQ(ReadSave()->coin, 0u);
  EXPECT_EQ((*ReadSave()->Ren)[0].basePower, 2);
}

TEST_F(UpgradePanelTest, EachPurchaseOperationBuysItsHeroAndKindAtTheShownPrice) {
  struct Case {
    const char* op;
    int hero;  // index
    bool skill;
  };
  const Case cases[] = {{"but_11", 0, false}, {"but_12", 0, true},  {"but_21", 1, false},
                        {"but_22", 1, true},  {"but_31", 2, false}, {"but_32", 2, true},
                        {"but_41", 3, false}, {"but_42", 3, true},  {"but_51", 4, false},
                        {"but_52", 4, true}};
  OpenMenu([](SaveData& s) {
    AllHeroes(s);
    s.coin = 100000;
    (*s.Ren)[2].basePower = 4;  // a level other than 1 somewhere
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.op);
    const SaveData before = save();
    const uint64_t price =
        c.skill ? panel()->int_skillCoin[c.hero] : panel()->int_powerCoin[c.hero];
    const std::string button = Row(c.hero + 1) + (c.skill ? "/Skill/Buy" : "/Power/Buy");
    EXPECT_EQ(engine().ui().FindButton(button)->operation, c.op);
    ASSERT_TRUE(Click(button));
    EXPECT_EQ(save().coin, before.coin - price);
    for (int k = 0; k < 5; ++k) {
      const RenData& was = (*before.Ren)[k];
      const RenData& now = (*save().Ren)[k];
      EXPECT_EQ(now.basePower, was.basePower + (k == c.hero && !c.skill ? 1 : 0)) << k;
      EXPECT_EQ(now.baseSkill, was.baseSkill + (k == c.hero && c.skill ? 1 : 0)) << k;
    }
  }
  // Hero 3's power was bought at level 4; the next price is that of level 5.
  EXPECT_EQ(panel()->int_powerCoin[2], 55u);
}

TEST_F(UpgradePanelTest, ExactlyThePriceIsEnoughAndLeavesNothing) {
  OpenMenu([](SaveData& s) {
    AllHeroes(s);
    s.coin = 224;  // hero 5's power at level 4
    (*s.Ren)[4].basePower = 4;
  });
  EXPECT_TRUE(Interactable(Row(5) + "/Power/Buy"));
  ASSERT_TRUE(Click(Row(5) + "/Power/Buy"));
  EXPECT_EQ(save().coin, 0u);
  EXPECT_EQ((*save().Ren)[4].basePower, 5);
}

TEST_F(UpgradePanelTest, APurchaseBeyondTheCoinsIsRefusedEvenWhenCalledDirectly) {
  OpenMenu([](SaveData& s) {
    AllHeroes(s);
    s.coin = 3;
  });
  EXPECT_FALSE(Click(Row(1) + "/Skill/Buy")) << "the button is disabled at price 4";
  // Called past the button (a stale button, a script): the purchase checks for itself.
  panel()->but_12();
  EXPECT_EQ(save().coin, 3u);
  EXPECT_EQ((*save().Ren)[0].baseSkill, 1);
  // Coins taken away after the refresh: the price no longer fits, nothing is sold.
  save().coin = 0;
  panel()->but_11();
  EXPECT_EQ(save().coin, 0u);
  EXPECT_EQ((*save().Ren)[0].basePower, 1);
}

TEST_F(UpgradePanelTest, HeroTwosSkillSetsTheHitPoints) {
  OpenMenu([](SaveData& s) {
    AllHeroes(s);
    s.coin = 100;
  });
  ASSERT_EQ(save().blood, 3);
  ASSERT_TRUE(Click(Row(2) + "/Skill/Buy"));
  EXPECT_EQ((*save().Ren)[1].baseSkill, 2);
  EXPECT_EQ(save().blood, 4);
  ASSERT_TRUE(Click(Row(2) + "/Skill/Buy"));
  EXPECT_EQ(save().blood, 5);
  EXPECT_EQ(ReadSave()->blood, 5);
  // No other purchase touches them.
  ASSERT_TRUE(Click(Row(2) + "/Power/Buy"));
  ASSERT_TRUE(Click(Row(1) + "/Skill/Buy"));
  EXPECT_EQ(save().blood, 5);
}

TEST_F(UpgradePanelTest, BonusIsFiftyUpToFiveHundredThenATenthRoundedDown) {
  struct Case {
    uint64_t coins;
    int32_t bonus;
  };
  for (const Case c : {Case{0, 50}, Case{499, 50}, Case{500, 50}, Case{501, 50}, Case{1000, 100},
                       Case{1230, 123}, Case{1239, 123}, Case{123456789, 12345679}})
    EXPECT_EQ(ADGetCoin::BonusFor(c.coins), c.bonus) << c.coins;
  // The tenth is taken in single precision (123456789 is 123456792 as a float). A tenth too large
  // for 32 bits stops at the largest one.
  EXPECT_EQ(ADGetCoin::BonusFor(uint64_t{1} << 40), INT32_MAX);
}

TEST_F(UpgradePanelTest, CreditingTheBonusUpdatesTheCoinsButtonsAndFile) {
  OpenMenu([](SaveData& s) {
    AllHeroes(s);
    s.coin = 1100;
    (*s.Ren)[4].basePower = 6;  // price 1118: out of reach until the bonus
  });
  EXPECT_FALSE(Interactable(Row(5) + "/Power/Buy"));
  ASSERT_TRUE(Click("Canvas/Pages/Upgrade/Reward/Show"));
  EXPECT_EQ(Label("Canvas/Pages/Upgrade/Reward/Bonus")->text, "+110");
  ASSERT_TRUE(Click("Canvas/Pages/Upgrade/Reward/Take"));
  EXPECT_EQ(save().coin, 1210u);
  EXPECT_EQ(Label("Canvas/Top/CoinBadge/Coin")->text, "1210");
  EXPECT_EQ(panel()->CoinAll, 1210u);
  EXPECT_TRUE(Interactable(Row(5) + "/Power/Buy"));
  EXPECT_TRUE(Green(*Label(Row(5) + "/Power/Price")));
  EXPECT_EQ(ReadSave()->coin, 1210u);
}

}  // namespace
