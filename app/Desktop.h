#pragma once
// The game on SDL2: in a window, as a picture of one moment, or under the automation driver
// with every frame drawn offscreen. Only built with the desktop front end.

#include "app/Options.h"

namespace vespertop {

// Opens the window on the scene and runs until it is closed. Exit status.
int RunWindow(const Options& options);
// Runs the scene --seconds of game time in whole 1/60 s frames, offscreen, and writes the last
// frame to the --screenshot file.
int RunScreenshot(const Options& options);
class AutomationDriver;

// The automation driver on the offscreen platform: the commands `registerCommands` adds, and
// "screenshot".
int RunRenderedAutomation(const Options& options, void (*registerCommands)(AutomationDriver&));

}  // namespace vespertop
