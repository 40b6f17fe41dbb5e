// The combat part of the automation state: the seven enemy slots, followed through a drag and
// the enemy phase that comes after it.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Engine/Engine.h"
#include "Engine/NullPlatform.h"
#include "app/AutomationDriver.h"
#include "app/CombatCommands.h"
#include "app/Game.h"
#include "app/GameCommands.h"
#include "app/PlayCommands.h"
#include "app/StateSections.h"

namespace vespertop {
namespace {

namespace fs = std::filesystem;

class CombatCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterAllTypes();
    dataDir_ = fs::temp_directory_path() /
               ("vespertop-combat-commands-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dataDir_);
    fs::create_directories(dataDir_);
    Options options;
    options.dataDir = dataDir_.string();
    engine_ = std::make_unique<vt::Engine>(platform_, MakeEngineConfig(options));
    ASSERT_TRUE(engine_->scenes().LoadSceneNow("Menu"));
    driver_ = std::make_unique<AutomationDriver>(*engine_, platform_);
    RegisterGameCommands(*driver_);
    RegisterPlayCommands(*driver_);
    RegisterCombatCommands(*driver_);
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

TEST_F(CombatCommands, EnemiesAreAbsentOutsideAPlayScene) {
  EXPECT_FALSE(Ask(R"({"cmd":"state"})").contains("enemies"));
}

TEST_F(CombatCommands, EnemySlotsCarryTheEnemiesFieldsAndFollowTheTurn) {
  ASSERT_TRUE(Ask(R"({"cmd":"load","scene":"Infinite5"})")["ok"].get<bool>());
  ASSERT_TRUE(Ask(R"({"cmd":"wait_input","timeout":20})")["open"].get<bool>());
  ASSERT_TRUE(Ask(R"({"cmd":"step","seconds":1.5})")["ok"].get<bool>());  // the enemy arrives
  const vt::Json before = Ask(R"({"cmd":"state"})")["enemies"];
  ASSERT_TRUE(before.is_array());
  ASSERT_EQ(before.size(), 7u);
  ASSERT_TRUE(before[0].is_object()) << before.dump();
  for (size_t i = 1; i < 7; ++i) EXPECT_TRUE(before[i].is_null()) << i;
  const vt::Json& e = before[0];
  for (const char* key :
       {"posID", "bloodNow", "bloodMax", "shellNow", "shellMax", "waitRound", "waitRoundNow", "pow",
        "Poison", "PoisonTime", "AttackPoisonTime", "shellOff_Key"})
    EXPECT_TRUE(e.contains(key)) << key;
  EXPECT_EQ(e["posID"], 0);
  EXPECT_EQ(e["bloodNow"], e["bloodMax"]);

  // Any move is followed by the enemy phase: the countdown falls by one (or, passing below
  // zero, starts again from waitRound after the strike).
  ASSERT_TRUE(Ask(R"({"cmd":"drag","from":[0,0],"to":[0,1]})")["ok"].get<bool>());
  ASSERT_TRUE(Ask(R"({"cmd":"wait_input","timeout":60})")["open"].get<bool>());
  const vt::Json state = Ask(R"({"cmd":"state"})");
  const vt::Json& after = state["enemies"];
  if (state["play"]["Kill"] == 0) {
    ASSERT_TRUE(after[0].is_object());
    const int was = before[0]["waitRoundNow"].get<int>();
    const int now = after[0]["waitRoundNow"].get<int>();
    EXPECT_EQ(now, was > 0 ? was - 1 : before[0]["waitRound"].get<int>());
  }
}

}  // namespace
}  // namespace vespertop
