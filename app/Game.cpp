#include "app/Game.h"

#include "Engine/Files.h"
#include "Engine/TypeRegistry.h"
#include "Script/GameTypes.h"

namespace vespertop {

void RegisterAllTypes() { RegisterGameTypes(vt::TypeRegistry::Global()); }

std::filesystem::path ContentFolder(const Options& options) {
  if (options.contentDir) return *options.contentDir;
  return VESPERTOP_DEFAULT_CONTENT_DIR;
}

std::filesystem::path DataFolder(const Options& options) {
  if (options.dataDir) return *options.dataDir;
  return vt::DefaultDataFolder("vespertop");
}

vt::EngineConfig MakeEngineConfig(const Options& options) {
  vt::EngineConfig config;
  config.contentRoot = ContentFolder(options);
  config.dataFolder = DataFolder(options);
  config.seed = options.seed.value_or(1);
  return config;
}

}  // namespace vespertop
