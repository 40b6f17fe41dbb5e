#pragma once
// Draws the node's mesh (its MeshFilter) with a material. The component's enabled flag says
// whether it is drawn; `sortingOrder` orders renderers at the same distance from the camera
// (lower first, so higher ones are drawn over them). `sharedMaterial` is shared by every node
// made from the same template; material() gives the node its own copy by the same rule as
// MeshFilter::mesh(): made from the shared one on first use, then it is the node's material.
//
// In data, fields "texture" (a picture path) and "color" ([r, g, b, a]) set the material: the
// renderer gets its own material with them, and the value of each reads back from it.
//
// `clip` ([x, y, width, height] in world units, in the plane of the node facing the camera)
// masks the drawing: only the part of the mesh inside that rectangle shows. A width or height of
// 0 or less (the default) masks nothing.

#include <memory>

#include "Engine/Component.h"
#include "Engine/Material.h"
#include "Engine/Rect.h"

namespace vt {

class TypeRegistry;

class MeshRenderer : public Component {
 public:
  MeshRenderer() = default;
  explicit MeshRenderer(std::shared_ptr<Material> material) : sharedMaterial(std::move(material)) {}

  std::shared_ptr<Material> sharedMaterial;
  int sortingOrder = 0;
  Rect clip;  // world rectangle outside which nothing of the mesh is drawn (none when empty)

  bool clipped() const { return clip.width > 0 && clip.height > 0; }

  // This node's own material (made on first use; a default material if there is no shared one).
  Material* material();
  bool hasOwnMaterial() const;

  static void Register(TypeRegistry& registry);

 private:
  std::weak_ptr<Material> own_;  // the copy made by material(), while anything holds it
};

}  // namespace vt
