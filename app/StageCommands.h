#pragma once
// The HUD's part of the automation: the "state" section "hud" with the three end panels
// (win_WINOBJ, win_LOSEOBJ, win_ENDOBJ, each {"shown": true|false}), the level label
// (levelTxt), the kill and reward labels (Coin, a list) and the player's bar (blood). Absent
// while no play HUD lives.

#include <optional>

#include "Engine/FieldCodec.h"

namespace vespertop {

class AutomationDriver;

// The HUD now, or nothing when no play controller with a HUD lives.
std::optional<vt::Json> HudState();

void RegisterStageCommands(AutomationDriver& driver);

}  // namespace vespertop
