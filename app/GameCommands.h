#pragma once
// The automation commands of the game: load, step, state, statics, log, save, set_save, quit.

namespace vespertop {

class AutomationDriver;

void RegisterGameCommands(AutomationDriver& driver);

}  // namespace vespertop
