// The menu through the automation: the "upgrades" section of "state" follows the upgrade panel,
// and buttons clicked by path buy levels, switch settings and report what they refused.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Engine/Engine.h"
#include "tests/App/DriverFixture.h"

namespace vespertop {
namespace {

class MenuCommandsTest : public DriverTest {
 protected:
  // Every request of these tests must succeed.
  vt::Json Ask(const std::string& line) {
    vt::Json r = DriverTest::Ask(line);
    EXPECT_EQ(r.value("ok", false), true) << line << " -> " << r.dump();
    return r;
  }
};

TEST_F(MenuCommandsTest, UpgradesFollowThePanelAndPurchasesByClick) {
  Ask(R"({"cmd":"step","seconds":0.1})");
  vt::Json state = Ask(R"({"cmd":"state"})");
  ASSERT_TRUE(state.contains("upgrades")) << state.dump();
  EXPECT_EQ(state["upgrades"]["int_powerCoin"], vt::Json::parse("[1, 2, 5, 10, 20]"));
  EXPECT_EQ(state["upgrades"]["int_skillCoin"], vt::Json::parse("[4, 2, 5, 10, 20]"));
  EXPECT_EQ(state["upgrades"]["CoinAll"], 0);

  // A new player has no unlocked hero: the rows, and so their buttons, are not shown.
  vt::Json r = Ask(R"({"cmd":"click","path":"Canvas/Pages/Upgrade/Rows/Ren1/Power/Buy"})");
  EXPECT_EQ(r["clicked"], false);

  // Coins from the reward panel, then hero 1 unlocked on a fresh menu: the purchase goes through.
  Ask(R"({"cmd":"click","path":"Canvas/Pages/Upgrade/Reward/Take"})");
  Ask(R"({"cmd":"set_save","fields":{"Ren":[{"useKey":true,"basePower":1,"baseSkill":1},{"useKey":false,"basePower":1,"baseSkill":1},{"useKey":false,"basePower":1,"baseSkill":1},{"useKey":false,"basePower":1,"baseSkill":1},{"useKey":false,"basePower":1,"baseSkill":1}]}})");
  Ask(R"({"cmd":"save"})");
  Ask(R"({"cmd":"load","scene":"Menu"})");
  Ask(R"({"cmd":"step","seconds":0.1})");
  r = Ask(R"({"cmd":"click","path":"Canvas/Pages/Upgrade/Rows/Ren1/Power/Buy"})");
  EXPECT_EQ(r["clicked"], true);
  state = Ask(R"({"cmd":"state"})");
  EXPECT_EQ(state["upgrades"]["CoinAll"], 49);
  EXPECT_EQ(state["upgrades"]["int_powerCoin"][0], 2);
  EXPECT_EQ(state["save"]["coin"], 49);
}

TEST_F(MenuCommandsTest, UpgradesAreAbsentOutsideTheMenu) {
  Ask(R"({"cmd":"load","scene":"Play"})");
  Ask(R"({"cmd":"step","seconds":0.1})");
  EXPECT_FALSE(Ask(R"({"cmd":"state"})").contains("upgrades"));
}

}  // namespace
}  // namespace vespertop
