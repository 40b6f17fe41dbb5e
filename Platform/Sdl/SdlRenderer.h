#pragma once
// Draws the engine's draw list with an SDL renderer. The engine has already chosen what is
// drawn and in which order; here each mesh is transformed and projected with GLM (cut at the
// camera's near plane), tinted by its vertex colours, its material colour and the camera's fog,
// its texture coordinates moved by the material's offset and cut at the texture's seams, and
// its triangles handed to SDL_RenderGeometry, batched while the texture stays the same. 3D texts
// are textured quads placed by their node; the UI is drawn last, in paint order.
//
// Everything lands inside the game area (GameArea: the window, or its barred part); the rest of the
// target is cleared to black.

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "Engine/DrawList.h"
#include "Platform/Sdl/GameArea.h"
#include "Platform/Sdl/PictureCache.h"
#include "Platform/Sdl/ScreenGeometry.h"
#include "Platform/Sdl/TextCache.h"

namespace vt {

class Log;
class Material;
class Mesh;
class Resources;

class SdlRenderer {
 public:
  SdlRenderer(SDL_Renderer* renderer, Resources& resources, Log& log, std::filesystem::path font,
              int fontFace);

  // Draws one frame into the renderer's target (without presenting it).
  void Draw(const DrawList& list, const GameArea& area);

  struct Stats {
    long triangles = 0;  // triangles handed to SDL this frame
    long drawCalls = 0;  // SDL_RenderGeometry calls this frame
  };
  const Stats& stats() const { return stats_; }

  // For the frame-cost benchmark: every SDL_RenderGeometry call of a frame, as made.
  struct CapturedCall {
    SDL_Texture* texture = nullptr;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    std::vector<SDL_Vertex> vertices;
    SDL_Rect clip{0, 0, 0, 0};
  };
  void SetCapture(std::vector<CapturedCall>* capture) { capture_ = capture; }

  PictureCache& pictures() { return pictures_; }
  TextCache& texts() { return texts_; }

 private:
  void DrawCameraContents(const DrawList& list, int cameraIndex, size_t& meshIt, size_t& textIt);
  // A mesh, in named steps: its vertices through the camera and the size its picture is shown
  // at (free functions in the .cpp), then BuildMeshTriangles (each triangle cut to the view,
  // split where perspective would bend its picture, put on the screen with its fog, cut at the
  // picture's seams), the blend mode (IsOpaque), and the fog over a picture (DrawFogOver).
  void DrawMeshItem(const DrawCamera& cam, const DrawMesh& m);
  // Fills tris_ from the triangles of the vertices in clipVerts_; true if any corner has fog.
  bool BuildMeshTriangles(const DrawCamera& cam, const std::vector<int>& triangles, bool textured);
  // A polygon whose corners lie at very different depths as smaller triangles (in split_), else
  // the polygon itself: `pieces` pieces of `pieceSize` corners each.
  const ClipVertex* SplitForPerspective(const ClipVertex* polygon, int n, Vector2 pixelsPerUnit,
                                        int& pieces, int& pieceSize);
  ScreenVertex ToScreen(const DrawCamera& cam, const ClipVertex& c, bool textured) const;
  // Appends a convex polygon to tris_ as triangles (cut at the picture's seams when textured).
  void AppendPolygon(const ScreenVertex* polygon, int n, bool textured);
  // Nothing of the mesh is see-through: its picture, its material's and its vertex colours.
  bool IsOpaque(const Mesh& mesh, const Material& material, SDL_Texture* texture);
  // The fog colour added over the triangles of a textured mesh just drawn.
  void DrawFogOver(const DrawCamera& cam, const Material& material, float shown, bool opaque);
  void DrawText3DItem(const DrawCamera& cam, const DrawText3D& t);
  void DrawUIItem(const DrawUI& d);
  // Projects and appends one polygon (camera-space positions already in clip space) to the batch.
  void Batch(SDL_Texture* texture, SDL_BlendMode blend = SDL_BLENDMODE_BLEND);
  void AppendTriangles(const std::vector<ScreenVertex>& tris);
  void Flush();
  void SetClip(const SDL_Rect* clip);

  SDL_Renderer* renderer_;
  PictureCache pictures_;
  TextCache texts_;
  GameArea area_;
  SDL_Texture* batchTexture_ = nullptr;
  SDL_BlendMode batchBlend_ = SDL_BLENDMODE_BLEND;
  std::vector<SDL_Vertex> batch_;
  std::vector<ScreenVertex> tris_;
  std::vector<ClipVertex> clipVerts_;
  std::vector<ClipVertex> split_;
  SDL_Rect clip_{0, 0, 0, 0};
  bool clipped_ = false;
  SDL_Rect cameraClip_{0, 0, 0, 0};  // the rectangle of the camera being drawn
  bool cameraWhole_ = true;          // that camera covers the whole game area
  Stats stats_;
  std::vector<CapturedCall>* capture_ = nullptr;
};

}  // namespace vt
