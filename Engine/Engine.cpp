/*
 * Builds the subsystems, drives them through a frame in a fixed order and tears them down again. A
 * list of live engines lets game code reach the current one without being handed a reference.
 */
#include "Engine/Engine.h"

#include <stdexcept>
#include <vector>

namespace vt {
namespace {
// Every engine alive, oldest first. Engines need not go in the reverse order of their making
// (replacing one builds the new engine before the old one goes).
std::vector<Engine*>& LiveEngines() {
  static std::vector<Engine*> engines;
  return engines;
}
}  // namespace

Engine::Engine(Platform& platform, EngineConfig config)
    : platform_(platform), config_(std::move(config)), random_(config_.seed) {
  // The clock's zero is set before anything else is built, and the scheduler is given that same
  // clock and the log.
  clock_.Start(platform_.Now());
  scheduler_ = std::make_unique<Scheduler>(clock_, log_);
  resources_ =
      std::make_unique<Resources>(platform_.storage(), config_.contentRoot / "Resources", log_);
  world_ = std::make_unique<World>(*this);
  scenes_ = std::make_unique<SceneManager>(*this, config_.contentRoot / "Scenes");
  ui_ = std::make_unique<UISystem>(*this);
  for (const std::filesystem::path& root : config_.extraContentRoots) {
    resources_->AddRoot(root / "Resources");
    scenes_->AddFolder(root / "Scenes");
  }
  // Registered last, so Get() does not return this engine while its constructor is still building
  // the subsystems.
  LiveEngines().push_back(this);
}

Engine::~Engine() {
  // Objects are destroyed while the scheduler and the other subsystems still exist. Pending calls
  // may hold references to components, so they are cleared before the world itself goes. The
  // engine leaves the live list only after that, and is removed by value because it need not be
  // the newest.
  world_->DestroyAll();
  scheduler_->Clear();
  world_.reset();
  std::erase(LiveEngines(), this);
}

Engine& Engine::Get() {
  Engine* engine = TryGet();
  if (!engine) throw std::logic_error("no engine is running");
  return *engine;
}

Engine* Engine::TryGet() {
  return LiveEngines().empty() ? nullptr : LiveEngines().back();
}

void Engine::RunFrame() {
  clock_.BeginFrame(platform_.Now());
  platform_.PollEvents(input_);
  input_.BeginFrame();
  inFrame_ = true;  // a click runs game code, which may ask for a scene switch
  ui_->LayoutAll();
  ui_->HandleInput(input_);
  world_->StartPending();
  world_->UpdateAll();
  scheduler_->RunDue();
  world_->FlushDestroyed();
  // Cleared before the scene switch, so inFrame() is already false while ApplyPending runs.
  inFrame_ = false;
  scenes_->ApplyPending();
  if (platform_.wantsDrawList()) {
    BuildDrawList(*this, drawList_);
    platform_.Render(drawList_);
  }
}

// Rebuilds the same member that RunFrame fills, so a reference from an earlier call shows the new
// contents after either one.
const DrawList& Engine::drawList() {
  BuildDrawList(*this, drawList_);
  return drawList_;
}

Node* Engine::Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                          Node* parent) {
  return Instantiator(*world_, *resources_, log_).Instantiate(prefab, position, rotation, parent);
}

Node* Engine::Instantiate(const Prefab& prefab, Node* parent) {
  return Instantiator(*world_, *resources_, log_).Instantiate(prefab, parent);
}

}  // namespace vt
