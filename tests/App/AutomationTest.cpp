// The automation driver end to end: the real game on the null platform, one request line in,
// one reply line out.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <bit>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "Engine/Engine.h"
#include "Engine/NullPlatform.h"
#include "Platform/Posix/PosixStorage.h"
#include "app/AutomationDriver.h"
#include "app/Game.h"
#include "app/GameCommands.h"

namespace vespertop {
namespace {

namespace fs = std::filesystem;

// Each test in the fixture boots the game on the null platform with its own data folder, loads the
// Menu scene and registers the game commands, then talks to the driver in JSON text through
// HandleLine. The helpers parse each reply and check its "ok" flag, so a test body reads as a list
// of requests and expected fields. Requests within a test share one engine and one record, so
// their order matters: later checks build on the time, coins or log lines left by earlier ones.
// The last test instead starts the built program and feeds it requests on standard input.
fs::path FreshFolder(const std::string& name) {
  fs::path dir =
      fs::temp_directory_path() / ("vespertop-app-" + name + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// Reads in binary, so the byte-order mark and line ends come back as stored. A file that cannot be
// opened gives an empty string, which then fails the caller's search.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Holds one running game per test. Nothing is carried over through the disk, because every test
// gets a new, empty data folder and so starts from the new-player record.
class AutomationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterAllTypes();
    dataDir_ = FreshFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    Options options;
    options.dataDir = dataDir_.string();
    engine_ = std::make_unique<vt::Engine>(platform_, MakeEngineConfig(options, files_));
    // A fatal failure here skips the test body, but TearDown still runs; driver_ is null then, and
    // resetting it does nothing.
    ASSERT_TRUE(engine_->scenes().LoadSceneNow("Menu"));
    driver_ = std::make_unique<AutomationDriver>(*engine_, platform_);
    RegisterGameCommands(*driver_);
  }
  void TearDown() override {
    // The driver was built on a reference to the engine, so it goes first. The folder is removed
    // only once the engine configured to use it is gone.
    driver_.reset();
    engine_.reset();
    fs::remove_all(dataDir_);
  }

  // Sends one request and parses the reply. Text that is not JSON makes the parse throw, which
  // fails the test.
  vt::Json Ask(const std::string& line) {
    const std::string reply = driver_->HandleLine(line);
    EXPECT_EQ(reply.find('\n'), std::string::npos) << "a reply is one line";
    return vt::Json::parse(reply);
  }
  // A reply without "ok" counts as a failure, since the default is false. The check is an EXPECT
  // because a function that returns a value cannot use ASSERT; the caller gets the reply either
  // way.
  vt::Json AskOk(const std::string& line) {
    vt::Json r = Ask(line);
    EXPECT_EQ(r.value("ok", false), true) << line << " -> " << r.dump();
    return r;
  }
  // The default is true here, the reverse of AskOk, so a missing "ok" fails this check too.
  // `mentions` need only be part of the error text.
  void ExpectError(const std::string& line, const std::string& mentions) {
    vt::Json r = Ask(line);
    EXPECT_EQ(r.value("ok", true), false) << line;
    // Guards the string read below. ASSERT leaves only this helper, so a caller looping over cases
    // goes on to the next one.
    ASSERT_TRUE(r.contains("error") && r["error"].is_string()) << r.dump();
    EXPECT_NE(r["error"].get<std::string>().find(mentions), std::string::npos)
        << line << " -> " << r.dump();
  }

  fs::path dataDir_;
  // Declaration order matters: platform_ is constructed from files_, and the engine and driver use
  // both, so they come later and are destroyed earlier.
  vt::PosixStorage files_;
  vt::NullPlatform platform_{files_};
  std::unique_ptr<vt::Engine> engine_;
  std::unique_ptr<AutomationDriver> driver_;
};

TEST_F(AutomationTest, BadRequestsGetErrorRepliesAndTheDriverGoesOn) {
  const struct {
    const char* line;
    const char* mentions;
  } cases[] = {
      {"not json", "malformed"},
      {"[1,2]", "malformed"},
      {"{\"cmd\": 3}", "malformed"},
      {"{\"scene\": \"Menu\"}", "malformed"},
      {"{\"cmd\": \"fly\"}", "unknown command \"fly\""},
      {"{\"cmd\": \"load\"}", "\"scene\" must be a text"},
      {"{\"cmd\": \"load\", \"scene\": \"Nowhere\"}", "unknown scene \"Nowhere\""},
      {"{\"cmd\": \"load\", \"scene\": \"../Scenes/Menu\"}", "unknown scene"},
      {"{\"cmd\": \"step\"}", "\"seconds\" must be a number"},
      {"{\"cmd\": \"step\", \"seconds\": \"2\"}", "\"seconds\" must be a number"},
      {"{\"cmd\": \"step\", \"seconds\": -1}", "\"seconds\" must be from 0"},
      {"{\"cmd\": \"step\", \"seconds\": 1e9}", "\"seconds\" must be from 0"},
      {"{\"cmd\": \"set_save\"}", "\"fields\" must be an object"},
      {"", "blank"},
      {" \t ", "blank"},
      {"[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[", "nested deeper"},
      {"{\"cmd\": \"set_save\", \"fields\": {\"coin\": [[[[[1]]]]]}}", "got an array of 1 element"},
      {"{\"cmd\": \"set_save\", \"fields\": {\"coin\": \"a very long text that goes on and on\"}}",
       "got \"a very long text that goes on and on\""},
      {"{\"cmd\": \"set_save\", \"fields\": {\"goLevel\": 10}}", "goLevel 10 is outside 0..9"},
      {"{\"cmd\": \"set_save\", \"fields\": {\"goChapter\": 9}}", "name no chapter"},
      {"{\"cmd\": \"set_save\", \"fields\": {\"blood\": 0}}", "blood 0 is below 1"},
      {"{\"cmd\": \"set_save\", \"fields\": {\"InfiniteMaxLevel\": -5}}",
       "InfiniteMaxLevel -5 is below 0"},
  };
  for (const auto& c : cases) ExpectError(c.line, c.mentions);
  // Shows that the driver still answers after all the refusals, and that none of the refused loads
  // moved the game off the menu.
  EXPECT_EQ(AskOk("{\"cmd\":\"state\"}")["scene"], "Menu");
}

TEST_F(AutomationTest, StepRunsVirtualTimeAndStateReportsIt) {
  vt::Json r = AskOk("{\"cmd\":\"step\",\"seconds\":2.5}");
  EXPECT_DOUBLE_EQ(r["time"].get<double>(), 2.5);
  // 2.5 seconds at 60 frames a second is 150 frames. Time adds up across requests, so the next
  // half second ends at 3.0.
  EXPECT_EQ(r["frames"], 150);
  r = AskOk("{\"cmd\":\"step\",\"seconds\":0.5}");
  EXPECT_DOUBLE_EQ(r["time"].get<double>(), 3.0);

  const vt::Json s = AskOk("{\"cmd\":\"state\"}");
  EXPECT_EQ(s["scene"], "Menu");
  EXPECT_DOUBLE_EQ(s["time"].get<double>(), 3.0);
  const vt::Json& save = s["save"];
  ASSERT_TRUE(save.is_object());
  EXPECT_EQ(save["blood"], 3);
  EXPECT_EQ(save["Music_Key"], true);
  ASSERT_TRUE(save["Ren"].is_array());
  // Must stop the test on a wrong size: the const array is indexed with 4 below, and nlohmann's
  // const operator[] does not check its range.
  ASSERT_EQ(save["Ren"].size(), 5u);
  EXPECT_EQ(save["Ren"][4]["basePower"], 1);
  EXPECT_EQ(save["Ren"][4]["useKey"], false);
}

TEST_F(AutomationTest, LoadSwitchesScenesAndKeepsTheRecord) {
  // set_save changes the record in memory only. No save request follows, so the file still has the
  // new player's 0 coins when the load reads it again.
  AskOk("{\"cmd\":\"set_save\",\"fields\":{\"coin\":77}}");
  EXPECT_EQ(AskOk("{\"cmd\":\"load\",\"scene\":\"Menu\"}")["scene"], "Menu");
  // A new SystemSaveMain reloads the record from the file: the unsaved change is gone.
  EXPECT_EQ(AskOk("{\"cmd\":\"state\"}")["save"]["coin"], 0);
}

TEST_F(AutomationTest, StaticsReproduceTheBuiltInTables) {
  const vt::Json r = AskOk("{\"cmd\":\"statics\"}");
  const vt::Json& volumes = r["Volume"];
  ASSERT_EQ(volumes.size(), 2u);
  EXPECT_EQ(volumes[0]["volumeName"], "第一卷、村庄危机");
  EXPECT_EQ(volumes[1]["volumeName"], "敬请期待");
  EXPECT_TRUE(volumes[1]["chapter"].is_null());
  ASSERT_EQ(volumes[0]["chapter"].size(), 9u);
  const vt::Json& last = volumes[0]["chapter"][8]["section"][0]["enemy"][6];
  // Compares the whole object, so a field that is missing, added or renamed fails as surely as a
  // wrong value.
  EXPECT_EQ(
      last,
      vt::Json::parse(
          R"({"id":2,"blood":1,"power":1,"shell":0,"poisonTime":3,"round":6,"startRound":1})"));
  EXPECT_EQ(volumes[0]["chapter"][8]["chapterName"], "第九章、毒攻小队");

  const vt::Json& prices = r["RenData"];
  ASSERT_EQ(prices.size(), 5u);
  // Expected floats are given as bit patterns, so there is no tolerance: a difference in the last
  // bit fails. `hero` is the index into RenData.
  const struct {
    int hero;
    const char* field;
    uint32_t bits;
  } floats[] = {{0, "power_UpPriceOffset", 0x3FCADDC8}, {0, "skill_UpPriceOffset", 0x403B231B},
                {1, "power_UpPriceOffset", 0x3FBD47EE}, {1, "skill_UpPriceOffset", 0x3F8A6ABF},
                {2, "skill_UpPriceOffset", 0x3FE9083F}, {4, "power_UpPriceOffset", 0x400F1BBD}};
  for (const auto& f : floats) {
    // JSON numbers are read as double. Every float fits a double exactly, so narrowing returns the
    // original bits if the reply printed enough digits.
    const float v = static_cast<float>(prices[f.hero][f.field].get<double>());
    EXPECT_EQ(std::bit_cast<uint32_t>(v), f.bits) << f.hero << " " << f.field;
  }
  EXPECT_EQ(r["mySave"], AskOk("{\"cmd\":\"state\"}")["save"]);
}

TEST_F(AutomationTest, SetSaveChangesNamedFieldsOrNothing) {
  vt::Json r = AskOk("{\"cmd\":\"set_save\",\"fields\":{\"coin\":1230,\"goLevel\":4}}");
  EXPECT_EQ(r["save"]["coin"], 1230);
  EXPECT_EQ(AskOk("{\"cmd\":\"state\"}")["save"]["goLevel"], 4);

  // Several cases pair a valid "coin":5 with a bad field. If fields were applied one at a time,
  // the coins would be 5 afterwards instead of 1230. The negative case matters because coins are
  // unsigned 64-bit: -5 would wrap to 18446744073709551611.
  const char* bad[] = {
      R"({"cmd":"set_save","fields":{"coin":5,"gold":1}})",                 // wrong name
      R"({"cmd":"set_save","fields":{"coin":5,"goLevel":"four"}})",         // wrong type
      R"({"cmd":"set_save","fields":{"coin":-5}})",                         // negative coins
      R"({"cmd":"set_save","fields":{"coin":5,"blood":4294967296}})",       // beyond int32
      R"({"cmd":"set_save","fields":{"coin":5,"Ren":[{"useKey":true}]}})",  // not five heroes
      R"({"cmd":"set_save","fields":{"Ren":[{"useKey":true,"basePower":2,"baseSkill":1,"power":9},
          {"useKey":true,"basePower":1,"baseSkill":1},{"useKey":true,"basePower":1,"baseSkill":1},
          {"useKey":true,"basePower":1,"baseSkill":1},{"useKey":true,"basePower":1,"baseSkill":1}]}})",
  };
  for (const char* line : bad) {
    vt::Json e = Ask(line);
    EXPECT_EQ(e["ok"], false) << line;
  }
  const vt::Json save = AskOk("{\"cmd\":\"state\"}")["save"];
  EXPECT_EQ(save["coin"], 1230) << "a refused change leaves every field as it was";
  EXPECT_EQ(save["Ren"].size(), 5u);
  // The last bad request sets useKey for hero 0 and is refused for its extra "power" key, so false
  // here shows that no part of the array was taken.
  EXPECT_EQ(save["Ren"][0]["useKey"], false);

  // "Ren" is replaced as a whole, so all five heroes are listed even though only the first two
  // differ from the defaults. Fields not named, such as the coins, keep their values.
  r = AskOk(R"({"cmd":"set_save","fields":{"Ren":[{"useKey":true,"basePower":2,"baseSkill":3},
      {"useKey":true,"basePower":1,"baseSkill":1},{"useKey":false,"basePower":1,"baseSkill":1},
      {"useKey":false,"basePower":1,"baseSkill":1},{"useKey":false,"basePower":1,"baseSkill":1}]}})");
  EXPECT_EQ(r["save"]["Ren"][0]["baseSkill"], 3);
  EXPECT_EQ(r["save"]["Ren"][1]["useKey"], true);
  EXPECT_EQ(r["save"]["coin"], 1230);
}

TEST_F(AutomationTest, SaveWritesTheRecordAndReportsAFailedWrite) {
  // The largest 64-bit unsigned value, 2^64 - 1. Passing through a double anywhere on the way
  // would round it to 2^64, so it proves the number stays an integer in the request, the file and
  // the reply.
  AskOk(R"({"cmd":"set_save","fields":{"coin":18446744073709551615}})");
  AskOk(R"({"cmd":"save"})");
  EXPECT_NE(ReadFile(dataDir_ / "VespertopSave.txt").find("\"coin\": 18446744073709551615,"),
            std::string::npos);
  // Loading the scene rereads the record, so the next check sees what the file holds and not what
  // was left in memory.
  AskOk(R"({"cmd":"load","scene":"Menu"})");
  EXPECT_EQ(AskOk(R"({"cmd":"state"})")["save"]["coin"].get<uint64_t>(), 18446744073709551615ull);

  // A folder where the save file should be: the write cannot succeed, the reply says so.
  fs::path file = dataDir_ / "VespertopSave.txt";
  fs::remove(file);
  // The child folder keeps the obstacle from being empty, so a plain remove cannot clear it away.
  // The last check confirms that the failed save left it alone.
  fs::create_directories(file / "blocker");
  ExpectError(R"({"cmd":"save"})", "the save failed");
  EXPECT_TRUE(fs::is_directory(file / "blocker"));
}

TEST_F(AutomationTest, LogReturnsOnlyNewLines) {
  // Takes the lines logged during start-up, so that the next reply holds just the two written
  // here.
  AskOk(R"({"cmd":"log"})");
  engine_->log().Info("first");
  engine_->log().Error("second");
  vt::Json reply = AskOk(R"({"cmd":"log"})");
  EXPECT_EQ(reply["lines"], vt::Json::parse(R"(["first","second"])"));
  EXPECT_EQ(reply["dropped"], 0);
  reply = AskOk(R"({"cmd":"log"})");
  EXPECT_EQ(reply["lines"], vt::Json::array());
  EXPECT_EQ(reply["dropped"], 0);

  // More lines between two requests than the log keeps: the newest come, the rest are counted.
  const size_t kept = engine_->log().capacity();
  // With 10 lines more than fit, "soak 0" to "soak 9" are pushed out and "soak 10" is the oldest
  // left. Older lines are pushed out as well, but they were already handed over and do not count
  // as dropped.
  for (size_t i = 0; i < kept + 10; ++i) engine_->log().Info("soak " + std::to_string(i));
  reply = AskOk(R"({"cmd":"log"})");
  EXPECT_EQ(reply["dropped"], 10);
  ASSERT_EQ(reply["lines"].size(), kept);
  EXPECT_EQ(reply["lines"][0], "soak 10");
  EXPECT_EQ(reply["lines"].back(), "soak " + std::to_string(kept + 9));
}

// The real executable: every line gets exactly one reply, and quit or the end of input ends it
// with status 0.
TEST(AutomationProcessTest, AnswersEveryLineAndExitsCleanly) {
  const fs::path dir = FreshFolder("process");
  const fs::path input = dir / "input.txt";
  {
    // The inner block closes the stream, which flushes the requests to disk before the game is
    // started on them.
    std::ofstream in(input);
    in << "{\"cmd\":\"state\"}\n"
       << "garbage\n"
       << "{\"cmd\":\"step\",\"seconds\":1}\n"
       << "{\"cmd\":\"nope\"}\n"
       << "{\"cmd\":\"quit\"}\n"
       << "{\"cmd\":\"state\"}\n";  // after quit: never read
  }
  const std::string command = std::string(VESPERTOP_BINARY) + " --automation --seed 7 --data-dir " +
                              (dir / "data").string() + " < " + input.string();
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  char buf[4096];
  while (size_t n = std::fread(buf, 1, sizeof buf, pipe)) out.append(buf, n);
  // pclose waits for the program and returns a wait status. The exit code in it means something
  // only after a normal exit, hence the WIFEXITED check first.
  const int status = ::pclose(pipe);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);

  std::istringstream lines(out);
  std::vector<vt::Json> replies;
  // Every line of standard output must parse, so any stray print from the game would throw here
  // and fail the test.
  for (std::string line; std::getline(lines, line);) replies.push_back(vt::Json::parse(line));
  // Six lines went in and five replies come out: quit is answered, the request after it is not.
  ASSERT_EQ(replies.size(), 5u) << out;
  EXPECT_EQ(replies[0]["ok"], true);
  EXPECT_EQ(replies[1]["ok"], false);
  EXPECT_EQ(replies[2]["time"], 1.0);
  EXPECT_EQ(replies[3]["ok"], false);
  EXPECT_EQ(replies[4]["ok"], true);

  // The first start wrote the new-player file.
  const std::string saved = ReadFile(dir / "data" / "VespertopSave.txt");
  // rfind with position 0 tries only the start of the text, so this asks whether the file begins
  // with the UTF-8 byte-order mark followed by an opening brace and a newline.
  EXPECT_EQ(saved.rfind("\xEF\xBB\xBF{\n", 0), 0u);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace vespertop
