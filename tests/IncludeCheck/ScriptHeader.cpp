// Compiled as the game's own files are: a game header (and the engine it uses) is found.
#include "Script/Data/SystemGameData.h"
