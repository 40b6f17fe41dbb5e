#include "Engine/MeshFilter.h"

#include "Engine/TypeRegistry.h"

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

void MeshFilter::Register(TypeRegistry& registry) {
  registry.Add<MeshFilter>("MeshFilter")
      .Property(
          "quad",
          [](const MeshFilter& f) -> Json {
            // The size of the mesh's extent in X and Y, for a four-cornered mesh.
            if (!f.sharedMesh || f.sharedMesh->vertexCount() != 4) return nullptr;
            Vector2 lo(1e30f), hi(-1e30f);
            for (const Vector3& v : f.sharedMesh->vertices()) {
              lo = glm::min(lo, Vector2(v));
              hi = glm::max(hi, Vector2(v));
            }
            return FieldCodec<Vector2>::Write(hi - lo);
          },
          [](MeshFilter& f, const Json& j) {
            const Vector2 size = FieldCodec<Vector2>::Read(j);
            f.sharedMesh = std::make_shared<Mesh>(Mesh::Quad(size.x, size.y));
            f.own_.reset();
          });
}

}  // namespace vt
