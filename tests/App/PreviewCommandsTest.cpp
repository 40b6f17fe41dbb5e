// The drag preview and the hint as the driver shows them: a drag that holds its line, the
// "preview" and "hint" of the play state, and the request that ends a held line.

#include <gtest/gtest.h>

#include <string>

#include "tests/App/DriverFixture.h"

namespace vespertop {
namespace {

using PreviewCommands = DriverTest;

// Builds the request from JSON values so that cells can be fractional or come straight from a
// reply. With {2, 1}, {3, 1} and false it asks for a drag from [2,1] to [3,1] that stays held.
std::string Drag(const vt::Json& from, const vt::Json& to, bool release) {
  vt::Json req = {{"cmd", "drag"}, {"from", from}, {"to", to}, {"release", release}};
  return req.dump();
}

TEST_F(PreviewCommands, AHeldDragShowsThePreviewUntilTheNextRequestLetsItGo) {
  ASSERT_TRUE(Ask(R"({"cmd":"load","scene":"Infinite5"})")["ok"].get<bool>());
  ASSERT_TRUE(Ask(R"({"cmd":"wait_input","timeout":20})")["open"].get<bool>());
  vt::Json play = Ask(R"({"cmd":"state"})")["play"];
  EXPECT_TRUE(play["preview"].is_null());
  // A copy of the board before the drag, kept to tell a preview, which leaves it alone, from a
  // committed move, which changes it.
  const vt::Json grid = play["TileDATA"];

  const vt::Json held = Ask(Drag({2, 1}, {3, 1}, false));
  ASSERT_TRUE(held["ok"].get<bool>()) << held.dump();
  EXPECT_TRUE(held["picked"].get<bool>());
  EXPECT_FALSE(held["moved"].get<bool>()) << "nothing is committed while the line is held";
  play = Ask(R"({"cmd":"state"})")["play"];
  ASSERT_TRUE(play["preview"].is_object()) << play["preview"].dump();
  EXPECT_TRUE(play["preview"]["cells"].is_array());
  ASSERT_EQ(play["preview"]["power"].size(), 5u);
  EXPECT_EQ(play["TileDATA"], grid);
  // Held on: stepping changes nothing.
  Ask(R"({"cmd":"step","seconds":0.5})");
  // The state is asked for afresh and compared with the preview taken before the half second
  // passed.
  EXPECT_EQ(Ask(R"({"cmd":"state"})")["play"]["preview"], play["preview"]);

  // The next drag lets the held line go first: its move begins, so this drag finds the gate shut.
  const vt::Json next = Ask(Drag({2, 2}, {3, 2}, true));
  // The request is refused yet still has an effect: the earlier line is released and its move
  // committed before this drag is turned down.
  EXPECT_FALSE(next["ok"].get<bool>());
  EXPECT_NE(next["error"].get<std::string>().find("held line was let go"), std::string::npos)
      << next.dump();
  play = Ask(R"({"cmd":"state"})")["play"];
  EXPECT_TRUE(play["preview"].is_null());
  EXPECT_NE(play["TileDATA"], grid) << "the held move was committed";
  // The held drag went from x 2 to x 3 in row 1, so the value that was at [2][1] is now at [3][1].
  EXPECT_EQ(play["TileDATA"][3][1], grid[2][1]) << "row 1 turned right by one";
}

TEST_F(PreviewCommands, ALineHeldInPlaceIsLetGoByATapWithoutAMove) {
  ASSERT_TRUE(Ask(R"({"cmd":"load","scene":"Infinite5"})")["ok"].get<bool>());
  ASSERT_TRUE(Ask(R"({"cmd":"wait_input","timeout":20})")["open"].get<bool>());
  const vt::Json grid = Ask(R"({"cmd":"state"})")["play"]["TileDATA"];
  // A pull of 0.2 of a cell is too short to reach the next one, so the line is held but would drop
  // back where it began.
  ASSERT_TRUE(Ask(Drag({1, 1}, {1.2, 1}, false))["ok"].get<bool>());
  vt::Json preview = Ask(R"({"cmd":"state"})")["play"]["preview"];
  ASSERT_TRUE(preview.is_object());
  EXPECT_TRUE(preview["cells"].empty()) << "a line let go in its own cells clears nothing";
  // The cell lies off the board, so the tap cannot pick a tile there; what it does is let the held
  // line go.
  EXPECT_TRUE(Ask(R"({"cmd":"tap","cell":[-3,-3]})")["ok"].get<bool>());
  const vt::Json play = Ask(R"({"cmd":"state"})")["play"];
  EXPECT_TRUE(play["preview"].is_null());
  EXPECT_EQ(play["TileDATA"], grid);
  // Input is still open, so no turn was started by the release.
  EXPECT_TRUE(play["touch_Key"].get<bool>());
  // With input open and the cells valid, the refusal comes from release being the number 1 instead
  // of true or false.
  EXPECT_FALSE(Ask(R"({"cmd":"drag","from":[1,1],"to":[2,1],"release":1})")["ok"].get<bool>());
}

TEST_F(PreviewCommands, TheHintsDragPerformsItsMove) {
  ASSERT_TRUE(Ask(R"({"cmd":"load","scene":"Infinite5"})")["ok"].get<bool>());
  ASSERT_TRUE(Ask(R"({"cmd":"wait_input","timeout":20})")["open"].get<bool>());
  // The hint is null when input has just opened and appears only after some idle time; 8.2 seconds
  // is long enough for it.
  EXPECT_TRUE(Ask(R"({"cmd":"state"})")["play"]["hint"].is_null());
  Ask(R"({"cmd":"step","seconds":8.2})");
  const vt::Json hint = Ask(R"({"cmd":"state"})")["play"]["hint"];
  ASSERT_TRUE(hint.is_object()) << hint.dump();
  // The hint's from and to are sent back unchanged, which holds the hint to the same cell format
  // that drag reads.
  const vt::Json reply = Ask(Drag(hint["from"], hint["to"], true));
  ASSERT_TRUE(reply["ok"].get<bool>()) << reply.dump();
  EXPECT_TRUE(reply["moved"].get<bool>());
  // Making the move clears the hint, so the old suggestion does not outlast the board it was made
  // for.
  EXPECT_TRUE(Ask(R"({"cmd":"state"})")["play"]["hint"].is_null());
}

}  // namespace
}  // namespace vespertop
