// Compiled as the game's own files are: an app header is not found, so the game cannot
// depend on the executable.
#include "Script/Data/SystemGameData.h"
#include "app/Options.h"
