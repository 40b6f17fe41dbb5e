#pragma once
// Draws the node's mesh (its MeshFilter) with a material. The component's enabled flag says
// whether it is drawn. `sharedMaterial` is shared by every node made from the same template;
// material() gives the node its own copy by the same rule as MeshFilter::mesh(): made from the
// shared one on first use, then it is the node's material.

#include <memory>

#include "Engine/Component.h"
#include "Engine/Material.h"

namespace vt {

class MeshRenderer : public Component {
 public:
  MeshRenderer() = default;
  explicit MeshRenderer(std::shared_ptr<Material> material) : sharedMaterial(std::move(material)) {}

  std::shared_ptr<Material> sharedMaterial;

  // This node's own material (made on first use; a default material if there is no shared one).
  Material* material();
  bool hasOwnMaterial() const;

 private:
  std::weak_ptr<Material> own_;  // the copy made by material(), while anything holds it
};

}  // namespace vt
