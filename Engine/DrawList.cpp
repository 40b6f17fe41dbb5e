/*
 * Flattens the scene into the plain lists a renderer consumes. The tree is walked once, and the
 * meshes and texts found are then repeated for each active camera, since depth, order and mask
 * position depend on the view. Each camera's entries form one contiguous run, tied to it by its
 * index in the camera list. The UI is appended last and does not depend on there being a camera.
 */
#include "Engine/DrawList.h"

#include <algorithm>
#include <numeric>

#include "Engine/Camera.h"
#include "Engine/Engine.h"
#include "Engine/Material.h"
#include "Engine/Mesh.h"
#include "Engine/MeshFilter.h"
#include "Engine/MeshRenderer.h"
#include "Engine/TextMesh.h"

namespace vt {
namespace {

// What the scene has to draw, found in one walk of the tree, in scene order.
struct SceneItems {
  std::vector<std::pair<const MeshRenderer*, const MeshFilter*>> meshes;
  std::vector<const TextMesh*> texts;
};

// Visits a node before its children, and children in order; the stable sorts later fall back on
// this order for ties.
void Collect(const Node& node, SceneItems& items) {
  // An inactive node hides its whole subtree.
  if (!node.activeInHierarchy() || node.IsDestroyRequested()) return;
  const MeshRenderer* renderer = nullptr;
  const MeshFilter* filter = nullptr;
  for (const auto& c : node.components()) {
    if (c->IsDestroyRequested()) continue;
    // A filter only holds the mesh; the renderer's and the text's enabled flags say "drawn".
    if (auto* f = dynamic_cast<const MeshFilter*>(c.get())) {
      // The first filter and the first enabled renderer on a node are paired, whichever comes
      // first among the components, so the pairing has to wait until the loop ends. Every enabled
      // text is kept.
      if (!filter) filter = f;
    } else if (!c->enabled()) {
      continue;
    } else if (auto* r = dynamic_cast<const MeshRenderer*>(c.get())) {
      if (!renderer) renderer = r;
    } else if (auto* t = dynamic_cast<const TextMesh*>(c.get())) {
      items.texts.push_back(t);
    }
  }
  if (renderer && filter && filter->sharedMesh) items.meshes.emplace_back(renderer, filter);
  for (const auto& child : node.children()) Collect(*child, items);
}

// One shared instance that lives as long as the process, so the raw pointers that draw lists hold
// to it stay valid.
const Material& DefaultMaterial() {
  static const Material material;
  return material;
}

// Column 3 of the model matrix is the node's world position, so depth is measured at the node's
// origin, not at the nearest vertex. Larger values are farther away.
float ViewDepth(const Matrix4& view, const Matrix4& model) {
  return (view * model[3]).z;
}

// A renderer's world mask on the camera's screen, in pixels from the bottom left: the rectangle
// lies in the plane of the node's depth.
void ProjectClip(const DrawCamera& dc, const MeshRenderer& renderer, const Matrix4& model,
                 DrawMesh& m) {
  const Rect& c = renderer.clip;
  const float z = model[3].z;
  const Matrix4 vp = dc.projection * dc.view;
  // The bounds start inverted so that the first corner replaces them all. Taking the minimum and
  // maximum also keeps width and height non-negative when the projection swaps the two corners.
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  const Vector3 corners[2] = {{c.x, c.y, z}, {c.xMax(), c.yMax(), z}};
  for (const Vector3& corner : corners) {
    const Vector4 p = vp * Vector4(corner, 1.0f);
    // Returning here leaves m.clipped false, so the mesh is listed without a mask.
    if (!(p.w > 1e-6f)) return;  // behind the camera: no mask can be placed
    // Normalised -1..1 becomes a pixel inside the viewport: with x = 0 and w = 720, a value of 0.5
    // maps to 0.75 * 720 = 540.
    const float sx =
        static_cast<float>(dc.x) + (p.x / p.w * 0.5f + 0.5f) * static_cast<float>(dc.w);
    const float sy =
        static_cast<float>(dc.y) + (p.y / p.w * 0.5f + 0.5f) * static_cast<float>(dc.h);
    x0 = std::min(x0, sx), x1 = std::max(x1, sx);
    y0 = std::min(y0, sy), y1 = std::max(y1, sy);
  }
  m.clipped = true;
  m.clipX = x0, m.clipY = y0, m.clipW = x1 - x0, m.clipH = y1 - y0;
}

}  // namespace

void BuildDrawList(Engine& engine, DrawList& list) {
  list.Clear();
  Platform& platform = engine.platform();
  list.screenW = platform.screenWidth();
  list.screenH = platform.screenHeight();

  std::vector<Camera*> cameras;
  for (Camera* c : engine.world().FindAll<Camera>())
    if (c->isActiveAndEnabled()) cameras.push_back(c);
  // Stable, so cameras of equal depth keep the order in which FindAll returned them.
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](Camera* a, Camera* b) { return a->depth < b->depth; });

  SceneItems items;
  if (!cameras.empty())
    for (const auto& root : engine.world().roots()) Collect(*root, items);

  for (size_t ci = 0; ci < cameras.size(); ++ci) {
    const Camera& cam = *cameras[ci];
    DrawCamera dc;
    dc.view = cam.viewMatrix();
    dc.projection = cam.projectionMatrix(list.screenW, list.screenH);
    const Rect r = cam.pixelRect(list.screenW, list.screenH);
    dc.x = static_cast<int>(r.x), dc.y = static_cast<int>(r.y);
    dc.w = static_cast<int>(r.width), dc.h = static_cast<int>(r.height);
    dc.depth = cam.depth;
    dc.clearFlags = static_cast<int>(cam.clearFlags);
    dc.background = cam.backgroundColor;
    dc.fog = engine.renderSettings();
    // dc.fog is a copy, so switching fog off here leaves the engine's settings and the other
    // cameras alone.
    if (!cam.fog) dc.fog.fog = false;
    list.cameras.push_back(dc);

    // Marks where this camera's run begins; sorting from here leaves the runs of earlier cameras
    // untouched.
    const size_t firstMesh = list.meshes.size();
    for (const auto& [renderer, filter] : items.meshes) {
      DrawMesh m;
      m.camera = static_cast<int>(ci);
      // The list borrows meshes and materials through raw pointers, so it must not be used after
      // they are gone.
      m.mesh = filter->sharedMesh.get();
      m.material = renderer->sharedMaterial ? renderer->sharedMaterial.get() : &DefaultMaterial();
      m.model = renderer->node().localToWorld();
      m.viewDepth = ViewDepth(dc.view, m.model);
      m.sortingOrder = renderer->sortingOrder;
      if (renderer->clipped()) ProjectClip(dc, *renderer, m.model, m);
      list.meshes.push_back(m);
    }
    // Back to front; at equal distance the higher sorting order is drawn later, over the others.
    std::stable_sort(list.meshes.begin() + static_cast<std::ptrdiff_t>(firstMesh),
                     list.meshes.end(), [](const DrawMesh& a, const DrawMesh& b) {
                       // Depths are compared exactly: sortingOrder decides only between identical
                       // values, and even a tiny difference in depth overrides it.
                       if (a.viewDepth != b.viewDepth) return a.viewDepth > b.viewDepth;
                       return a.sortingOrder < b.sortingOrder;
                     });

    const size_t firstText = list.texts.size();
    for (const TextMesh* t : items.texts) {
      if (t->text.empty()) continue;
      DrawText3D d;
      d.camera = static_cast<int>(ci);
      d.text = t->text;
      d.model = t->node().localToWorld();
      d.characterSize = t->characterSize;
      d.fontSize = t->fontSize;
      d.color = t->color;
      d.anchor = static_cast<int>(t->anchor);
      d.alignment = static_cast<int>(t->alignment);
      d.viewDepth = ViewDepth(dc.view, d.model);
      d.outlineColor = t->outlineColor;
      d.outlineWidth = t->outlineWidth;
      list.texts.push_back(std::move(d));
    }
    // Texts have no sorting order, so those at equal depth stay in scene order.
    std::stable_sort(
        list.texts.begin() + static_cast<std::ptrdiff_t>(firstText), list.texts.end(),
        [](const DrawText3D& a, const DrawText3D& b) { return a.viewDepth > b.viewDepth; });
  }

  engine.ui().AppendTo(list);
}

}  // namespace vt
