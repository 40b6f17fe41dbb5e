// Compiled as the engine's own files are: a game header is not found, so the engine cannot
// depend on the game.
#include "Engine/Log.h"
#include "Script/Data/SystemGameData.h"
