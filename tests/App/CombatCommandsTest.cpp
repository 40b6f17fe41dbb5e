// The combat part of the automation state: the seven enemy slots, followed through a drag and
// the enemy phase that comes after it.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Engine/Engine.h"
#include "tests/App/DriverFixture.h"

namespace vespertop {
namespace {

using CombatCommands = DriverTest;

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
