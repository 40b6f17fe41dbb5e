/*
 * Works out a coin bonus from the saved balance, shows it on a label and pays it into the save
 * record. ShowAddCoin and SaveAddCoin each compute it afresh, so what is paid follows the balance
 * at that moment, not the label.
 */
#include "Script/ADGetCoin.h"

#include <cmath>
#include <limits>
#include <string>

#include "Engine/Text.h"
#include "Engine/TypeRegistry.h"
#include "Script/MainMenu.h"
#include "Script/SystemSaveMain.h"
#include "Script/UI_RenUpPower.h"

int32_t ADGetCoin::BonusFor(uint64_t coins) {
  if (coins <= 500) return 50;
  // 501 coins still give 50, and 1239 give 123. A float holds whole numbers exactly only up to
  // 16,777,216, so larger balances are rounded first.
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

void ADGetCoin::ShowAddCoin() {
  if (vt::Text* label = ShowCoin.get()) {
    std::string text = "+";
    text += std::to_string(getAddCoin());
    label->text = std::move(text);
  }
}

void ADGetCoin::SaveAddCoin() {
  SaveData* save = SystemSaveMain::mySave.get();
  if (!save) return;
  // The bonus is taken from the balance before the addition: 1000 becomes 1100, and a second call
  // would add 110.
  save->coin += static_cast<uint64_t>(getAddCoin());
  MainMenu* menu = MainMenu::Self();
  if (!menu) return;
  if (vt::Text* label = menu->coin.get()) label->text = std::to_string(save->coin);
  if (UI_RenUpPower* panel = menu->uiRenUp.get()) panel->ShowText();
}

void ADGetCoin::Register(vt::TypeRegistry& registry) {
  registry.Add<ADGetCoin>("ADGetCoin")
      .Field("ShowCoin", &ADGetCoin::ShowCoin)
      .Operation("ShowAddCoin", &ADGetCoin::ShowAddCoin)
      .Operation("SaveAddCoin", &ADGetCoin::SaveAddCoin);
}
