/*
 * Switches scenes in two steps: a request stores the name, and a later step reads the file and
 * rebuilds the world. Requests made inside a frame wait, so running code does not lose its own
 * nodes.
 */
#include "Engine/SceneManager.h"
#include "Engine/JsonText.h"

#include "Engine/Engine.h"
#include "Engine/Resources.h"
#include "Engine/Storage.h"

namespace vt {

std::filesystem::path SceneManager::FileOf(std::string_view name) const {
  const std::string file = std::string(name) + ".json";
  const std::filesystem::path first = folder_ / file;
  if (engine_.storage().ContentExists(first)) return first;
  for (const std::filesystem::path& folder : extraFolders_)
    if (engine_.storage().ContentExists(folder / file)) return folder / file;
  // With no match anywhere, the path in the main folder is returned, so callers must still check
  // that it exists.
  return first;
}

bool SceneManager::Exists(std::string_view name) const {
  // Scene names are single names: nothing that could reach outside the scenes folder.
  if (!IsSafeContentPath(name) || name.find('/') != std::string_view::npos) return false;
  return engine_.storage().ContentExists(FileOf(name));
}

bool SceneManager::LoadScene(std::string_view name) {
  if (!Exists(name)) {
    engine_.log().Error("There is no scene named \"" + std::string(name) + "\"");
    return false;
  }
  // A later request before the switch replaces this one.
  pending_ = std::string(name);
  return true;
}

bool SceneManager::LoadSceneNow(std::string_view name) {
  if (!LoadScene(name)) return false;
  if (!engine_.inFrame()) ApplyPending();
  return true;
}

void SceneManager::ApplyPending() {
  if (!pending_) return;
  const std::string name = std::move(*pending_);
  // Cleared before building, so a scene asked for by a hook or during the build stays pending for
  // the next call.
  pending_.reset();

  Json data;
  try {
    data = ParseJsonText(engine_.storage().ReadContent(FileOf(name)), kMaxContentDepth);
  } catch (const std::exception& e) {
    engine_.log().Error("Scene " + name + " cannot be read: " + e.what());
    return;  // the current scene stays
  }
  // "nodes" may be absent, which gives an empty scene, but {"nodes": 3} is refused. This check
  // comes before anything is destroyed, so a bad file leaves the current scene running.
  if (auto nodes = data.is_object() ? data.find("nodes") : data.end();
      !data.is_object() || (nodes != data.end() && !nodes->is_array())) {
    engine_.log().Error("Scene " + name + " is not an object with a list of nodes");
    return;
  }

  World& world = engine_.world();
  world.DestroyAll();
  // Set before the hooks and the build, so code run by them already sees the new name.
  current_ = name;
  engine_.renderSettings() = RenderSettings{};  // a scene's fog is its own
  if (beforeBuild_) beforeBuild_(name);
  Instantiator builder(world, engine_.resources(), engine_.log());
  world.BeginBuild();
  if (auto nodes = data.find("nodes"); nodes != data.end() && nodes->is_array())
    for (const Json& node : *nodes) builder.Build(node, nullptr, "scene " + name);
  world.EndBuild();
  if (afterBuild_) afterBuild_(name);
}

}  // namespace vt
