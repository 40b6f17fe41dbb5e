// Fuzz target: the prefab and scene reader. The input is a node template (a prefab) or a scene
// ({"nodes": [...]}); it is built with the engine's component classes, runs one frame and is
// destroyed. Problems in the data must become log lines, never a crash or undefined behaviour.
//
// Only the engine's own component classes are registered: the game's controllers take their
// templates as authored, and what is fuzzed here is the reading of the data.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "Engine/Engine.h"
#include "Engine/EngineTypes.h"
#include "Engine/NullPlatform.h"
#include "Engine/Resources.h"
#include "Engine/TypeRegistry.h"
#include "Engine/World.h"
#include "Platform/Posix/PosixStorage.h"

#ifndef VESPERTOP_CONTENT_DIR
#define VESPERTOP_CONTENT_DIR "."
#endif

namespace {
vt::PosixStorage* files = nullptr;
vt::NullPlatform* platform = nullptr;
vt::Engine* engine = nullptr;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vt::RegisterEngineTypes(vt::TypeRegistry::Global());
  files = new vt::PosixStorage();
  platform = new vt::NullPlatform(*files);
  vt::EngineConfig config;
  config.contentRoot = VESPERTOP_CONTENT_DIR;  // nested "prefab" references reach real ones
  config.dataFolder = "/nonexistent-vespertop-fuzz";
  engine = new vt::Engine(*platform, std::move(config));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // The readers parse content files with the plain JSON parser; so does this.
  vt::Json json = vt::Json::parse(text, nullptr, false);
  if (json.is_discarded()) return 0;

  vt::World& world = engine->world();
  if (json.is_object() && json.contains("nodes")) {
    // As the scene manager builds a scene.
    if (json["nodes"].is_array()) {
      vt::Instantiator builder(world, engine->resources(), engine->log());
      world.BeginBuild();
      for (const vt::Json& node : json["nodes"]) builder.Build(node, nullptr, "scene Fuzz");
      world.EndBuild();
    }
  } else {
    vt::Prefab prefab;
    prefab.path = "Fuzz/Input";
    prefab.data = std::move(json);
    engine->Instantiate(prefab);
  }
  platform->StepFrames(*engine, 1);
  world.DestroyAll();
  platform->StepFrames(*engine, 1);
  engine->log().TakeNew();  // the log is a ring, but keep each run's lines out of the next
  return 0;
}
