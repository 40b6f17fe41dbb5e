// Compiled as the game's own files are: a front-end header is not found, so the game calls
// no platform code.
#include "Platform/Sdl/FrameClock.h"
#include "Script/Data/SystemGameData.h"
