// Compiled as the engine's own files are: an engine header is found.
#include "Engine/Log.h"
