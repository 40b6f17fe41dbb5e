#include "Engine/MeshFilter.h"

namespace vt {

bool MeshFilter::hasOwnMesh() const {
  const std::shared_ptr<Mesh> own = own_.lock();
  return own && own == sharedMesh;
}

Mesh* MeshFilter::mesh() {
  if (!hasOwnMesh()) {
    sharedMesh = sharedMesh ? std::make_shared<Mesh>(*sharedMesh) : std::make_shared<Mesh>();
    own_ = sharedMesh;
  }
  return sharedMesh.get();
}

}  // namespace vt
