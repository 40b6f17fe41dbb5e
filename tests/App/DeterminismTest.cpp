// The same seed and the same requests repeat a run exactly: the real game, run twice through the
// automation driver, gives the same state dumps and the same save file, byte for byte. In a play
// scene, whose board is drawn from the random generator, another seed gives another board.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/FieldCodec.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int status = -1;
  std::vector<std::string> replies;  // one line per request
  std::vector<std::string> states;   // the replies to "state", as written
  std::string saveFile;              // the save file's bytes at the end
};

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs the game in a fresh data folder on `scene` with `seed`, feeding it `requests`.
Outcome Play(const std::string& scene, unsigned seed, const std::vector<std::string>& requests,
             const std::string& name) {
  const fs::path dir = fs::temp_directory_path() /
                       ("vespertop-determinism-" + name + "-" + std::to_string(::getpid()));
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
  Outcome out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    std::string text;
    char buf[4096];
    while (size_t n = std::fread(buf, 1, sizeof buf, pipe)) text.append(buf, n);
    const int status = ::pclose(pipe);
    out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) out.replies.push_back(line);
  }
  for (size_t i = 0; i < requests.size() && i < out.replies.size(); ++i)
    if (requests[i] == R"({"cmd":"state"})") out.states.push_back(out.replies[i]);
  out.saveFile = ReadFile(dir / "data" / "VespertopSave.txt");
  fs::remove_all(dir);
  return out;
}

// The requests of one session: progress set by hand, time passing, scene reloads, moves on the
// board where there is one, and a save.
std::vector<std::string> Session(const std::string& scene) {
  std::vector<std::string> r = {
      R"({"cmd":"state"})",
      R"({"cmd":"set_save","fields":{"coin":1234567,"goLevel":4,"InfiniteMaxLevel":7}})",
      R"({"cmd":"step","seconds":1.5})",
      R"({"cmd":"state"})",
  };
  if (scene != "Menu") {
    for (const char* drag :
         {R"({"cmd":"drag","from":[0,0],"to":[2,0]})", R"({"cmd":"drag","from":[1,1],"to":[1,3]})",
          R"({"cmd":"drag","from":[4,2],"to":[0,2]})"}) {
      r.push_back(R"({"cmd":"wait_input","timeout":20})");
      r.push_back(drag);
      r.push_back(R"({"cmd":"step","seconds":2})");
      r.push_back(R"({"cmd":"state"})");
    }
  }
  r.push_back(R"({"cmd":"save"})");
  r.push_back(R"({"cmd":"load","scene":")" + scene + R"("})");
  r.push_back(R"({"cmd":"step","seconds":3})");
  r.push_back(R"({"cmd":"state"})");
  r.push_back(R"({"cmd":"save"})");
  return r;
}

class Determinism : public ::testing::TestWithParam<const char*> {};

TEST_P(Determinism, SameSeedAndRequestsRepeatTheRunByteForByte) {
  const std::string scene = GetParam();
  const std::vector<std::string> requests = Session(scene);
  const Outcome first = Play(scene, 11, requests, scene + "-a");
  const Outcome second = Play(scene, 11, requests, scene + "-b");
  ASSERT_EQ(first.status, 0);
  ASSERT_EQ(first.replies.size(), requests.size());
  ASSERT_FALSE(first.saveFile.empty());
  EXPECT_NE(first.saveFile.find("\"coin\": 1234567,"), std::string::npos);
  ASSERT_EQ(second.states.size(), first.states.size());
  for (size_t i = 0; i < first.states.size(); ++i)
    EXPECT_EQ(second.states[i], first.states[i]) << "state dump " << i << " differs";
  EXPECT_EQ(second.saveFile, first.saveFile);
  // The dumps are whole: they hold the clock, the record and, in a play scene, the board.
  const vt::Json last = vt::Json::parse(first.states.back());
  EXPECT_EQ(last["scene"], scene);
  EXPECT_GT(last["frame"].get<long>(), 0);
  if (scene != "Menu") {
    EXPECT_TRUE(last.contains("play")) << first.states.back().substr(0, 300);
  }
}

INSTANTIATE_TEST_SUITE_P(Scenes, Determinism, ::testing::Values("Menu", "Play", "Infinite5"));

// The board is dealt from the one random generator: another seed, another board.
TEST(DeterminismSeed, AnotherSeedDealsAnotherBoard) {
  for (const char* scene : {"Play", "Infinite5"}) {
    SCOPED_TRACE(scene);
    // Long enough for the opening to deal the board.
    const std::vector<std::string> requests = {R"({"cmd":"step","seconds":10})",
                                               R"({"cmd":"state"})"};
    const Outcome a = Play(scene, 11, requests, std::string(scene) + "-seed11");
    const Outcome b = Play(scene, 12, requests, std::string(scene) + "-seed12");
    ASSERT_EQ(a.states.size(), 1u);
    ASSERT_EQ(b.states.size(), 1u);
    const vt::Json boardA = vt::Json::parse(a.states[0])["play"]["TileDATA"];
    const vt::Json boardB = vt::Json::parse(b.states[0])["play"]["TileDATA"];
    ASSERT_TRUE(boardA.is_array() && boardA.size() == 5) << a.states[0].substr(0, 300);
    ASSERT_TRUE(boardB.is_array() && boardB.size() == 5);
    // A dealt board, not an empty one.
    EXPECT_NE(boardA,
              vt::Json::parse("[[0,0,0,0,0],[0,0,0,0,0],[0,0,0,0,0],[0,0,0,0,0],[0,0,0,0,0]]"));
    EXPECT_NE(boardA, boardB);
  }
}

}  // namespace
