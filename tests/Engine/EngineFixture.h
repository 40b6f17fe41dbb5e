#pragma once
// Shared set-up for the engine tests: a null platform, and an engine whose content root (with
// empty Resources/ and Scenes/ folders) and data folder are fresh temporary folders, removed
// after each test, with class-level state reset before and after. Time only moves when a test
// steps the virtual clock.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/ClassState.h"
#include "Engine/Engine.h"
#include "Engine/Files.h"
#include "Engine/NullPlatform.h"
#include "Platform/Posix/PosixStorage.h"

namespace vt::test {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "vespertop-engine-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// What the test components did, in order. Components made from templates are built by the
// registry with no arguments, so they write here rather than into something they were handed.
inline std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}
inline void Note(std::string line) {
  Journal().push_back(std::move(line));
}

// Vectors compared component by component within `tolerance`.
inline ::testing::AssertionResult Near(const Vector3& actual, const Vector3& expected,
                                       float tolerance = 1e-4f) {
  if (glm::all(glm::lessThanEqual(glm::abs(actual - expected), Vector3(tolerance))))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not (" << expected.x
         << ", " << expected.y << ", " << expected.z << ")";
}

class EngineTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / NullPlatform::kFrameRate;

  EngineTest() {
    ClassState::ResetAll();
    Journal().clear();
    files_.CreateFolders(contentRoot() / "Resources");
    files_.CreateFolders(contentRoot() / "Scenes");
    files_.CreateFolders(dataFolder());
    EngineConfig config;
    config.contentRoot = contentRoot();
    config.dataFolder = dataFolder();
    config.seed = 7;
    engine_ = std::make_unique<Engine>(platform_, std::move(config));
  }
  ~EngineTest() override {
    engine_.reset();
    ClassState::ResetAll();
    Journal().clear();
  }

  Engine& engine() { return *engine_; }
  World& world() { return engine_->world(); }
  Log& log() { return engine_->log(); }
  Clock& clock() { return engine_->time(); }

  std::filesystem::path contentRoot() const { return temp_.path() / "content"; }
  std::filesystem::path dataFolder() const { return temp_.path() / "data"; }

  // Runs whole frames of 1/60 s on the virtual clock.
  void Frames(long n = 1) { platform_.StepFrames(*engine_, n); }
  // Runs frames for about this many seconds of virtual real time.
  void Seconds(double seconds) { platform_.Step(*engine_, seconds); }

  void WriteResource(std::string_view path, const Json& data) {
    WriteFile(contentRoot() / "Resources" / (std::string(path) + ".json"), data.dump());
  }
  void WriteScene(std::string_view name, const Json& data) {
    WriteFile(contentRoot() / "Scenes" / (std::string(name) + ".json"), data.dump());
  }
  void WriteFile(const std::filesystem::path& file, std::string_view text) {
    files_.CreateFolders(file.parent_path());
    files_.ReplaceAtomic(file, text);
  }

  // True when some log line so far contains `part`.
  bool LogMentions(std::string_view part) const {
    for (const auto& e : engine_->log().entries())
      if (e.text.find(part) != std::string::npos) return true;
    return false;
  }
  size_t ErrorCount() const {
    size_t n = 0;
    for (const auto& e : engine_->log().entries()) n += e.level == LogLevel::Error;
    return n;
  }

  TempFolder temp_;
  PosixStorage files_;
  NullPlatform platform_{files_};
  std::unique_ptr<Engine> engine_;
};

}  // namespace vt::test
