#pragma once
// Every automation command of the game, in the order they build on each other: the core
// commands, the engine's (pointer, click, ui), then each part of the game's (the board, combat,
// the menu, the play HUD). The plain driver, the drawing driver (--render) and the tests all take
// this one list.

namespace vespertop {

class AutomationDriver;

void RegisterAllCommands(AutomationDriver& driver);

}  // namespace vespertop
