#pragma once
// The combat part of the automation: the "state" section "enemies", the seven enemy slots of
// the play controller, each null or the enemy's fields under their own names (posID, bloodNow,
// bloodMax, shellNow, shellMax, waitRound, waitRoundNow, pow, Poison, PoisonTime,
// AttackPoisonTime, shellOff_Key), with "screen": [x, y], the enemy's screen point (the floor
// at its feet through the scene camera), and "badge": [x, y, w, h], the screen rectangle of the
// badge that shows its hit points, armour, poison and countdown (while it is shown); pixels from
// the bottom left. Absent while no play scene is loaded.
//   {"cmd":"spawn","count":n,"boss":false}   in an endless play, the stage's enemies leave
//        (without a death) and the position set for n enemies (1 to 7; boss or not) is placed
//        as a stage's is: its enemies stand 1 s later.

#include <optional>

#include "Engine/FieldCodec.h"

namespace vespertop {

class AutomationDriver;

// The seven slots now, or nothing when no play controller lives.
std::optional<vt::Json> EnemiesState();

void RegisterCombatCommands(AutomationDriver& driver);

}  // namespace vespertop
