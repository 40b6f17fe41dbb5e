/*
 * Tells a node's private mesh from a shared one by comparing sharedMesh with a weak reference to
 * the copy last made here, so assigning another sharedMesh ends the ownership with no further
 * call. The registered properties write the same pointer: both setters install a newly built mesh
 * and clear the weak reference, so the next mesh() call copies it before handing it out for
 * change.
 */
#include "Engine/MeshFilter.h"

#include <string>

#include "Engine/TypeRegistry.h"

namespace vt {

bool MeshFilter::hasOwnMesh() const {
  // An expired or unset own_ locks to null. Without the test for that, it would equal a null
  // sharedMesh and mesh() would return null instead of making an empty mesh.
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
            // The bounds start inverted so that the first vertex sets both. Corners at x -1 and 1,
            // y -0.5 and 0.5 give [2, 1].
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
          })
      .Property(
          "mesh",
          [](const MeshFilter& f) -> Json {
            if (!f.sharedMesh) return nullptr;
            return Json{
                {"vertices", FieldCodec<std::vector<Vector3>>::Write(f.sharedMesh->vertices())},
                {"uv", FieldCodec<std::vector<Vector2>>::Write(f.sharedMesh->uv())},
                {"triangles", FieldCodec<std::vector<int>>::Write(f.sharedMesh->triangles())}};
          },
          [](MeshFilter& f, const Json& j) {
            // Any mesh given whole: {"vertices": [[x, y, z]...], "uv": [[u, v]...] (one per
            // vertex, or none), "triangles": [i, j, k, ...]}. Nothing changes unless all of it
            // reads and every triangle names vertices that exist.
            if (!j.is_object())
              throw FieldError("a mesh is an object of vertices, uv and triangles");
            for (const auto& [key, value] : j.items())
              if (key != "vertices" && key != "uv" && key != "triangles")
                throw FieldError("a mesh has no part \"" + key + "\"");
            auto vertices =
                FieldCodec<std::vector<Vector3>>::Read(j.value("vertices", Json::array()));
            auto uv = FieldCodec<std::vector<Vector2>>::Read(j.value("uv", Json::array()));
            auto triangles =
                FieldCodec<std::vector<int>>::Read(j.value("triangles", Json::array()));
            if (!uv.empty() && uv.size() != vertices.size())
              throw FieldError("a mesh needs one uv per vertex or none (" +
                               std::to_string(uv.size()) + " for " +
                               std::to_string(vertices.size()) + " vertices)");
            if (triangles.size() % 3 != 0)
              throw FieldError("a mesh's triangles come in threes of vertex indices");
            // With 4 vertices, indices 0 to 3 pass and 4 throws; with no vertices, any index
            // throws.
            for (int i : triangles)
              if (i < 0 || static_cast<size_t>(i) >= vertices.size())
                throw FieldError("a triangle names vertex " + std::to_string(i) + " of " +
                                 std::to_string(vertices.size()));
            // Every check lies above this line, so a refused value leaves the filter holding its
            // old mesh.
            auto mesh = std::make_shared<Mesh>();
            mesh->SetVertices(std::move(vertices));
            mesh->SetUv(std::move(uv));
            mesh->SetTriangles(std::move(triangles));
            f.sharedMesh = std::move(mesh);
            f.own_.reset();
          });
}

}  // namespace vt
