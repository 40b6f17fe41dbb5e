#pragma once
// The engine: owns the clock, the random generator, the log, the scene tree, the scheduler,
// resources and scenes, and runs one frame at a time on a platform.
//
// RunFrame() does, in this order:
//   1. read the platform's clock and begin the frame (scaled and real-time clocks, deltas);
//   2. input: the platform queues its events, the input applies them (one press or release per
//      frame), layout groups are laid out and the UI turns presses into button clicks;
//   3. start components created before this frame (Start, before their first Update);
//   4. update every enabled component on an active node, in creation order;
//   5. run the delayed calls and timers that are due, then resume routines whose wait is over;
//   6. destroy what was destroyed during the frame (OnDestroy, then the objects go away);
//   7. switch scene if one was asked for;
//   8. render: the frame's draw list is built (cameras, meshes, 3D texts, then the UI) and
//      handed to the platform; skipped when the platform draws nothing.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "Engine/Clock.h"
#include "Engine/DrawList.h"
#include "Engine/Input.h"
#include "Engine/Log.h"
#include "Engine/Platform.h"
#include "Engine/Random.h"
#include "Engine/RenderSettings.h"
#include "Engine/Replays.h"
#include "Engine/Resources.h"
#include "Engine/SceneManager.h"
#include "Engine/Scheduler.h"
#include "Engine/Storage.h"
#include "Engine/UISystem.h"
#include "Engine/World.h"

namespace vt {

struct EngineConfig {
  std::filesystem::path contentRoot;  // holds Resources/ and Scenes/
  std::filesystem::path dataFolder;   // the persistent data folder
  uint32_t seed = 1;
  // More folders shaped like contentRoot, searched after it (generated content).
  std::vector<std::filesystem::path> extraContentRoots = {};
};

class Engine {
 public:
  Engine(Platform& platform, EngineConfig config);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine the game runs on (the most recently made of those alive).
  static Engine& Get();
  static Engine* TryGet();

  Platform& platform() { return platform_; }
  // The platform's files.
  Storage& storage() { return platform_.storage(); }
  Clock& time() { return clock_; }
  Random& random() { return random_; }
  Log& log() { return log_; }
  World& world() { return *world_; }
  Scheduler& scheduler() { return *scheduler_; }
  Resources& resources() { return *resources_; }
  SceneManager& scenes() { return *scenes_; }
  Input& input() { return input_; }
  RenderSettings& renderSettings() { return renderSettings_; }
  UISystem& ui() { return *ui_; }
  // The application's replays (nullptr when it keeps none); it outlives its use here.
  Replays* replays() { return replays_; }
  void SetReplays(Replays* replays) { replays_ = replays; }
  // What the scene draws now, built on each call (the frame loop builds its own only for a
  // platform that draws).
  const DrawList& drawList();
  const std::filesystem::path& dataFolder() const { return config_.dataFolder; }
  const std::filesystem::path& contentRoot() const { return config_.contentRoot; }

  void RunFrame();
  // True while components, delayed calls and routines run (steps 3 to 6 above).
  bool inFrame() const { return inFrame_; }

  // Instantiates a prefab (see Resources) at a position, or under a parent.
  Node* Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                    Node* parent = nullptr);
  Node* Instantiate(const Prefab& prefab, Node* parent = nullptr);

 private:
  Platform& platform_;
  EngineConfig config_;
  Clock clock_;
  Random random_;
  Log log_;
  std::unique_ptr<Scheduler> scheduler_;
  std::unique_ptr<Resources> resources_;
  std::unique_ptr<World> world_;
  std::unique_ptr<SceneManager> scenes_;
  std::unique_ptr<UISystem> ui_;
  Input input_;
  RenderSettings renderSettings_;
  DrawList drawList_;
  bool inFrame_ = false;
  Replays* replays_ = nullptr;
};

// Shorthands for game code.
inline void Destroy(Node* node, float delay = 0) {
  if (node) node->world().Destroy(node, delay);
}
inline void Destroy(Component* component, float delay = 0) {
  if (component) component->world().Destroy(component, delay);
}

}  // namespace vt
