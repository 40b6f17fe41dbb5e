/*
 * Offers the upgrade panel's prices and coins to the automation, reading them from the live menu
 * each time the function is called.
 */
#include "app/MenuCommands.h"

#include <cstdint>

#include "Script/Menu/MainMenu.h"
#include "Script/Menu/UI_RenUpPower.h"
#include "app/AutomationDriver.h"
#include "app/StateSections.h"

namespace vespertop {

std::optional<vt::Json> UpgradesState() {
  MainMenu* menu = MainMenu::Self();
  // Either the menu or its panel can be missing, and both cases end in nullopt.
  const UI_RenUpPower* panel = menu ? menu->uiRenUp.get() : nullptr;
  if (!panel) return std::nullopt;
  vt::Json power = vt::Json::array(), skill = vt::Json::array();
  for (uint64_t p : panel->int_powerCoin) power.push_back(p);
  for (uint64_t p : panel->int_skillCoin) skill.push_back(p);
  vt::Json j = vt::Json::object();
  j["int_powerCoin"] = std::move(power);
  j["int_skillCoin"] = std::move(skill);
  j["CoinAll"] = panel->CoinAll;
  return j;
}

void RegisterMenuCommands(AutomationDriver& driver) {
  // Passes a function, not a value, so no menu need exist at registration.
  AddStateSection(driver, "upgrades", [] { return UpgradesState(); });
}

}  // namespace vespertop
