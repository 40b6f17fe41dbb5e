#include "app/Game.h"

#include "Engine/Storage.h"
#include "Engine/TypeRegistry.h"
#include "Script/GameTypes.h"

namespace vespertop {

void RegisterAllTypes() {
  RegisterGameTypes(vt::TypeRegistry::Global());
}

std::filesystem::path ContentFolder(const Options& options) {
  if (options.contentDir) return *options.contentDir;
  // Next to the executable, or where `cmake --install` puts it beside bin/, else the source
  // tree the game was built from.
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const std::filesystem::path dir = exe.parent_path();
    for (const std::filesystem::path& c : {dir, dir / ".." / "share" / "vespertop"}) {
      if (std::filesystem::is_directory(c / "Scenes", ec) &&
          std::filesystem::is_directory(c / "Resources", ec))
        return c.lexically_normal();
    }
  }
  return VESPERTOP_DEFAULT_CONTENT_DIR;
}

std::filesystem::path DataFolder(const Options& options, vt::Storage& storage) {
  if (options.dataDir) return *options.dataDir;
  return storage.DataFolder("vespertop");
}

vt::EngineConfig MakeEngineConfig(const Options& options, vt::Storage& storage) {
  vt::EngineConfig config;
  config.contentRoot = ContentFolder(options);
  config.dataFolder = DataFolder(options, storage);
  // Content the build makes (the game's font) when running from the build tree.
  std::error_code ec;
  if (std::filesystem::is_directory(VESPERTOP_GENERATED_CONTENT_DIR, ec))
    config.extraContentRoots.push_back(VESPERTOP_GENERATED_CONTENT_DIR);
  config.seed = options.seed.value_or(1);
  return config;
}

}  // namespace vespertop
