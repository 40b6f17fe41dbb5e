// The board's automation commands in the driver: drag, tap, wait_input and the "play" and
// "tiles" sections of the state, on the real game and the null platform.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Engine/Engine.h"
#include "tests/App/DriverFixture.h"

namespace vespertop {
namespace {

using PlayCommands = DriverTest;

// No scene is loaded first, so each well-formed board command must be refused for want of a board.
TEST_F(PlayCommands, BoardCommandsOutsideAPlaySceneAreRefused) {
  for (const char* line :
       {R"({"cmd":"drag","from":[1,1],"to":[2,1]})", R"({"cmd":"tap","cell":[1,1]})",
        R"({"cmd":"wait_input","timeout":1})"}) {
    const vt::Json reply = Ask(line);
    EXPECT_FALSE(reply["ok"].get<bool>()) << line;
  }
  const vt::Json state = Ask(R"({"cmd":"state"})");
  // Outside a play scene the sections are left out of the state altogether, not sent as null or
  // empty.
  EXPECT_FALSE(state.contains("play"));
  EXPECT_FALSE(state.contains("tiles"));
}

TEST_F(PlayCommands, BadRequestsChangeNothing) {
  ASSERT_TRUE(Ask(R"({"cmd":"load","scene":"Infinite5"})")["ok"].get<bool>());
  // Input has to be open before the bad requests go out; otherwise a drag could be refused for a
  // closed board and its arguments would prove nothing.
  ASSERT_TRUE(Ask(R"({"cmd":"wait_input","timeout":20})")["open"].get<bool>());
  const vt::Json before = Ask(R"({"cmd":"state"})");
  // The list mixes wrong types, a wrong number of coordinates, missing fields, a far-off cell,
  // zero or fractional frame counts, a negative timeout and an unknown pointer action.
  for (const char* line : {
           R"({"cmd":"drag","from":["a",1],"to":[2,1]})",
           R"({"cmd":"drag","from":[1,1,1],"to":[2,1]})",
           R"({"cmd":"drag","from":[1,1]})",
           R"({"cmd":"drag","from":[1,1],"to":[1e9,1]})",
           R"({"cmd":"drag","from":[1,1],"to":[2,1],"frames":0})",
           R"({"cmd":"drag","from":[1,1],"to":[2,1],"frames":2.5})",
           R"({"cmd":"tap","cell":null})",
           R"({"cmd":"tap"})",
           R"({"cmd":"wait_input","timeout":-1})",
           R"({"cmd":"wait_input","timeout":"soon"})",
           R"({"cmd":"pointer","action":"press","x":1,"y":1})",
       }) {
    const vt::Json reply = Ask(line);
    EXPECT_FALSE(reply["ok"].get<bool>()) << line;
    EXPECT_TRUE(reply.contains("error")) << line;
  }
  const vt::Json after = Ask(R"({"cmd":"state"})");
  // An equal frame number shows that no refused request stepped the game, not even a wait or a
  // drag that would normally take frames.
  EXPECT_EQ(after["frame"], before["frame"]);
  EXPECT_EQ(after["play"], before["play"]);
  EXPECT_EQ(after["tiles"], before["tiles"]);
}

TEST_F(PlayCommands, ADragCommitsAMoveAndTheStateShowsTheBoard) {
  ASSERT_TRUE(Ask(R"({"cmd":"load","scene":"Infinite5"})")["ok"].get<bool>());
  const vt::Json waited = Ask(R"({"cmd":"wait_input","timeout":20})");
  ASSERT_TRUE(waited["open"].get<bool>());
  EXPECT_GT(waited["waited"].get<double>(), 4) << "the board first fills with the first stage";

  vt::Json state = Ask(R"({"cmd":"state"})");
  // This reference points into state, so it must not be used once state is assigned again after
  // the drag; bottom is copied out as an int before that.
  const vt::Json& play = state["play"];
  ASSERT_EQ(play["TileDATA"].size(), 5u);
  for (const auto& column : play["TileDATA"]) ASSERT_EQ(column.size(), 5u);
  for (const char* field :
       {"UseKey", "playerPower", "playerPower_Base", "playerSkill", "playerSkill_Base", "bloodNow",
        "bloodMax", "poison", "poisonTime", "Level", "Kill", "playerAttackID", "oneStartReadyKey"})
    EXPECT_TRUE(play.contains(field)) << field;
  EXPECT_TRUE(play["touch_Key"].get<bool>());
  // One entry for each cell of the 5 by 5 board.
  ASSERT_EQ(state["tiles"].size(), 25u);
  for (const auto& tile : state["tiles"]) {
    const int x = tile["TilePos"][0].get<int>();
    const int y = tile["TilePos"][1].get<int>();
    // A tile at TilePos [3, 1] is compared with TileDATA[3][1], so swapping column and row in
    // either section would show up here.
    EXPECT_EQ(play["TileDATA"][x][y], tile["Value"]) << "the grid is indexed [x][y]";
    EXPECT_TRUE(tile.contains("Friend"));
    EXPECT_TRUE(tile.contains("TileStart_Key"));
  }

  // Column 1 turned up by one: the value of (1, 0) lands on (1, 1).
  const int bottom = play["TileDATA"][1][0].get<int>();
  const vt::Json drag = Ask(R"({"cmd":"drag","from":[1,0],"to":[1,1]})");
  ASSERT_TRUE(drag["ok"].get<bool>()) << drag.dump();
  // picked says the press took hold of a line, moved that letting go committed a turn; a held drag
  // reports the first without the second.
  EXPECT_TRUE(drag["picked"].get<bool>());
  EXPECT_TRUE(drag["moved"].get<bool>());
  state = Ask(R"({"cmd":"state"})");
  // The committed move shuts input at once, which is why the second drag below is refused until
  // wait_input reports the board open again.
  EXPECT_FALSE(state["play"]["touch_Key"].get<bool>());
  EXPECT_FALSE(state["play"]["oneStartReadyKey"].get<bool>());
  EXPECT_EQ(state["play"]["TileDATA"][1][1].get<int>(), bottom);

  // A drag while the turn runs is refused.
  EXPECT_FALSE(Ask(R"({"cmd":"drag","from":[1,0],"to":[1,1]})")["ok"].get<bool>());
  // The turn runs through the enemy phase and input opens again.
  const vt::Json again = Ask(R"({"cmd":"wait_input","timeout":120})");
  EXPECT_TRUE(again["open"].get<bool>()) << again.dump();
  // Checked after a whole turn, when tiles have been moved and the board has settled enough to
  // accept input.
  EXPECT_EQ(Ask(R"({"cmd":"state"})")["play"]["gridProblems"], "");
}

}  // namespace
}  // namespace vespertop
