#pragma once
// The real game on the null platform behind the automation driver with every command the
// executable has, its save file in a fresh folder per test, starting in the menu.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Engine/Engine.h"
#include "Engine/NullPlatform.h"
#include "Platform/Posix/PosixStorage.h"
#include "app/AllCommands.h"
#include "app/AutomationDriver.h"
#include "app/Game.h"
#include "app/StateSections.h"

namespace vespertop {

class DriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterAllTypes();
    dataDir_ = std::filesystem::temp_directory_path() /
               ("vespertop-driver-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dataDir_);
    std::filesystem::create_directories(dataDir_);
    Options options;
    options.dataDir = dataDir_.string();
    engine_ = std::make_unique<vt::Engine>(platform_, MakeEngineConfig(options, files_));
    ASSERT_TRUE(engine_->scenes().LoadSceneNow("Menu"));
    driver_ = std::make_unique<AutomationDriver>(*engine_, platform_);
    RegisterAllCommands(*driver_);
  }
  void TearDown() override {
    ClearStateSections(*driver_);
    driver_.reset();
    engine_.reset();
    std::filesystem::remove_all(dataDir_);
  }

  // One request line, its reply parsed.
  vt::Json Ask(const std::string& line) { return vt::Json::parse(driver_->HandleLine(line)); }

  vt::PosixStorage files_;
  vt::NullPlatform platform_{files_};
  std::unique_ptr<vt::Engine> engine_;
  std::unique_ptr<AutomationDriver> driver_;
  std::filesystem::path dataDir_;
};

}  // namespace vespertop
