#pragma once
// The combat part of the automation: the "state" section "enemies", the seven enemy slots of
// the play controller, each null or the enemy's fields under their own names (posID, bloodNow,
// bloodMax, shellNow, shellMax, waitRound, waitRoundNow, pow, Poison, PoisonTime,
// AttackPoisonTime, shellOff_Key). Absent while no play scene is loaded.

#include <optional>

#include "Engine/FieldCodec.h"

namespace vespertop {

class AutomationDriver;

// The seven slots now, or nothing when no play controller lives.
std::optional<vt::Json> EnemiesState();

void RegisterCombatCommands(AutomationDriver& driver);

}  // namespace vespertop
