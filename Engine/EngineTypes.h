#pragma once
// Registers the engine's own component classes with the type registry, so scenes and prefabs can
// name them: "MeshFilter", "MeshRenderer". Safe to call more than once.

namespace vt {

class TypeRegistry;

void RegisterEngineTypes(TypeRegistry& registry);
void RegisterEngineTypes();  // into TypeRegistry::Global()

}  // namespace vt
