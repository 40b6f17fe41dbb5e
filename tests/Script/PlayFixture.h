#pragma once
// Whole-play test fixture: a real play scene ("Play", "Infinite3", "Infinite5") on the null
// platform, with a fresh temporary data folder, the virtual clock stepped frame by frame, and
// the pointer driven through the real input path (screen point -> main camera ray -> colliders
// -> MainTouch).
//
//   OpenPlay("Infinite5");            // builds the scene and runs its first frame
//   ASSERT_TRUE(WaitQuiet());          // the first fill has settled
//   SetBoard({{...row 4...}, ..., {...row 0...}});
//   OpenGate();                        // what the enemy spawner or the enemy phase would do
//   Drag({1, 2}, {3, 2});
//   ASSERT_TRUE(WaitQuiet());
//   EXPECT_EQ(GridInvariant(), "");
//
// Options: BoardOnly() before OpenPlay hides the scenery, the spawner and the HUD, so that a
// board test sees the board and nothing else open the input gate or change the stage.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/Camera.h"
#include "Engine/ClassState.h"
#include "Engine/Engine.h"
#include "Engine/Input.h"
#include "Engine/NullPlatform.h"
#include "Engine/Resources.h"
#include "Engine/TypeRegistry.h"
#include "Platform/Posix/PosixStorage.h"
#include "Script/Board/MainTile.h"
#include "Script/Board/MainTouch.h"
#include "Script/Data/SystemSaveMain.h"
#include "Script/GameTypes.h"
#include "Script/Play/MainPlay.h"

#ifndef VESPERTOP_CONTENT_DIR
#define VESPERTOP_CONTENT_DIR "."
#endif

// A board given as rows, the top row (y = 4) first, so that it reads as it looks on screen.
using BoardRows = std::array<std::array<int32_t, 5>, 5>;

struct CellPoint {
  float x = 0;
  float y = 0;
};

class PlayFixture : public ::testing::Test {
 protected:
  // The depth of the drag plane while a tile is held: a finger at the screen point of a cell
  // at this depth holds the line exactly on that cell.
  static constexpr float kHoldDepth = -2;

  void SetUp() override {
    RegisterGameTypes(vt::TypeRegistry::Global());  // which also registers every class's reset
    vt::ClassState::ResetAll();
    std::string pattern =
        (std::filesystem::temp_directory_path() / "vespertop-play-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    std::filesystem::create_directories(root_ / "data");
    engine_ = std::make_unique<vt::Engine>(
        platform_, vt::EngineConfig{VESPERTOP_CONTENT_DIR, root_ / "data", seed_});
  }

  void TearDown() override {
    engine_.reset();
    vt::ClassState::ResetAll();
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  // A different seed for the engine's generator (before OpenPlay).
  void Reseed(uint32_t seed) { engine_->random().Seed(seed); }

  // Hides the scenery, the spawner and the HUD: the scene holds the board and its camera only.
  void BoardOnly() {
    for (const char* path : {"Play/Stage", "Play/Enemies", "Play/HUD"})
      engine_->resources().Hide(path);
  }

  // Builds the play scene; `beforeStart` may change the loaded save record (the chapter, the
  // heroes' levels) before any component starts. Runs the first frame.
  void OpenPlay(const std::string& scene, const std::function<void(SaveData&)>& beforeStart = {}) {
    ASSERT_TRUE(engine_->scenes().LoadSceneNow(scene)) << scene;
    ASSERT_NE(SystemSaveMain::mySave, nullptr);
    if (beforeStart) beforeStart(*SystemSaveMain::mySave);
    Frames(1);
    ASSERT_NE(play(), nullptr);
    ASSERT_NE(touch(), nullptr);
  }

  vt::Engine& engine() { return *engine_; }
  vt::NullPlatform& platform() { return platform_; }
  MainPlay* play() const { return MainPlay::Self(); }
  MainTouch* touch() const { return play() ? play()->mainTouch.get() : nullptr; }
  vt::Camera* camera() { return vt::Camera::Main(engine_->world()); }

  void Frames(long n) { platform_.StepFrames(*engine_, n); }
  void Step(double seconds) { platform_.Step(*engine_, seconds); }

  // The live tiles: those in the controller's list, a cleared tile until its (delayed)
  // destruction included.
  std::vector<MainTile*> Tiles() const {
    std::vector<MainTile*> out;
    if (!play()) return out;
    for (const auto& t : play()->TileG)
      if (t && !t->IsDestroyRequested() && !t->node().IsDestroyRequested()) out.push_back(t.get());
    return out;
  }
  MainTile* TileAt(int x, int y) const {
    for (MainTile* t : Tiles())
      if (t->TilePos == TileCell{x, y}) return t;
    return nullptr;
  }
  bool AnyTileMoving() const {
    for (MainTile* t : Tiles())
      if (t->moving()) return true;
    return false;
  }

  // Steps frame by frame until the board's chain has run out and no tile is falling, at most
  // `timeout` seconds. Stops on the first quiet frame, before anything after the board's turn
  // (the attack chain) has run.
  bool WaitQuiet(double timeout = 30) {
    const long frames = static_cast<long>(timeout * vt::NullPlatform::kFrameRate);
    for (long i = 0; i < frames; ++i) {
      if (play() && !play()->boardBusy() && !AnyTileMoving()) return true;
      Frames(1);
    }
    return play() && !play()->boardBusy() && !AnyTileMoving();
  }

  // Opens the input gate the way the enemy phase does.
  void OpenGate() { play()->touchOn(); }

  // --- The pointer ---------------------------------------------------------------------------
  vt::Vector2 Screen(CellPoint cell, float depth = 0) {
    const vt::Vector3 world = play()->origin() + vt::Vector3(cell.x, cell.y, depth);
    const vt::Vector3 p = camera()->WorldToScreenPoint(world);
    return {p.x, p.y};
  }
  void Pointer(vt::PointerEvent::Kind kind, vt::Vector2 at) {
    platform_.InjectPointer({kind, at});
    Frames(1);
  }
  void Down(vt::Vector2 at) { Pointer(vt::PointerEvent::Kind::Down, at); }
  void MoveTo(vt::Vector2 at) { Pointer(vt::PointerEvent::Kind::Move, at); }
  void Up(vt::Vector2 at) { Pointer(vt::PointerEvent::Kind::Up, at); }

  // Goes down on the tile of cell `from`, then passes through each waypoint (cells under the
  // finger while the tile is held) in `frames` moves per leg; does not let go.
  vt::Vector2 Hold(CellPoint from, const std::vector<CellPoint>& waypoints, int frames = 8) {
    vt::Vector2 at = Screen(from);
    Down(at);
    for (const CellPoint& w : waypoints) {
      const vt::Vector2 start = at;
      const vt::Vector2 end = Screen(w, kHoldDepth);
      for (int k = 1; k <= frames; ++k) {
        const float f = static_cast<float>(k) / static_cast<float>(frames);
        at = {start.x + (end.x - start.x) * f, start.y + (end.y - start.y) * f};
        MoveTo(at);
      }
    }
    return at;
  }
  // A whole drag: down on `from`, through the waypoints, up on the last one.
  void DragPath(CellPoint from, const std::vector<CellPoint>& waypoints, int frames = 8) {
    const vt::Vector2 at = Hold(from, waypoints, frames);
    Up(at);
  }
  void Drag(CellPoint from, CellPoint to, int frames = 8) { DragPath(from, {to}, frames); }
  void Tap(CellPoint cell) {
    const vt::Vector2 at = Screen(cell);
    Down(at);
    Up(at);
  }

  // --- The board -------------------------------------------------------------------------------
  // Replaces every tile by the given board (top row first) and lets the new tiles join the
  // live list. Call it on a quiet board. The tiles are placed in their cells at rest.
  void SetBoard(const BoardRows& rows) {
    MainPlay* p = play();
    for (MainTile* t : Tiles()) vt::Destroy(&t->node());
    p->ClearMoveTiles();
    for (int y = 0; y < 5; ++y) {
      for (int x = 0; x < 5; ++x) {
        const int32_t v = rows[4 - y][x];
        p->TileDATA[x][y] = v;
        if (v == 0) continue;
        const vt::Prefab* prefab = engine_->resources().Load("Tile/Tile" + std::to_string(v));
        ASSERT_NE(prefab, nullptr) << v;
        vt::Node* n = engine_->Instantiate(*prefab, p->origin() + vt::Vector3(x, y, 0),
                                           vt::IdentityRotation(), &p->node());
        MainTile* t = n->GetComponent<MainTile>();
        t->TilePos = {x, y};
        t->Value = v;
      }
    }
    Frames(1);
    ASSERT_EQ(Tiles().size(), static_cast<size_t>(CountNonZero(rows)));
  }
  static int CountNonZero(const BoardRows& rows) {
    int n = 0;
    for (const auto& r : rows)
      for (int32_t v : r) n += v != 0;
    return n;
  }
  // The grid as rows, top first.
  BoardRows Rows() const {
    BoardRows rows{};
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 5; ++x) rows[4 - y][x] = play()->TileDATA[x][y];
    return rows;
  }
  static std::string Describe(const BoardRows& rows) {
    std::ostringstream out;
    for (const auto& r : rows) {
      for (int32_t v : r) out << v << ' ';
      out << '\n';
    }
    return out.str();
  }

  // The board's invariant once it is quiet: every live tile's value is the value of its cell,
  // and every non-zero cell has exactly one live tile. "" when it holds, else what is wrong.
  // (Where a tile stands is not part of it: the nodes follow the grid with the lag of one drop.)
  std::string GridInvariant() const { return play()->GridProblems(); }

  // How often each value stands on the grid.
  std::map<int32_t, int> ValueCounts() const {
    std::map<int32_t, int> counts;
    for (int x = 0; x < 5; ++x)
      for (int y = 0; y < 5; ++y) ++counts[play()->TileDATA[x][y]];
    return counts;
  }

  // The texts written to the engine log.
  bool LogHas(const std::string& text) const { return engine_->log().Contains(text); }

  // The game quits and starts again on the same data folder: a new engine, class-level state
  // back to how a program starts (what was read from files is read again).
  void Restart() {
    engine_.reset();
    vt::ClassState::ResetAll();
    engine_ = std::make_unique<vt::Engine>(
        platform_, vt::EngineConfig{VESPERTOP_CONTENT_DIR, root_ / "data", seed_});
  }
  std::filesystem::path dataDir() const { return root_ / "data"; }

 private:
  vt::PosixStorage files_;
  vt::NullPlatform platform_{files_};
  std::unique_ptr<vt::Engine> engine_;
  std::filesystem::path root_;
  uint32_t seed_ = 7;
};
