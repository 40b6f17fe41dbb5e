#pragma once
// Test fixture for the game-data and save-file tests: a null platform, an engine whose data
// folder is a fresh temporary folder per test, and the class-level state of every class (the save
// record, the built-in tables, ...) reset before and after each test.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/ClassState.h"
#include "Engine/Engine.h"
#include "Engine/NullPlatform.h"
#include "Engine/TypeRegistry.h"
#include "Platform/Posix/PosixStorage.h"
#include "Script/Data/SystemGameData.h"
#include "Script/Data/SystemSaveMain.h"
#include "Script/GameTypes.h"

#ifndef VESPERTOP_CONTENT_DIR
#define VESPERTOP_CONTENT_DIR "."
#endif

class GameDataFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetClassState();
    std::string pattern =
        (std::filesystem::temp_directory_path() / "vespertop-test-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    data_ = root_ / "data";
    std::filesystem::create_directories(data_);
    StartEngine(data_);
  }

  void TearDown() override {
    engine_.reset();
    ResetClassState();
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  // Replaces the engine by one whose data folder is `dataFolder`.
  void StartEngine(const std::filesystem::path& dataFolder) {
    engine_.reset();
    engine_ = std::make_unique<vt::Engine>(platform_,
                                           vt::EngineConfig{VESPERTOP_CONTENT_DIR, dataFolder, 7});
  }

  // Every class registers its class-level state's reset in its Register function.
  static void ResetClassState() {
    RegisterGameTypes(vt::TypeRegistry::Global());
    vt::ClassState::ResetAll();
  }

  vt::Engine& engine() { return *engine_; }

  std::filesystem::path SavePath() const { return data_.string() + SystemSaveMain::Save_Name; }

  static std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  static void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

  // The texts of the engine log's error lines.
  std::vector<std::string> ErrorLines() const {
    std::vector<std::string> out;
    for (const auto& e : engine_->log().entries())
      if (e.level == vt::LogLevel::Error) out.push_back(e.text);
    return out;
  }

  vt::PosixStorage files_;
  vt::NullPlatform platform_{files_};
  std::unique_ptr<vt::Engine> engine_;
  std::filesystem::path root_;
  std::filesystem::path data_;
};
