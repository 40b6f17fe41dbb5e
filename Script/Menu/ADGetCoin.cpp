/*
 * Works out a coin bonus, tracks the wait between two takes and credits the save when one is due.
 * Update runs Refresh each frame, which asks SecondsToNext for the wait and sets both labels and
 * the button from it; SaveAddCoin asks the same question before it pays. The coins live in the
 * save record, while the moment of the last take lives in the settings, so a take changes both.
 */
#include "Script/Menu/ADGetCoin.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "Engine/Button.h"
#include "Engine/Engine.h"
#include "Engine/Text.h"
#include "Engine/TypeRegistry.h"
#include "Script/Data/SystemSaveMain.h"
#include "Script/Data/SystemSettings.h"
#include "Script/Menu/MainMenu.h"
#include "Script/Menu/UI_RenUpPower.h"

// 500 coins give the flat 50 and 501 give floor(50.1) = 50, so the two rules meet without a step;
// 1239 coins give 123.
int32_t ADGetCoin::BonusFor(uint64_t coins) {
  if (coins <= 500) return 50;
  const float tenth = static_cast<float>(coins) * 0.1f;
  const float whole = std::floor(tenth);
  // Beyond about 21 billion coins a tenth no longer fits; the bonus stops growing there.
  if (whole >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(whole);
}

int32_t ADGetCoin::getAddCoin() const {
  const SaveData* save = SystemSaveMain::mySave.get();
  return BonusFor(save ? save->coin : 0);
}

int64_t ADGetCoin::SecondsToNext() {
  SettingsData& settings = SystemSettings::Get();
  // A take time of 0 or less stands for no take yet, so a reward is ready at once.
  if (settings.rewardTime <= 0) return 0;
  const int64_t now = engine().platform().WallClock();
  if (settings.rewardTime > now) {
    // The clock went back: wait one interval from now, never longer.
    settings.rewardTime = now;
    SystemSettings::Save();
  }
  // A take at 1000 seen at 1300 leaves 1000 + 900 - 1300 = 600 seconds, which WaitText prints as
  // 10:00.
  const int64_t left = settings.rewardTime + kRewardInterval - now;
  return left > 0 ? left : 0;
}

std::string ADGetCoin::WaitText(int64_t seconds) {
  if (seconds <= 0) return "现在可以领取";
  char text[48];
  std::snprintf(text, sizeof text, "%02lld:%02lld 后可再领", static_cast<long long>(seconds / 60),
                static_cast<long long>(seconds % 60));
  return text;
}

void ADGetCoin::Update() {
  Refresh();
}

void ADGetCoin::Refresh() {
  const int64_t left = SecondsToNext();
  ShowAddCoin();
  if (vt::Text* label = WaitTxt.get()) {
    std::string text = WaitText(left);
    if (label->text != text) label->text = std::move(text);
  }
  if (vt::Button* button = TakeBut.get()) button->interactable = left == 0;
}

void ADGetCoin::ShowAddCoin() {
  if (vt::Text* label = ShowCoin.get()) {
    std::string text = "+";
    text += std::to_string(getAddCoin());
    if (label->text != text) label->text = std::move(text);
  }
}

void ADGetCoin::SaveAddCoin() {
  SaveData* save = SystemSaveMain::mySave.get();
  if (!save) return;
  if (SecondsToNext() > 0) {  // one reward per interval, however often the button is pressed
    Refresh();
    return;
  }
  // The bonus is computed from the coins held before the credit, so 1000 coins become 1100.
  save->AddCoin(static_cast<uint64_t>(getAddCoin()));
  SystemSettings::Get().rewardTime = engine().platform().WallClock();
  SystemSettings::Save();
  if (MainMenu* menu = MainMenu::Self()) {
    if (vt::Text* label = menu->coin.get()) label->text = std::to_string(save->coin);
    // ShowText also writes the save, which puts the credited coins in the file.
    if (UI_RenUpPower* panel = menu->uiRenUp.get()) panel->ShowText();
  }
  Refresh();
}

void ADGetCoin::Register(vt::TypeRegistry& registry) {
  registry.Add<ADGetCoin>("ADGetCoin")
      .Field("ShowCoin", &ADGetCoin::ShowCoin)
      .Field("WaitTxt", &ADGetCoin::WaitTxt)
      .Field("TakeBut", &ADGetCoin::TakeBut)
      .Operation("ShowAddCoin", &ADGetCoin::ShowAddCoin)
      .Operation("SaveAddCoin", &ADGetCoin::SaveAddCoin);
}
