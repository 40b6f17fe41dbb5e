#include "Engine/MeshRenderer.h"

namespace vt {

bool MeshRenderer::hasOwnMaterial() const {
  const std::shared_ptr<Material> own = own_.lock();
  return own && own == sharedMaterial;
}

Material* MeshRenderer::material() {
  if (!hasOwnMaterial()) {
    sharedMaterial =
        sharedMaterial ? std::make_shared<Material>(*sharedMaterial) : std::make_shared<Material>();
    own_ = sharedMaterial;
  }
  return sharedMaterial.get();
}

}  // namespace vt
