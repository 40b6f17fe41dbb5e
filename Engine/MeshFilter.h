#pragma once
// The mesh holder of a node. `sharedMesh` is the mesh as loaded: every node made from the same
// template points at the same Mesh, and a change through it shows on all of them. mesh() gives
// the node its own copy instead: the first call copies the shared mesh, makes the copy this
// node's mesh (sharedMesh then points at it too) and returns it; later calls return the same
// copy until someone assigns another sharedMesh.
//
// In data, field "quad": [width, height] gives the filter a new Mesh::Quad of that size, and
// field "mesh": {"vertices": [[x, y, z], ...], "uv": [[u, v], ...], "triangles": [...]} any
// other mesh (uv one per vertex or none; every triangle index naming a vertex).

#include <memory>

#include "Engine/Component.h"
#include "Engine/Mesh.h"

namespace vt {

class TypeRegistry;

class MeshFilter : public Component {
 public:
  MeshFilter() = default;
  explicit MeshFilter(std::shared_ptr<Mesh> mesh) : sharedMesh(std::move(mesh)) {}

  std::shared_ptr<Mesh> sharedMesh;

  // This node's own mesh (made on first use; an empty mesh if there is no shared one).
  Mesh* mesh();
  // True once this node has its own copy and it is still the node's mesh.
  bool hasOwnMesh() const;

  static void Register(TypeRegistry& registry);

 private:
  std::weak_ptr<Mesh> own_;  // the copy made by mesh(), while anything holds it
};

}  // namespace vt
