/*
 * Crops a quad by rewriting its four corners, always working from copies of the vertices and
 * texture coordinates that Init takes. Init has to succeed before SetClip does anything; SetClip
 * asks hasGeometry first, then writes positions, texture coordinates and curClip in that order.
 * Since the copies never change between clips, repeated clips do not compound.
 */
#include "Script/Tween/MeshAnim.h"

#include "Engine/Engine.h"
#include "Engine/MeshFilter.h"
#include "Engine/Node.h"
#include "Engine/TypeRegistry.h"
#include "Engine/World.h"

namespace ForMiniItween {

const std::array<int, 4> MeshAnim::vertexIndexType_1{3, 1, 0, 2};
const std::array<int, 4> MeshAnim::vertexIndexType_2{3, 2, 1, 0};
const std::array<int, 4> MeshAnim::vectexIndexType_3{1, 3, 2, 0};
const std::array<int, 4> MeshAnim::vectexIndexType_4{1, 3, 2, 0};

namespace {
// Range check only, so that the entries can index a four-element array; a repeated index passes.
bool IsCornerOrder(const std::array<int, 4>& order) {
  for (int i : order)
    if (i < 0 || i > 3) return false;
  return true;
}
}  // namespace

// Everything a MeshAnim holds is taken from the mesh at run time; scene data stores none of it.
void MeshAnim::Register(vt::TypeRegistry& registry) {
  registry.Add<MeshAnim>("MeshAnim");
}

// The constructor cannot look for a mesh holder because it has no node yet, so Init waits until
// here. The flag is cleared first, so the stored order is used once.
void MeshAnim::Awake() {
  if (!hasPendingInit_) return;
  hasPendingInit_ = false;
  Init(pendingInit_);
}

bool MeshAnim::Init(const std::array<int, 4>& order) {
  curClip = V4(0, 1, 1, 0);
  vt::MeshFilter* filter = GetComponent<vt::MeshFilter>();
  myMeshFilter = filter;
  if (!filter) {
    engine().log().Error("Can not find MeshFilter");
    return false;
  }
  vt::Mesh* mesh = filter->mesh();
  // SetClip indexes exactly four corners, so other meshes are turned away before anything is
  // copied.
  if (mesh->vertexCount() != 4) {
    engine().log().Error("Vertex count is not 4");
    return false;
  }
  vertexIndex = order;
  v2_Vt = mesh->uv();
  v3_V = mesh->vertices();
  return true;
}

bool MeshAnim::hasGeometry() const {
  return myMeshFilter && v3_V.size() == 4 && IsCornerOrder(vertexIndex);
}

void MeshAnim::SetClip(const V4& v4) {
  SetClip(v4.x, v4.y, v4.z, v4.a);
}

void MeshAnim::SetClip(float left, float right, float up, float down) {
  // Without geometry (Init failed, or the mesh holder is gone) there is nothing to crop.
  if (!hasGeometry()) return;
  vt::Mesh* mesh = myMeshFilter->mesh();
  std::vector<vt::Vector3> vertices = mesh->vertices();
  // The mesh may have been given other vertices since Init, so its present size is checked too.
  if (vertices.size() != 4) return;

  const auto i0 = static_cast<size_t>(vertexIndex[0]);  // right-top
  const auto i1 = static_cast<size_t>(vertexIndex[1]);  // right-bottom
  const auto i2 = static_cast<size_t>(vertexIndex[2]);  // left-bottom
  const auto i3 = static_cast<size_t>(vertexIndex[3]);  // left-top
  const std::vector<vt::Vector3>& V = v3_V;
  const bool xy = myXYZ == XYZ::XY;

  // Left edge plus a fraction of the width: for a quad from x = 0 to 10, left 0.25 and right 0.75
  // give 2.5 and 7.5.
  const float x0 = V[i3].x;
  const float width = V[i0].x - x0;
  const float rightX = x0 + width * right;
  const float leftX = x0 + width * left;
  const float bottom0 = xy ? V[i1].y : V[i1].z;
  const float height = (xy ? V[i0].y : V[i0].z) - bottom0;
  const float top = bottom0 + height * up;
  const float bottom = bottom0 + height * down;
  // The vertical value goes on the plane's vertical axis; the other axis becomes 0.
  auto corner = [xy](float x, float vertical) {
    return xy ? vt::Vector3(x, vertical, 0) : vt::Vector3(x, 0, vertical);
  };
  vertices[i0] = corner(rightX, top);
  vertices[i1] = corner(rightX, bottom);
  vertices[i2] = corner(leftX, bottom);
  vertices[i3] = corner(leftX, top);
  mesh->SetVertices(std::move(vertices));

  std::vector<vt::Vector2> uv = mesh->uv();
  // A mesh without four texture coordinates is still cropped, in its positions only.
  if (v2_Vt.size() == 4 && uv.size() == 4) {
    const std::vector<vt::Vector2>& T = v2_Vt;
    const float u0 = T[i3].x;
    const float uWidth = T[i0].x - u0;
    const float v0 = T[i1].y;
    const float vHeight = T[i0].y - v0;
    uv[i0] = {u0 + uWidth * right, v0 + vHeight * up};
    uv[i1] = {u0 + uWidth * right, v0 + vHeight * down};
    uv[i2] = {u0 + uWidth * left, v0 + vHeight * down};
    uv[i3] = {u0 + uWidth * left, v0 + vHeight * up};
    mesh->SetUv(std::move(uv));
  }

  // Recorded only once a clip was applied; MiniItween::MeshTo starts from this value.
  curClip.x = left;
  curClip.y = right;
  curClip.z = up;
  curClip.a = down;
}

}  // namespace ForMiniItween
