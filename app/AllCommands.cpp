/*
 * Fills one driver with each command group's handlers in a fixed sequence; because Register
 * overwrites, a name registered twice keeps the later group's handler.
 */
#include "app/AllCommands.h"

#include "app/CombatCommands.h"
#include "app/EngineCommands.h"
#include "app/GameCommands.h"
#include "app/MenuCommands.h"
#include "app/PlayCommands.h"
#include "app/StageCommands.h"

namespace vespertop {

void RegisterAllCommands(AutomationDriver& driver) {
  RegisterGameCommands(driver);
  RegisterEngineCommands(driver);
  RegisterPlayCommands(driver);
  RegisterCombatCommands(driver);
  RegisterMenuCommands(driver);
  RegisterStageCommands(driver);
}

}  // namespace vespertop
