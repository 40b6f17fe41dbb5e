#pragma once
// What one frame draws, built by the engine and handed to Platform::Render. Plain data: the
// renderer needs nothing else of the scene. Pixel rectangles have their origin at the bottom
// left of the screen.
//
// Cameras come in the order they draw (depth, lower first). For each camera its meshes and 3D
// texts come back to front (farther first; equal distances by sortingOrder, lower first, then
// in scene order). The UI comes after all cameras, in paint order. Only enabled renderers on
// active nodes are listed.

#include <cstdint>
#include <string>
#include <vector>

#include "Engine/Math.h"
#include "Engine/RenderSettings.h"

namespace vt {

class Engine;
class Mesh;
class Material;

struct DrawCamera {
  Matrix4 view{1.0f};
  Matrix4 projection{1.0f};
  int x = 0, y = 0, w = 0, h = 0;  // viewport in pixels
  float depth = 0;
  int clearFlags = 0;  // Camera::ClearFlags: 0 colour, 1 depth only, 2 nothing
  Color background = Color::Black();
  RenderSettings fog;  // with fog off for a camera that does not take fog
};

struct DrawMesh {
  int camera = 0;  // index into DrawList::cameras
  const Mesh* mesh = nullptr;
  const Material* material = nullptr;  // never null in a list the engine built
  Matrix4 model{1.0f};
  float viewDepth = 0;  // distance of the node along the camera's forward axis
  int sortingOrder = 0;
  // The renderer's mask on screen, in pixels: nothing of the mesh outside it is drawn.
  bool clipped = false;
  float clipX = 0, clipY = 0, clipW = 0, clipH = 0;
};

struct DrawText3D {
  int camera = 0;
  std::string text;
  Matrix4 model{1.0f};
  float characterSize = 0.1f;  // world units per em
  int fontSize = 48;
  Color color = Color::White();
  int anchor = 4;     // TextAnchor
  int alignment = 0;  // TextAlignment
  float viewDepth = 0;
  Color outlineColor = Color::Black();
  float outlineWidth = 0;  // in ems; 0 draws no outline
};

struct DrawUI {
  enum class Kind { Image, Text };
  Kind kind = Kind::Image;
  float x = 0, y = 0, w = 0, h = 0;  // pixels
  std::string texture;               // picture path; empty: a plain colour quad
  // The part of the texture shown, in texture fractions (v0 the top row): an image filled to
  // less than 1 shows only that part of its picture, cut rather than squeezed.
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
  Color color = Color::White();
  std::string text;
  int fontSize = 0;   // pixels
  int alignment = 0;  // TextAnchor
};

struct DrawList {
  int screenW = 0, screenH = 0;
  std::vector<DrawCamera> cameras;
  std::vector<DrawMesh> meshes;
  std::vector<DrawText3D> texts;
  std::vector<DrawUI> ui;

  void Clear() {
    cameras.clear();
    meshes.clear();
    texts.clear();
    ui.clear();
  }
};

// Fills `list` with what the engine's scene draws now on its platform's screen.
void BuildDrawList(Engine& engine, DrawList& list);

}  // namespace vt
