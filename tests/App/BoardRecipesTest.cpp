// Moves at the wrong moment through the real executable, request by request as a player's
// tooling would send them: a drag while the first fill still resolves, a single-frame drag into
// a board with holes, and a second press while a row is held. The board takes no move until it
// is quiet, and afterwards it is whole and opens again.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/FieldCodec.h"

namespace {

namespace fs = std::filesystem;

// The replies of the game run on `scene` with `seed` for `requests`, one parsed line each.
std::vector<vt::Json> RunGame(const std::string& scene, unsigned seed,
                              const std::vector<std::string>& requests, const std::string& name) {
  const fs::path dir =
      fs::temp_directory_path() / ("vespertop-recipe-" + name + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path input = dir / "input.txt";
  {
    std::ofstream in(input);
    for (const std::string& r : requests) in << r << "\n";
  }
  const std::string command = std::string(VESPERTOP_BINARY) + " --automation --seed " +
                              std::to_string(seed) + " --scene " + scene + " --data-dir " +
                              (dir / "data").string() + " < " + input.string() + " 2>/dev/null";
  std::vector<vt::Json> replies;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    std::string text;
    char buf[4096];
    while (size_t n = std::fread(buf, 1, sizeof buf, pipe)) text.append(buf, n);
    ::pclose(pipe);
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) replies.push_back(vt::Json::parse(line));
  }
  fs::remove_all(dir);
  return replies;
}

struct Recipe {
  const char* name;
  const char* scene;
  unsigned seed;
  std::vector<std::string> early;  // requests while the board is not to take a move
  bool refused;                    // the early input is refused (else it is a move of its own)
};

void PrintTo(const Recipe& c, std::ostream* os) {
  *os << c.name;
}

class BoardRecipes : public ::testing::TestWithParam<Recipe> {};

TEST_P(BoardRecipes, TheBoardTakesNoMoveUntilQuietAndStaysWhole) {
  const Recipe& r = GetParam();
  std::vector<std::string> requests = r.early;
  requests.push_back(R"({"cmd":"state"})");
  requests.push_back(R"({"cmd":"wait_input","timeout":30})");
  requests.push_back(R"({"cmd":"state"})");
  requests.push_back(R"({"cmd":"drag","from":[0,2],"to":[2,2]})");
  requests.push_back(R"({"cmd":"wait_input","timeout":60})");
  requests.push_back(R"({"cmd":"state"})");
  const std::vector<vt::Json> replies = RunGame(r.scene, r.seed, requests, r.name);
  ASSERT_EQ(replies.size(), requests.size());
  const size_t n = r.early.size();
  if (r.refused) {
    const vt::Json& during = replies[n]["play"];
    EXPECT_EQ(during["playerPower"], vt::Json::parse("[0.0,0.0,0.0,0.0,0.0]")) << "no charge";
    EXPECT_FALSE(during["touch_Key"].get<bool>());
    EXPECT_TRUE(during["oneStartReadyKey"].get<bool>()) << "no touch reached the board";
    const vt::Json& last = replies[n - 1];
    if (r.early.back().find("drag") != std::string::npos) {
      EXPECT_FALSE(last["ok"].get<bool>());
      EXPECT_EQ(last["error"], "the input gate is closed");
    }
  }
  EXPECT_TRUE(replies[n + 1]["open"].get<bool>()) << "the board opens once it is quiet";
  const vt::Json& opened = replies[n + 2]["play"];
  EXPECT_TRUE(opened["touch_Key"].get<bool>());
  EXPECT_TRUE(opened["readyForMove"].get<bool>());
  EXPECT_EQ(opened["gridProblems"], "");
  EXPECT_TRUE(replies[n + 3]["moved"].get<bool>()) << "a move on the quiet board is taken";
  EXPECT_TRUE(replies[n + 4]["open"].get<bool>()) << "and the board comes back after its turn";
  EXPECT_EQ(replies[n + 5]["play"]["gridProblems"], "");
}

INSTANTIATE_TEST_SUITE_P(
    Pointer, BoardRecipes,
    ::testing::Values(
        // The first fill comes at 5.1 s, after the enemies are placed; a drag a moment later.
        Recipe{"DragDuringTheFirstFill",
               "Infinite5",
               3,
               {R"({"cmd":"step","seconds":5.25})", R"({"cmd":"drag","from":[0,1],"to":[1,1]})"},
               true},
        // A one-frame drag into a column that still has a hole.
        Recipe{"OneFrameDragIntoAHole",
               "Play",
               1,
               {R"({"cmd":"step","seconds":5.43})",
                R"({"cmd":"drag","from":[2,0],"to":[2,1],"frames":1})"},
               true},
        // Raw pointer events at the same moment: a press, a drag and a release.
        Recipe{"RawPressDuringTheFirstFill",
               "Infinite5",
               3,
               {R"({"cmd":"step","seconds":5.25})",
                R"({"cmd":"pointer","action":"down","x":100,"y":330})",
                R"({"cmd":"pointer","action":"move","x":300,"y":330})",
                R"({"cmd":"step","seconds":0.05})",
                R"({"cmd":"pointer","action":"up","x":300,"y":330})",
                R"({"cmd":"step","seconds":0.05})"},
               true},
        // A second press while a row is held, and a release far off the board.
        Recipe{"SecondPressWhileARowIsHeld",
               "Infinite3",
               1,
               {R"({"cmd":"wait_input"})", R"({"cmd":"pointer","action":"down","x":62,"y":606})",
                R"({"cmd":"pointer","action":"move","x":490,"y":362})",
                R"({"cmd":"step","seconds":0.05})",
                R"({"cmd":"pointer","action":"down","x":359,"y":886})",
                R"({"cmd":"pointer","action":"up","x":10,"y":10})",
                R"({"cmd":"step","seconds":0.05})"},
               false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
