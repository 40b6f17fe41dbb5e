#pragma once

// The hero upgrade panel: for each of the five heroes its power and skill levels, the price of
// the next level of each (green when affordable, red otherwise) and the buttons that buy them.
// Buying hero 2's skill also raises the player's starting hit points.

#include <array>
#include <cstdint>
#include <vector>

#include "Engine/Component.h"
#include "Script/Data/SceneLink.h"

namespace vt {
class Button;
class Text;
class TypeRegistry;
}  // namespace vt
struct RenPrice;

class UI_RenUpPower : public vt::Component {
 public:
  // One entry per hero, heroes 1 to 5 at indexes 0 to 4.
  std::vector<SceneLink<vt::Text>> Txt_PowerLevel;
  std::vector<SceneLink<vt::Text>> Txt_PowerLevelCoin;
  std::vector<SceneLink<vt::Button>> But_PowerLevel;
  std::vector<SceneLink<vt::Text>> Txt_SkillLevel;
  std::vector<SceneLink<vt::Text>> Txt_SkillLevelCoin;
  std::vector<SceneLink<vt::Button>> But_SkillLevel;
  std::array<uint64_t, 5> int_powerCoin{};  // the power prices of the last refresh
  std::array<uint64_t, 5> int_skillCoin{};  // the skill prices of the last refresh
  uint64_t CoinAll = 0;                     // the coins owned at the last refresh

  // The price of the next level from `level`: base x factor^(level - 1) in single precision,
  // rounded to the nearest whole number (halves to even). A price that fits a signed 32-bit
  // number is that number; a larger one stays exact (and past what a uint64 holds, it is the
  // largest uint64), so no level is ever sold below its price.
  static uint64_t Price(float basePrice, float factor, int32_t level);
  static uint64_t PowerPrice(const RenPrice& row, int32_t basePower);
  static uint64_t SkillPrice(const RenPrice& row, int32_t baseSkill);

  // The refresh: click, save, then the coins, levels, prices and buttons.
  void ShowText();

  // The purchases: hero (first digit) power (second digit 1) or skill (2). A purchase whose
  // price exceeds the coins does nothing, whatever state its button is in.
  void but_11();
  void but_12();
  void but_21();
  void but_22();
  void but_31();
  void but_32();
  void but_41();
  void but_42();
  void but_51();
  void but_52();

  // Buys the next power (skill false) or skill level of hero index `hero`; false if refused.
  bool Buy(int hero, bool skill);

  void Start() override;

  static void Register(vt::TypeRegistry& registry);
};
