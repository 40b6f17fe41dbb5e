#pragma once
// Scenes are JSON files loaded by name from the Scenes folder ("Menu" is Scenes/Menu.json):
//   { "nodes": [ ...node templates, as for prefabs... ] }
// A switch asked for during a frame takes effect at the end of that frame: every node of the
// current scene is destroyed, then the new scene is built. Class-level state of the game's
// classes is untouched by a switch.

#include <filesystem>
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

  const std::string& current() const { return current_; }
  const std::optional<std::string>& pending() const { return pending_; }

 private:
  std::filesystem::path FileOf(std::string_view name) const;

  Engine& engine_;
  std::filesystem::path folder_;
  std::vector<std::filesystem::path> extraFolders_;
  std::string current_;
  std::optional<std::string> pending_;
};

}  // namespace vt
