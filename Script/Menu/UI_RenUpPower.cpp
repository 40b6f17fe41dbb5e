/*
 * Prices, shows and sells the power and skill levels of five heroes. ShowText saves the record,
 * copies the coin count, then recomputes each price from the hero's level and the price table and
 * colours it by what the coins allow. The ten button handlers call Buy, which checks the price
 * against the coins, raises the level and runs ShowText again. The prices of the last refresh are
 * kept in int_powerCoin and int_skillCoin, where Buy reads them back.
 */
#include "Script/Menu/UI_RenUpPower.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "Engine/Button.h"
#include "Engine/Math.h"
#include "Engine/Text.h"
#include "Engine/TypeRegistry.h"
#include "Script/Audio/Muisc_Sound.h"
#include "Script/Data/SystemGameData.h"
#include "Script/Data/SystemSaveMain.h"
#include "Script/Menu/MainMenu.h"

namespace {

const vt::Color kAffordable{0, 1, 0, 1};
const vt::Color kTooDear{1, 0, 0, 1};

// The link lists come from the scene and may be shorter than five; a missing entry gives nullptr,
// which callers skip.
template <class T>
T* At(const std::vector<SceneLink<T>>& links, size_t k) {
  return k < links.size() ? links[k].get() : nullptr;
}

// A price equal to the coins counts as affordable, the same limit that Buy applies.
void ShowPrice(vt::Text* label, vt::Button* button, uint64_t price, uint64_t coins) {
  const bool affordable = price <= coins;
  if (label) {
    label->text = std::to_string(price);
    label->color = affordable ? kAffordable : kTooDear;
  }
  if (button) button->interactable = affordable;
}

vt::Json Prices(const std::array<uint64_t, 5>& prices) {
  vt::Json out = vt::Json::array();
  for (uint64_t p : prices) out.push_back(p);
  return out;
}

// The length is checked before the loop, which reads exactly five entries.
std::array<uint64_t, 5> ReadPrices(const vt::Json& j) {
  if (!j.is_array() || j.size() != 5) vt::detail::Expected("a list of 5 whole numbers", j);
  std::array<uint64_t, 5> out{};
  for (size_t i = 0; i < 5; ++i) out[i] = vt::FieldCodec<uint64_t>::Read(j[i]);
  return out;
}

}  // namespace

// Level 1 costs the base price, because the exponent is 0, and each level multiplies it by the
// factor. A base of 50 and a factor of 1.5 give 50, 75 and then 112.5, which rounds to the even
// 112. The power and the product are both single precision; widening them could shift large
// prices.
uint64_t UI_RenUpPower::Price(float basePrice, float factor, int32_t level) {
  const float exponent = static_cast<float>(level - 1);
  const float grown = std::pow(factor, exponent);  // the float overload: single precision
  const float price = basePrice * grown;
  // Round to nearest, halves to even (the default rounding mode).
  const double rounded = std::nearbyint(static_cast<double>(price));
  constexpr double kInt32Max = static_cast<double>(std::numeric_limits<int32_t>::max());
  constexpr double kInt32Min = static_cast<double>(std::numeric_limits<int32_t>::min());
  // Going through signed types turns a negative price into a huge unsigned one: -1 becomes the
  // largest uint64, which keeps it out of reach instead of cheap.
  if (rounded >= kInt32Min && rounded <= kInt32Max)
    return static_cast<uint64_t>(static_cast<int64_t>(static_cast<int32_t>(rounded)));
  // Past the 32-bit range (hero 1's skill from level 20 on): the exact price, and past what a
  // uint64 holds (or not a number at all) a price no purse reaches.
  if (rounded > 0 && rounded < 0x1p64) return static_cast<uint64_t>(rounded);
  // A NaN fails every comparison above and so ends up here too.
  return std::numeric_limits<uint64_t>::max();
}

uint64_t UI_RenUpPower::PowerPrice(const RenPrice& row, int32_t basePower) {
  return Price(row.power_BasePrice, row.power_UpPriceOffset, basePower);
}

uint64_t UI_RenUpPower::SkillPrice(const RenPrice& row, int32_t baseSkill) {
  return Price(row.skill_BasePrice, row.skill_UpPriceOffset, baseSkill);
}

void UI_RenUpPower::Start() {
  ShowText();
}

// Runs at Start, after each purchase and after a reward is taken, so each of these clicks and
// saves. The click comes first and sounds even when there is no save.
void UI_RenUpPower::ShowText() {
  if (Muisc_Sound* sound = Muisc_Sound::Self()) sound->Play(SoundType::CLICK, 0);
  SaveData* save = SystemSaveMain::mySave.get();
  if (!save) return;
  // The prices never depend on the save: a failed one is told on screen and the refresh goes on.
  SystemSaveMain::TrySave();
  CoinAll = save->coin;
  if (MainMenu* menu = MainMenu::Self())
    if (vt::Text* label = menu->coin.get()) label->text = std::to_string(CoinAll);
  const auto& table = SystemGameData::RenData;
  if (!save->Ren || !table) return;
  // Stops at the shortest of five, the saved heroes and the price table, so a short list leaves
  // the remaining rows untouched.
  for (size_t k = 0; k < 5 && k < save->Ren->size() && k < table->size(); ++k) {
    const RenData& hero = (*save->Ren)[k];
    const RenPrice& row = (*table)[k];
    if (vt::Text* t = At(Txt_PowerLevel, k)) t->text = std::to_string(hero.basePower);
    if (vt::Text* t = At(Txt_SkillLevel, k)) t->text = std::to_string(hero.baseSkill);
    int_powerCoin[k] = PowerPrice(row, hero.basePower);
    int_skillCoin[k] = SkillPrice(row, hero.baseSkill);
    ShowPrice(At(Txt_PowerLevelCoin, k), At(But_PowerLevel, k), int_powerCoin[k], CoinAll);
    ShowPrice(At(Txt_SkillLevelCoin, k), At(But_SkillLevel, k), int_skillCoin[k], CoinAll);
  }
}

// Returns false and changes nothing when the hero, the save or the price row is missing or the
// coins fall short. With a power price of 75 and 80 coins it leaves 5 coins and raises basePower
// by one.
bool UI_RenUpPower::Buy(int hero, bool skill) {
  SaveData* save = SystemSaveMain::mySave.get();
  if (!save || !save->Ren || hero < 0 || static_cast<size_t>(hero) >= save->Ren->size() ||
      hero >= 5)
    return false;
  const size_t k = static_cast<size_t>(hero);
  RenData& ren = (*save->Ren)[k];
  // The price of the last refresh, and never below what the level costs now: a purchase before
  // any refresh (prices still 0) pays the full price too.
  uint64_t price = skill ? int_skillCoin[k] : int_powerCoin[k];
  const auto& table = SystemGameData::RenData;
  if (!table || k >= table->size()) return false;
  const RenPrice& row = (*table)[k];
  price = std::max(price, skill ? SkillPrice(row, ren.baseSkill) : PowerPrice(row, ren.basePower));
  // The button is disabled while the price is out of reach, but the purchase checks for itself:
  // coins never go below zero, whatever called it.
  if (price > save->coin) return false;
  // Cannot wrap below zero, since the check above ensures that price is at most the coins.
  save->coin -= price;
  if (skill) {
    // Reads the level before it is raised: going from skill level 1 to 2 sets blood to 4, so blood
    // ends up as the new level plus 2. Swapping these two lines would give one more.
    if (k == 1) save->blood = ren.baseSkill + 3;  // hero 2's skill sets the hit points
    ren.baseSkill += 1;
  } else {
    ren.basePower += 1;
  }
  // Saves the purchase and reprices every hero, because fewer coins can put other levels out of
  // reach.
  ShowText();
  return true;
}

// In these ten handlers the first digit is the hero from 1 to 5 and the second is 1 for power or 2
// for skill; but_32 buys hero 3's skill as Buy(2, true).
void UI_RenUpPower::but_11() {
  Buy(0, false);
}
void UI_RenUpPower::but_12() {
  Buy(0, true);
}
void UI_RenUpPower::but_21() {
  Buy(1, false);
}
void UI_RenUpPower::but_22() {
  Buy(1, true);
}
void UI_RenUpPower::but_31() {
  Buy(2, false);
}
void UI_RenUpPower::but_32() {
  Buy(2, true);
}
void UI_RenUpPower::but_41() {
  Buy(3, false);
}
void UI_RenUpPower::but_42() {
  Buy(3, true);
}
void UI_RenUpPower::but_51() {
  Buy(4, false);
}
void UI_RenUpPower::but_52() {
  Buy(4, true);
}

void UI_RenUpPower::Register(vt::TypeRegistry& registry) {
  // The two price arrays pass through Prices and ReadPrices as lists of five. A price written this
  // way can raise what Buy charges until the next refresh, but not lower it below the table's
  // price.
  registry.Add<UI_RenUpPower>("UI_RenUpPower")
      .Field("Txt_PowerLevel", &UI_RenUpPower::Txt_PowerLevel)
      .Field("Txt_PowerLevelCoin", &UI_RenUpPower::Txt_PowerLevelCoin)
      .Field("But_PowerLevel", &UI_RenUpPower::But_PowerLevel)
      .Field("Txt_SkillLevel", &UI_RenUpPower::Txt_SkillLevel)
      .Field("Txt_SkillLevelCoin", &UI_RenUpPower::Txt_SkillLevelCoin)
      .Field("But_SkillLevel", &UI_RenUpPower::But_SkillLevel)
      .Property(
          "int_powerCoin", [](const UI_RenUpPower& p) { return Prices(p.int_powerCoin); },
          [](UI_RenUpPower& p, const vt::Json& j) { p.int_powerCoin = ReadPrices(j); })
      .Property(
          "int_skillCoin", [](const UI_RenUpPower& p) { return Prices(p.int_skillCoin); },
          [](UI_RenUpPower& p, const vt::Json& j) { p.int_skillCoin = ReadPrices(j); })
      .Field("CoinAll", &UI_RenUpPower::CoinAll)
      .Operation("ShowText", &UI_RenUpPower::ShowText)
      .Operation("but_11", &UI_RenUpPower::but_11)
      .Operation("but_12", &UI_RenUpPower::but_12)
      .Operation("but_21", &UI_RenUpPower::but_21)
      .Operation("but_22", &UI_RenUpPower::but_22)
      .Operation("but_31", &UI_RenUpPower::but_31)
      .Operation("but_32", &UI_RenUpPower::but_32)
      .Operation("but_41", &UI_RenUpPower::but_41)
      .Operation("but_42", &UI_RenUpPower::but_42)
      .Operation("but_51", &UI_RenUpPower::but_51)
      .Operation("but_52", &UI_RenUpPower::but_52);
}
