#pragma once
// MeshAnim crops a four-vertex quad to a sub-rectangle of itself: vertices and texture
// coordinates are cut by the same fractions, so the visible part of the picture grows or shrinks
// while the picture itself stays where it was. A clip is a V4 (left, right, up, down) of fractions
// of the quad as it was at Init: left and right along its width from the left edge, up and down
// along its height from the bottom edge; (0, 1, 1, 0) is the whole quad.
//
// A corner order lists the quad's vertex indices at its right-top, right-bottom, left-bottom and
// left-top corners; the class-level tables are ready-made orders for common layouts.

#include <array>
#include <vector>

#include "Engine/Component.h"
#include "Engine/Math.h"
#include "Engine/Object.h"
#include "Script/Tween/MiniItween.h"

namespace vt {
class MeshFilter;
class TypeRegistry;
}  // namespace vt

namespace ForMiniItween {

class MeshAnim : public vt::Component {
 public:
  // The plane of the quad: XY (vertical axis y) or XZ (vertical axis z).
  enum class XYZ : int { XY = 0, XZ = 1 };

  static const std::array<int, 4> vertexIndexType_1;  // (3, 1, 0, 2)
  static const std::array<int, 4> vertexIndexType_2;  // (3, 2, 1, 0)
  static const std::array<int, 4> vectexIndexType_3;  // (1, 3, 2, 0)
  static const std::array<int, 4> vectexIndexType_4;  // (1, 3, 2, 0), the same as the third

  std::array<int, 4> vertexIndex{};      // this quad's corner order
  vt::Ref<vt::MeshFilter> myMeshFilter;  // where the mesh comes from
  XYZ myXYZ = XYZ::XY;
  std::vector<vt::Vector2> v2_Vt;  // texture coordinates as they were at Init
  std::vector<vt::Vector3> v3_V;   // vertices as they were at Init
  V4 curClip;                      // the clip last applied

  MeshAnim() = default;
  // Performs Init(vertexIndex) as soon as the component is on its node.
  explicit MeshAnim(const std::array<int, 4>& vertexIndex)
      : pendingInit_(vertexIndex), hasPendingInit_(true) {}

  static void Register(vt::TypeRegistry& registry);

  void Awake() override;

  // Takes the node's mesh holder and a copy of the node's own mesh as it is now. Logs
  // "Can not find MeshFilter" or "Vertex count is not 4" (errors) and returns false when it
  // cannot; the component then has no geometry and clips do nothing.
  bool Init(const std::array<int, 4>& vertexIndex);
  // True once Init succeeded.
  bool hasGeometry() const;

  void SetClip(const V4& v4);
  // Crops the quad, starting again from the copies taken at Init. On the XY plane every corner's
  // z becomes 0, on the XZ plane every corner's y.
  void SetClip(float left, float right, float up, float down);

 private:
  std::array<int, 4> pendingInit_{};
  bool hasPendingInit_ = false;
};

}  // namespace ForMiniItween
