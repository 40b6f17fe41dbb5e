#pragma once
// Setting up the engine for the game: the registry of every component class, the content folder
// and the data folder.

#include <filesystem>

#include "Engine/Engine.h"
#include "app/Options.h"

namespace vespertop {

// Registers every engine and game component class (safe to call more than once).
void RegisterAllTypes();

// Where Resources/ and Scenes/ are: --content, else the build's source folder.
std::filesystem::path ContentFolder(const Options& options);
// Where the save file lives: --data-dir, else the storage's data folder for the game.
std::filesystem::path DataFolder(const Options& options, vt::Storage& storage);

vt::EngineConfig MakeEngineConfig(const Options& options, vt::Storage& storage);

}  // namespace vespertop
