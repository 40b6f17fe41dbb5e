// Replays: a play recorded through the real input path and played back ends in the same state
// and the same save file; a bad replay file is one clear error; the endless record's replay is
// kept when a run raises the record, and only then.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/ClassState.h"
#include "Engine/Engine.h"
#include "Engine/NullPlatform.h"
#include "Engine/ReplayPlatform.h"
#include "Platform/Posix/PosixStorage.h"
#include "Script/Data/SystemSaveMain.h"
#include "Script/Hud/MainUI.h"
#include "Script/Play/MainPlay.h"
#include "app/AllCommands.h"
#include "app/AutomationDriver.h"
#include "app/Game.h"
#include "app/ReplayCommands.h"
#include "app/ReplayFile.h"
#include "app/ReplaySession.h"
#include "app/StateSections.h"
#include "tests/Script/MoveBot.h"

namespace vespertop {
namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

fs::path TempFolder(const std::string& name) {
  const fs::path dir =
      fs::temp_directory_path() / ("vespertop-replay-" + name + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// The game as the executable runs it headless: the null platform behind the replay platform,
// every automation command, its files in `data`, starting in the menu.
struct Game {
  explicit Game(const fs::path& data) {
    RegisterAllTypes();
    vt::ClassState::ResetAll();
    Options options;
    options.dataDir = data.string();
    engine = std::make_unique<vt::Engine>(replays, MakeEngineConfig(options, files));
    session = std::make_unique<ReplaySession>(*engine, replays);
    EXPECT_TRUE(engine->scenes().LoadSceneNow("Menu"));
    driver = std::make_unique<AutomationDriver>(*engine, platform);
    RegisterAllCommands(*driver);
    RegisterReplayCommands(*driver, *session);
  }
  ~Game() {
    ClearStateSections(*driver);
    driver.reset();
    session.reset();
    engine.reset();
    vt::ClassState::ResetAll();
  }
  vt::Json Ask(const char* line) { return vt::Json::parse(driver->HandleLine(line)); }
  vt::Json Ask(const vt::Json& request) { return Ask(request.dump().c_str()); }

  // Plays a replay to its end, as --replay FILE --automation does.
  void PlayToEnd(const ReplayFile& r) {
    platform.SetScreenSize(r.screenWidth, r.screenHeight);
    session->Play(r);
    while (!session->playbackOver()) platform.StepFrames(*engine, 1);
    replays.EndPlayback();
  }

  bool RunOver() const {
    MainPlay* play = MainPlay::Self();
    return play && play->mainUI && play->mainUI->win_ENDOBJ &&
           play->mainUI->win_ENDOBJ->activeSelf();
  }

  // The move bot plays through the driver's drags (the real input path) until the run ends or
  // `maxMoves` moves are made; the moves made.
  int PlayBot(int maxMoves) {
    int moves = 0;
    while (moves < maxMoves && !RunOver()) {
      const vt::Json waited = Ask(R"({"cmd":"wait_input","timeout":60})");
      if (!waited.value("ok", false) || !waited.value("open", false)) {
        if (RunOver()) break;
        ADD_FAILURE() << "the board did not open: " << waited.dump().substr(0, 300);
        break;
      }
      MainPlay* play = MainPlay::Self();
      const movebot::Move m = movebot::Pick(play->TileDATA, play->UseKey, moves);
      vt::Json drag = {{"cmd", "drag"},
                       {"from", vt::Json::array({m.fromX, m.fromY})},
                       {"to", vt::Json::array({m.toX, m.toY})}};
      EXPECT_TRUE(Ask(drag).value("ok", false));
      ++moves;
    }
    return moves;
  }

  vt::PosixStorage files;
  vt::NullPlatform platform{files};
  vt::ReplayPlatform replays{platform};
  std::unique_ptr<vt::Engine> engine;
  std::unique_ptr<ReplaySession> session;
  std::unique_ptr<AutomationDriver> driver;
};

// A state reply without what only counts since the previous request.
vt::Json Comparable(vt::Json state) {
  state.erase("sounds");
  return state;
}

// Runs the executable with `args` and `input` on standard input.
struct ProcessRun {
  int status = -1;
  std::string out, err;
};
ProcessRun Execute(const std::string& args, const std::string& input, const fs::path& dir) {
  const fs::path in = dir / "input.txt", err = dir / "stderr.txt";
  std::ofstream(in) << input;
  const std::string command =
      std::string(VESPERTOP_BINARY) + " " + args + " < " + in.string() + " 2> " + err.string();
  ProcessRun r;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buf[4096];
    while (size_t n = std::fread(buf, 1, sizeof buf, pipe)) r.out.append(buf, n);
    const int status = ::pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  r.err = ReadBytes(err);
  return r;
}

TEST(Replay, LongEndlessRunPlayedBackEndsInTheSameStateAndSave) {
  const fs::path dir = TempFolder("long");
  const fs::path replayPath = dir / "run.replay.json";
  vt::Json recordedState;
  std::string recordedSave;
  double seconds = 0;
  size_t bytes = 0;
  int moves = 0;
  uint64_t draws = 0;
  {
    Game game(dir / "data");
    // Sturdier than a new player, so the run lasts: the record is saved, then the scene loads it.
    ASSERT_TRUE(game.Ask(R"({"cmd":"set_save","fields":{"blood":120,"coin":55}})")["ok"]);
    ASSERT_TRUE(game.Ask(R"({"cmd":"save"})")["ok"]);
    // Another play first, so the run starts with a generator, a clock and a pointer far from
    // where they start.
    ASSERT_TRUE(game.Ask(R"({"cmd":"load","scene":"Infinite3"})")["ok"]);
    game.PlayBot(2);
    ASSERT_TRUE(game.Ask(R"({"cmd":"load","scene":"Infinite5"})")["ok"]);
    ASSERT_GT(game.session->Current().random.draws, 0u);
    moves = game.PlayBot(400);
    ASSERT_TRUE(game.Ask(R"({"cmd":"step","seconds":4})")["ok"]);
    const vt::Json wrote = game.Ask({{"cmd", "replay"}, {"path", replayPath.string()}});
    ASSERT_TRUE(wrote.value("ok", false)) << wrote.dump();
    bytes = wrote["bytes"].get<size_t>();
    recordedState = Comparable(game.Ask(R"({"cmd":"state"})"));
    seconds = game.engine->time().timeExact();
    draws = game.engine->random().state().draws;
    recordedSave = ReadBytes(dir / "data" / "VespertopSave.txt");
  }
  ASSERT_GE(moves, 40) << "the run was too short to show much";
  ASSERT_TRUE(recordedState.contains("play"));
  // The run was played for real: stages were cleared and coins earned.
  EXPECT_GT(recordedState["play"]["Level"].get<int>(), 1);
  std::printf(
      "[ replay ] %d moves, %.0f s of play, level %d, %llu draws: %zu bytes, %.0f bytes a "
      "minute\n",
      moves, seconds, recordedState["play"]["Level"].get<int>(),
      static_cast<unsigned long long>(draws), bytes, static_cast<double>(bytes) / (seconds / 60));

  // Played back in a fresh game: the same state, and the save it wrote (in memory) is the one
  // the recorded play wrote, byte for byte.
  {
    const fs::path other = dir / "other-data";
    Game game(other);
    const std::string ownSave = ReadBytes(other / "VespertopSave.txt");  // the menu's
    ASSERT_FALSE(ownSave.empty());
    const ReplayFile replay = ReadReplay(game.files, replayPath);
    game.PlayToEnd(replay);
    const vt::Json played = Comparable(game.Ask(R"({"cmd":"state"})"));
    EXPECT_EQ(played["play"], recordedState["play"]);
    EXPECT_EQ(played["tiles"], recordedState["tiles"]);
    EXPECT_EQ(played["save"], recordedState["save"]);
    EXPECT_EQ(played, recordedState);
    std::string playedSave;
    for (const auto& [path, text] : game.replays.memoryFiles()->Files())
      if (path.ends_with("/VespertopSave.txt")) playedSave = text;
    EXPECT_EQ(playedSave, recordedSave);
    // Nothing reached the real files of the game that played it back.
    EXPECT_EQ(ReadBytes(other / "VespertopSave.txt"), ownSave);
    EXPECT_FALSE(fs::exists(other / "VespertopSave.txt.bak"));
  }

  // The executable's --replay --automation gives the same state, and leaves the data folder
  // it was given alone.
  const ProcessRun run = Execute(
      "--automation --replay " + replayPath.string() + " --data-dir " + (dir / "cli-data").string(),
      "{\"cmd\":\"state\"}\n{\"cmd\":\"save\"}\n", dir);
  EXPECT_EQ(run.status, 0) << run.err;
  std::istringstream lines(run.out);
  std::string first;
  std::getline(lines, first);
  ASSERT_FALSE(first.empty()) << run.err;
  EXPECT_EQ(Comparable(vt::Json::parse(first)), recordedState);
  EXPECT_FALSE(fs::exists(dir / "cli-data" / "VespertopSave.txt"));
  fs::remove_all(dir);
}

// A short real recording, as text, to spoil in the bad-file cases.
std::string ShortReplayText(const fs::path& dir) {
  Game game(dir / "data");
  EXPECT_TRUE(game.Ask(R"({"cmd":"load","scene":"Play"})")["ok"]);
  EXPECT_TRUE(game.Ask(R"({"cmd":"wait_input","timeout":20})")["ok"]);
  EXPECT_TRUE(game.Ask(R"({"cmd":"drag","from":[0,0],"to":[2,0]})")["ok"]);
  EXPECT_TRUE(game.Ask(R"({"cmd":"step","seconds":1})")["ok"]);
  return game.session->Current().ToText();
}

TEST(Replay, ABadFileIsOneClearError) {
  const fs::path dir = TempFolder("bad");
  const std::string good = ShortReplayText(dir);
  ASSERT_NO_THROW(ReplayFile::FromText(good));
  const vt::Json base = vt::Json::parse(good);

  struct Case {
    const char* name;
    std::function<std::string()> text;
    const char* says;  // a part of the error
  };
  auto edited = [&](std::function<void(vt::Json&)> edit) {
    return [edit, base] {
      vt::Json j = base;
      edit(j);
      return j.dump();
    };
  };
  const std::vector<Case> cases = {
      {"truncated", [&] { return good.substr(0, good.size() / 2); }, "not a JSON text"},
      {"empty", [] { return std::string(); }, "not a JSON text"},
      {"not an object", [] { return std::string("[1,2]"); }, "expected an object"},
      {"another format", edited([](vt::Json& j) { j["format"] = "save"; }), "not a replay"},
      {"wrong version", edited([](vt::Json& j) { j["version"] = 2; }), "version 2"},
      {"version as text", edited([](vt::Json& j) { j["version"] = "1"; }), "version \"1\""},
      {"unknown field", edited([](vt::Json& j) { j["extra"] = 1; }), "unknown field \"extra\""},
      {"missing track", edited([](vt::Json& j) { j.erase("track"); }), "missing field \"track\""},
      {"not a play scene", edited([](vt::Json& j) { j["scene"] = "Menu"; }), "scene: expected"},
      {"scene as number", edited([](vt::Json& j) { j["scene"] = 5; }), "scene: expected a text"},
      {"frames as text", edited([](vt::Json& j) { j["track"]["frames"] = "many"; }),
       "track: frames"},
      {"huge frame count",
       edited([](vt::Json& j) { j["track"]["frames"] = 18446744073709551615ull; }),
       "track: frames"},
      {"huge step", edited([](vt::Json& j) { j["track"]["steps"][0] = 1e300; }), "track: steps[0]"},
      {"negative step", edited([](vt::Json& j) { j["track"]["steps"] = vt::Json::array({-5}); }),
       "track: steps[0]"},
      {"steps not adding up", edited([](vt::Json& j) { j["track"]["steps"].push_back(1000); }),
       "track: steps"},
      {"huge draws", edited([](vt::Json& j) { j["random"]["draws"] = 1e30; }), "random draws"},
      {"seed out of range", edited([](vt::Json& j) { j["random"]["seed"] = 4294967296ull; }),
       "random seed"},
      {"clock not finite", edited([](vt::Json& j) { j["clock"]["time"] = -1; }), "clock time"},
      {"pointer kind", edited([](vt::Json& j) { j["track"]["pointer"][0][1] = "press"; }),
       "track: pointer[0] kind"},
      {"pointer off the track", edited([](vt::Json& j) { j["track"]["pointer"][0][0] = 1u << 30; }),
       "track: pointer[0] frame"},
      {"huge coordinate", edited([](vt::Json& j) { j["track"]["pointer"][0][2] = 1e40; }),
       "track: pointer[0] x"},
      {"record of the wrong type", edited([](vt::Json& j) { j["save"]["coin"] = "lots"; }),
       "save: coin"},
      {"record a scene cannot start from", edited([](vt::Json& j) { j["save"].erase("Ren"); }),
       "save: "},
      {"settings not an object", edited([](vt::Json& j) { j["settings"] = 3; }), "settings"},
      {"a setting of the wrong type", edited([](vt::Json& j) { j["settings"]["fastBattle"] = 1; }),
       "settings fastBattle"},
      {"a setting it does not know", edited([](vt::Json& j) { j["settings"]["speed"] = 2; }),
       "settings: unknown field \"speed\""},
      {"screen too small", edited([](vt::Json& j) {
         j["screen"] = {1, 1};
       }),
       "screen"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      ReplayFile::FromText(c.text());
      ADD_FAILURE() << "read a bad replay";
    } catch (const ReplayError& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
      EXPECT_LT(std::string(e.what()).size(), 300u) << "one short message";
    }
  }

  // Through the executable: one line on standard error, status 2, no reply, no file made.
  const fs::path bad = dir / "bad.replay.json";
  std::ofstream(bad) << good.substr(0, good.size() - 40);
  // (The window, too: the file is read before a window is opened.)
  const std::string picture = "--screenshot " + (dir / "x.png").string();
  for (const std::string& mode : {std::string("--automation"), picture, std::string()}) {
    SCOPED_TRACE(mode);
    const std::string args =
        mode + " --replay " + bad.string() + " --data-dir " + (dir / "cli-data").string();
    const ProcessRun run = Execute(args, "{\"cmd\":\"state\"}\n", dir);
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.out.empty()) << run.out;
    EXPECT_NE(run.err.find("the replay cannot be played: " + bad.string()), std::string::npos)
        << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_FALSE(fs::exists(dir / "cli-data"));
    EXPECT_FALSE(fs::exists(dir / "x.png"));
  }
  fs::remove_all(dir);
}

TEST(Replay, TheReplayCommandNeedsAPlayScene) {
  const fs::path dir = TempFolder("command");
  Game game(dir / "data");
  const vt::Json inMenu = game.Ask({{"cmd", "replay"}, {"path", (dir / "r.json").string()}});
  EXPECT_FALSE(inMenu["ok"]);
  EXPECT_NE(inMenu["error"].get<std::string>().find("no play scene"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir / "r.json"));
  // Back in the menu after a play, there is no play scene to write either.
  ASSERT_TRUE(game.Ask(R"({"cmd":"load","scene":"Infinite3"})")["ok"]);
  ASSERT_TRUE(game.Ask(R"({"cmd":"step","seconds":1})")["ok"]);
  EXPECT_TRUE(game.Ask({{"cmd", "replay"}, {"path", (dir / "r.json").string()}})["ok"]);
  ASSERT_TRUE(game.Ask(R"({"cmd":"load","scene":"Menu"})")["ok"]);
  EXPECT_FALSE(game.Ask({{"cmd", "replay"}, {"path", (dir / "r2.json").string()}})["ok"]);
  const vt::Json noPath = game.Ask(R"({"cmd":"replay"})");
  EXPECT_FALSE(noPath["ok"]);
  fs::remove_all(dir);
}

// The endless record: kept when the run raises it, not when it does not.
TEST(Replay, TheRecordsReplayIsKeptWhenARunSetsANewRecord) {
  struct Case {
    const char* name;
    int recordBefore;
    bool kept;
  };
  for (const Case c : {Case{"new record", 0, true}, Case{"record not reached", 1000, false}}) {
    SCOPED_TRACE(c.name);
    const fs::path dir = TempFolder(std::string("record-") + (c.kept ? "a" : "b"));
    {
      Game game(dir / "data");
      ASSERT_TRUE(
          game.Ask(vt::Json{{"cmd", "set_save"},
                            {"fields", {{"blood", 1}, {"InfiniteMaxLevel", c.recordBefore}}}})
              .value("ok", false));
      ASSERT_TRUE(game.Ask(R"({"cmd":"save"})")["ok"]);
      ASSERT_TRUE(game.Ask(R"({"cmd":"load","scene":"Infinite5"})")["ok"]);
      game.PlayBot(200);
      ASSERT_TRUE(game.RunOver()) << "the run did not end";
      ASSERT_TRUE(game.Ask(R"({"cmd":"step","seconds":2})")["ok"]);
      ASSERT_TRUE(game.Ask(R"({"cmd":"load","scene":"Menu"})")["ok"]);
      const fs::path record = game.session->RecordPath();
      EXPECT_EQ(fs::exists(record), c.kept);
      if (c.kept) {
        const ReplayFile r = ReadReplay(game.files, record);
        EXPECT_EQ(r.scene, "Infinite5");
        EXPECT_EQ(r.save["InfiniteMaxLevel"], 0);
        EXPECT_GT(r.track.frames, 60u);
        // Played back, it ends with the record it set.
        const int record = SystemSaveMain::mySave->InfiniteMaxLevel;
        EXPECT_GT(record, 0);
        game.PlayToEnd(r);
        EXPECT_EQ(SystemSaveMain::mySave->InfiniteMaxLevel, record);
        EXPECT_TRUE(game.RunOver());
        game.replays.UseMemoryFiles(false);  // back on the player's own files
      }
      // The endless page offers to watch it only when it is kept. Watching plays it in the
      // game and comes back to the menu, with the player's own save untouched.
      ASSERT_TRUE(game.Ask(R"({"cmd":"load","scene":"Menu"})")["ok"]);
      ASSERT_TRUE(game.Ask(R"({"cmd":"step","seconds":0.5})")["ok"]);
      const std::string ownSave = ReadBytes(dir / "data" / "VespertopSave.txt");
      bool offered = false;
      const vt::Json shown = game.Ask(R"({"cmd":"ui"})");
      for (const vt::Json& e : shown["elements"])
        offered = offered || e.value("path", "") == "Canvas/Pages/Infinite/WatchRecord";
      EXPECT_EQ(offered, c.kept);
      if (c.kept) {
        const double before = game.engine->time().timeExact();
        const vt::Json clicked =
            game.Ask(R"({"cmd":"click","path":"Canvas/Pages/Infinite/WatchRecord"})");
        ASSERT_TRUE(clicked.value("clicked", false)) << clicked.dump();
        ASSERT_TRUE(game.Ask(R"({"cmd":"step","seconds":1})")["ok"]);
        EXPECT_EQ(game.Ask(R"({"cmd":"state"})")["scene"], "Infinite5");
        EXPECT_TRUE(game.session->watching());
        for (int i = 0; i < 600 && game.session->watching(); ++i)
          game.platform.StepFrames(*game.engine, 60);
        ASSERT_FALSE(game.session->watching());
        ASSERT_TRUE(game.Ask(R"({"cmd":"step","seconds":1})")["ok"]);
        EXPECT_EQ(game.Ask(R"({"cmd":"state"})")["scene"], "Menu");
        EXPECT_EQ(ReadBytes(dir / "data" / "VespertopSave.txt"), ownSave);
        // The game's clock picks up where it was, not where the replay's left off.
        EXPECT_GT(game.engine->time().timeExact(), before);
        EXPECT_LT(game.engine->time().timeExact(), before + 10);
      }
    }
    fs::remove_all(dir);
  }
}

}  // namespace
}  // namespace vespertop
