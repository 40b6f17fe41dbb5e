#pragma once
// Scenes are JSON files loaded by name from the Scenes folder ("Menu" is Scenes/Menu.json):
//   { "nodes": [ ...node templates, as for prefabs... ] }
// A switch asked for during a frame takes effect at the end of that frame: every node of the
// current scene is destroyed, then the new scene is built. Class-level state of the game's
// classes is untouched by a switch.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vt {

class Engine;

class SceneManager {
 public:
  SceneManager(Engine& engine, std::filesystem::path folder)
      : engine_(engine), folder_(std::move(folder)) {}

  // Another scenes folder, searched after the first.
  void AddFolder(std::filesystem::path folder) { extraFolders_.push_back(std::move(folder)); }

  bool Exists(std::string_view name) const;
  // Asks for a switch at the end of the frame; false (and a log line) if there is no such scene.
  bool LoadScene(std::string_view name);
  // Switches now: for start-up, tests and tools, between frames. Asked for from game code
  // running inside a frame, it waits for the end of the frame like LoadScene, since switching
  // then would free the caller while it runs.
  bool LoadSceneNow(std::string_view name);
  // Performs a switch that was asked for; the engine calls it at the end of every frame.
  void ApplyPending();

  // Called during a switch with the new scene's name: `before` once the old scene is gone and
  // just before the new one is built, `after` once it is built (before its first frame). One of
  // each; setting another replaces it.
  using BuildHook = std::function<void(const std::string& scene)>;
  void SetBuildHooks(BuildHook before, BuildHook after) {
    beforeBuild_ = std::move(before);
    afterBuild_ = std::move(after);
  }

  const std::string& current() const { return current_; }
  const std::optional<std::string>& pending() const { return pending_; }

 private:
  std::filesystem::path FileOf(std::string_view name) const;

  Engine& engine_;
  std::filesystem::path folder_;
  std::vector<std::filesystem::path> extraFolders_;
  std::string current_;
  std::optional<std::string> pending_;
  BuildHook beforeBuild_, afterBuild_;
};

}  // namespace vt
