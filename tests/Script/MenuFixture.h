#pragma once
// Menu test fixture: the real scene "Menu" on the null platform, with a fresh temporary data
// folder holding the save file the test wants, the generated sounds, and the virtual clock
// stepped frame by frame.
//
//   OpenMenu([](SaveData& s) { s.goLevel = 4; s.coin = 10; });   // written to the file first
//   EXPECT_TRUE(Click("Canvas/Tabs/Tab2"));
//   Frames(1);

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Button.h"
#include "Engine/ClassState.h"
#include "Engine/Engine.h"
#include "Engine/Log.h"
#include "Engine/NullPlatform.h"
#include "Engine/TypeRegistry.h"
#include "Platform/Posix/PosixStorage.h"
#include "Script/Data/SystemGameData.h"
#include "Script/Data/SystemSaveMain.h"
#include "Script/GameTypes.h"
#include "Script/Menu/MainMenu.h"
#include "Script/Menu/UI_RenUpPower.h"

#ifndef VESPERTOP_CONTENT_DIR
#define VESPERTOP_CONTENT_DIR "."
#endif
#ifndef VESPERTOP_GENERATED_CONTENT_DIR
#define VESPERTOP_GENERATED_CONTENT_DIR "."
#endif

class MenuFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetClassState();
    std::string pattern =
        (std::filesystem::temp_directory_path() / "vespertop-menu-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    std::filesystem::create_directories(root_ / "data");
    vt::EngineConfig config;
    config.contentRoot = VESPERTOP_CONTENT_DIR;
    config.extraContentRoots = {VESPERTOP_GENERATED_CONTENT_DIR};
    config.dataFolder = root_ / "data";
    config.seed = 5;
    engine_ = std::make_unique<vt::Engine>(platform_, std::move(config));
  }

  void TearDown() override {
    engine_.reset();
    ResetClassState();
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  // Every class registers its class-level state's reset in its Register function.
  static void ResetClassState() {
    RegisterGameTypes(vt::TypeRegistry::Global());
    vt::ClassState::ResetAll();
  }

  // Writes the save file: the new-player record, changed by `edit`.
  void WriteSave(const std::function<void(SaveData&)>& edit) {
    std::shared_ptr<SaveData> save = SystemSaveMain::NewPlayer();
    if (edit) edit(*save);
    std::ofstream out(SavePath(), std::ios::binary | std::ios::trunc);
    const std::string text = SystemSaveMain::ToFileText(*save);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
  }

  // The record as the file holds it now.
  std::shared_ptr<SaveData> ReadSave() const {
    std::ifstream in(SavePath(), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string why;
    return SystemSaveMain::ParseFileText(text, why);
  }

  std::filesystem::path SavePath() const {
    return (root_ / "data").string() + SystemSaveMain::Save_Name;
  }

  // Writes the save file (if `edit` is given), loads "Menu" and runs its first frame.
  void OpenMenu(const std::function<void(SaveData&)>& edit = [](SaveData&) {}) {
    WriteSave(edit);
    ASSERT_TRUE(engine_->scenes().LoadSceneNow("Menu"));
    Frames(1);
    ASSERT_NE(MainMenu::Self(), nullptr);
  }

  vt::Engine& engine() { return *engine_; }
  MainMenu* menu() const { return MainMenu::Self(); }
  UI_RenUpPower* panel() const { return menu() ? menu()->uiRenUp.get() : nullptr; }
  SaveData& save() const { return *SystemSaveMain::mySave; }

  void Frames(long n) { platform_.StepFrames(*engine_, n); }
  void Step(double seconds) { platform_.Step(*engine_, seconds); }

  // Clicks the button at a node path from the world root, as the automation does.
  bool Click(const std::string& path) {
    vt::Button* b = engine_->ui().FindButton(path);
    EXPECT_NE(b, nullptr) << "no button at " << path;
    return b && b->Click();
  }

  std::vector<std::string> TakeSounds() { return platform_.TakeStartedSounds(); }

  // The texts of the log lines written so far.
  std::vector<std::string> LogTexts() const {
    std::vector<std::string> out;
    for (const auto& e : engine_->log().entries()) out.push_back(e.text);
    return out;
  }

  vt::PosixStorage files_;
  vt::NullPlatform platform_{files_};
  std::unique_ptr<vt::Engine> engine_;
  std::filesystem::path root_;
};
