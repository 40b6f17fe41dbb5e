#include "Engine/EngineTypes.h"

#include "Engine/MeshFilter.h"
#include "Engine/MeshRenderer.h"
#include "Engine/TypeRegistry.h"

namespace vt {

// Meshes and materials are shared objects made by code (or, later, by resource loading), not
// values stored field by field, so these two register their type names only.
void RegisterEngineTypes(TypeRegistry& registry) {
  registry.Add<MeshFilter>("MeshFilter");
  registry.Add<MeshRenderer>("MeshRenderer");
}

void RegisterEngineTypes() {
  RegisterEngineTypes(TypeRegistry::Global());
}

}  // namespace vt
