// The combat part of the automation state: the seven enemy slots, followed through a drag and
// the enemy phase that comes after it.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Engine.h"
#include "tests/App/DriverFixture.h"

namespace vespertop {
namespace {

using CombatCommands = DriverTest;

// The fixture starts in the menu, so no play scene is running here. The key must be missing
// altogether, not null or an empty array.
TEST_F(CombatCommands, EnemiesAreAbsentOutsideAPlayScene) {
  EXPECT_FALSE(Ask(R"({"cmd":"state"})").contains("enemies"));
}

// One enemy is followed through a full turn: wait for the gate to open, let the enemy arrive, take
// a snapshot, drag, wait for the gate again, and compare slot 0 with the snapshot.
TEST_F(CombatCommands, EnemySlotsCarryTheEnemiesFieldsAndFollowTheTurn) {
  ASSERT_TRUE(Ask(R"({"cmd":"load","scene":"Infinite5"})")["ok"].get<bool>());
  ASSERT_TRUE(Ask(R"({"cmd":"wait_input","timeout":20})")["open"].get<bool>());
  ASSERT_TRUE(Ask(R"({"cmd":"step","seconds":1.5})")["ok"].get<bool>());  // the enemy arrives
  const vt::Json before = Ask(R"({"cmd":"state"})")["enemies"];
  ASSERT_TRUE(before.is_array());
  ASSERT_EQ(before.size(), 7u);
  ASSERT_TRUE(before[0].is_object()) << before.dump();
  // An empty slot keeps its place as null, so an index into the array is always a slot number.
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
  // The whole reply is kept in a named value because the reference below points into it.
  const vt::Json state = Ask(R"({"cmd":"state"})");
  const vt::Json& after = state["enemies"];
  // The countdown is compared only while Kill is 0; otherwise slot 0 need not hold the enemy of
  // the snapshot.
  if (state["play"]["Kill"] == 0) {
    ASSERT_TRUE(after[0].is_object());
    const int was = before[0]["waitRoundNow"].get<int>();
    const int now = after[0]["waitRoundNow"].get<int>();
    // With waitRound 3, a countdown of 2 becomes 1 and 1 becomes 0, while 0 goes back to 3.
    EXPECT_EQ(now, was > 0 ? was - 1 : before[0]["waitRound"].get<int>());
  }
}

// Each enemy's screen point and badge rectangle, in screen pixels, for a stage set out by
// "spawn": the badge hangs under the point, and no two badges overlap.
TEST_F(CombatCommands, SpawnedEnemiesCarryTheirScreenPointAndBadge) {
  // The bounds checked below are this screen's width and height.
  platform_.SetScreenSize(540, 960);
  ASSERT_TRUE(Ask(R"({"cmd":"load","scene":"Infinite5"})")["ok"].get<bool>());
  ASSERT_TRUE(Ask(R"({"cmd":"wait_input","timeout":20})")["open"].get<bool>());
  const vt::Json spawned = Ask(R"({"cmd":"spawn","count":7,"boss":true})");
  ASSERT_TRUE(spawned["ok"].get<bool>()) << spawned.dump();
  // No time is stepped between the spawn and this request, so all seven slots must already read
  // null.
  EXPECT_EQ(Ask(R"({"cmd":"state"})")["enemies"], vt::Json(std::vector<vt::Json>(7, nullptr)))
      << "the old stage's enemies are gone at once";
  ASSERT_TRUE(Ask(R"({"cmd":"step","seconds":1.3})")["ok"].get<bool>());
  const vt::Json enemies = Ask(R"({"cmd":"state"})")["enemies"];
  ASSERT_EQ(enemies.size(), 7u);
  std::vector<std::array<float, 4>> badges;
  for (const vt::Json& e : enemies) {
    ASSERT_TRUE(e.is_object()) << enemies.dump();
    ASSERT_TRUE(e["screen"].is_array() && e["screen"].size() == 2) << e.dump();
    ASSERT_TRUE(e["badge"].is_array() && e["badge"].size() == 4) << e.dump();
    const float sx = e["screen"][0], sy = e["screen"][1];
    const std::array<float, 4> b{e["badge"][0], e["badge"][1], e["badge"][2], e["badge"][3]};
    // A badge is x, y, width, height, with y growing upward. A badge of 100, 200, 80, 40 fits a
    // point at 140, 250: 140 lies between 100 and 180, and the top edge 240 is not above 250.
    EXPECT_TRUE(sx > b[0] && sx < b[0] + b[2] && b[1] + b[3] <= sy) << e.dump();
    EXPECT_TRUE(b[0] >= 0 && b[1] >= 0 && b[0] + b[2] <= 540 && b[1] + b[3] <= 960) << e.dump();
    // Each badge is compared with those before it, 21 pairs for seven. Two overlap only if they do
    // so on both axes; touching edges pass, as 80 < 80 is false.
    for (const auto& o : badges)
      EXPECT_FALSE(b[0] < o[0] + o[2] && o[0] < b[0] + b[2] && b[1] < o[1] + o[3] &&
                   o[1] < b[1] + b[3])
          << e.dump();
    badges.push_back(b);
  }
}

TEST_F(CombatCommands, SpawnRefusesWhatItCannotSetOut) {
  // Returns the error text, or an empty string if the reply has none, which then fails the
  // caller's search.
  const auto error = [&](const std::string& line) {
    const vt::Json r = Ask(line);
    EXPECT_FALSE(r["ok"].get<bool>()) << line;
    return r.value("error", std::string());
  };
  EXPECT_NE(error(R"({"cmd":"spawn","count":3})").find("no play scene"), std::string::npos);
  ASSERT_TRUE(Ask(R"({"cmd":"load","scene":"Play"})")["ok"].get<bool>());
  ASSERT_TRUE(Ask(R"({"cmd":"step","seconds":0.1})")["ok"].get<bool>());
  EXPECT_NE(error(R"({"cmd":"spawn","count":3})").find("endless"), std::string::npos);
  ASSERT_TRUE(Ask(R"({"cmd":"load","scene":"Infinite3"})")["ok"].get<bool>());
  ASSERT_TRUE(Ask(R"({"cmd":"step","seconds":0.1})")["ok"].get<bool>());
  // The texts are spliced in unquoted, so they arrive as two whole numbers out of range, a
  // fraction and a string.
  for (const char* count : {"0", "8", "2.5", "\"3\""})
    EXPECT_NE(error(std::string(R"({"cmd":"spawn","count":)") + count + "}").find("count"),
              std::string::npos)
        << count;
  EXPECT_NE(error(R"({"cmd":"spawn","count":2,"boss":"yes"})").find("boss"), std::string::npos);
}

}  // namespace
}  // namespace vespertop
