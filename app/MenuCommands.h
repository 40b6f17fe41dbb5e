#pragma once
// The menu's part of the automation: the "state" section "upgrades", the upgrade panel's
// current prices and coins while the menu is loaded:
//   {"int_powerCoin": [5 numbers], "int_skillCoin": [5 numbers], "CoinAll": n}
// Absent while no menu is loaded.

#include <optional>

#include "Engine/FieldCodec.h"

namespace vespertop {

class AutomationDriver;

// The upgrade panel's prices and coins now, or nothing when no menu (or no panel) lives.
std::optional<vt::Json> UpgradesState();

void RegisterMenuCommands(AutomationDriver& driver);

}  // namespace vespertop
