/*
 * Splits a renderer's material from the shared one on first write: material() copies it, remembers
 * the copy weakly and returns it. The data setters go through material(), so a colour or texture
 * set on one node leaves other holders of the shared material unchanged, while the getters read
 * sharedMaterial directly and cause no copy.
 */
#include "Engine/MeshRenderer.h"

#include "Engine/TypeRegistry.h"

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

void MeshRenderer::Register(TypeRegistry& registry) {
  registry.Add<MeshRenderer>("MeshRenderer")
      .Field("sortingOrder", &MeshRenderer::sortingOrder)
      .Field("clip", &MeshRenderer::clip)
      .Property(
          "texture",
          [](const MeshRenderer& r) -> Json {
            return r.sharedMaterial ? Json(r.sharedMaterial->mainTexture()) : Json("");
          },
          [](MeshRenderer& r, const Json& j) {
            // Whichever setter runs first makes the copy and the other reuses it, so both values
            // end up on one material.
            r.material()->SetMainTexture(FieldCodec<std::string>::Read(j));
          })
      .Property(
          "color",
          [](const MeshRenderer& r) {
            return FieldCodec<Color>::Write(r.sharedMaterial ? r.sharedMaterial->color()
                                                             : Color::White());
          },
          [](MeshRenderer& r, const Json& j) {
            r.material()->SetColor(FieldCodec<Color>::Read(j));
          });
}

}  // namespace vt
