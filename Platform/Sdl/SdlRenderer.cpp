#include "Platform/Sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>

#include "Engine/Material.h"
#include "Engine/Mesh.h"
#include "Engine/TextLayout.h"

namespace vt {
namespace {

// Above this ratio of the farthest to the nearest corner's depth a triangle is split.
constexpr float kMaxDepthRatio = 1.2f;

Uint8 Byte(float f) {
  return static_cast<Uint8>(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f);
}

Color Mul(const Color& a, const Color& b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Where a camera's viewport lies in the game area, in SDL's terms (origin top left).
SDL_Rect CameraRect(const DrawCamera& cam, const GameArea& area) {
  return {cam.x, area.h - (cam.y + cam.h), cam.w, cam.h};
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, Resources& resources, Log& log,
                         std::filesystem::path font, int fontFace)
    : renderer_(renderer),
      pictures_(renderer, resources, log),
      texts_(renderer, std::move(font), fontFace, log) {}

void SdlRenderer::SetClip(const SDL_Rect* clip) {
  const bool want = clip != nullptr;
  if (want == clipped_ && (!want || SDL_RectEquals(clip, &clip_))) return;
  Flush();
  clipped_ = want;
  if (want) clip_ = *clip;
  SDL_RenderSetClipRect(renderer_, clip);
}

void SdlRenderer::Batch(SDL_Texture* texture, SDL_BlendMode blend) {
  if (texture != batchTexture_ || blend != batchBlend_) {
    Flush();
    batchTexture_ = texture;
    batchBlend_ = blend;
  }
}

void SdlRenderer::Flush() {
  if (batch_.empty()) return;
  if (batchTexture_)
    SDL_SetTextureBlendMode(batchTexture_, batchBlend_);
  else
    SDL_SetRenderDrawBlendMode(renderer_, batchBlend_);
  SDL_RenderGeometry(renderer_, batchTexture_, batch_.data(), static_cast<int>(batch_.size()),
                     nullptr, 0);
  stats_.drawCalls++;
  stats_.triangles += static_cast<long>(batch_.size() / 3);
  if (capture_)
    capture_->push_back(
        {batchTexture_, batchBlend_, batch_, clipped_ ? clip_ : SDL_Rect{0, 0, 0, 0}});
  batch_.clear();
}

void SdlRenderer::AppendTriangles(const std::vector<ScreenVertex>& tris) {
  // SDL's software rasteriser misdraws, and can crash on, triangles reaching far outside the
  // target; so whatever leaves the drawing rectangle is cut to it first (linearly, the way SDL
  // interpolates, so the picture is the same).
  const float x0 = clipped_ ? static_cast<float>(clip_.x) : 0.0f;
  const float y0 = clipped_ ? static_cast<float>(clip_.y) : 0.0f;
  const float x1 = clipped_ ? static_cast<float>(clip_.x + clip_.w) : static_cast<float>(area_.w);
  const float y1 = clipped_ ? static_cast<float>(clip_.y + clip_.h) : static_cast<float>(area_.h);
  auto push = [&](const ScreenVertex& s) {
    SDL_Vertex v;
    v.position = {s.x, s.y};
    v.color = {Byte(s.color.r), Byte(s.color.g), Byte(s.color.b), Byte(s.color.a)};
    v.tex_coord = {s.u, s.v};
    batch_.push_back(v);
  };
  auto inside = [&](const ScreenVertex& s) {
    return s.x >= x0 - 1 && s.x <= x1 + 1 && s.y >= y0 - 1 && s.y <= y1 + 1;
  };
  for (size_t i = 0; i + 2 < tris.size(); i += 3) {
    const ScreenVertex* t = &tris[i];
    if (inside(t[0]) && inside(t[1]) && inside(t[2])) {
      push(t[0]), push(t[1]), push(t[2]);
      continue;
    }
    ScreenVertex a[8], b[8];
    int n = ClipPolygon(t, 3, a, 1, 0, 0, 0, -x0);
    if (n >= 3) n = ClipPolygon(a, n, b, -1, 0, 0, 0, x1);
    if (n >= 3) n = ClipPolygon(b, n, a, 0, 1, 0, 0, -y0);
    if (n >= 3) n = ClipPolygon(a, n, b, 0, -1, 0, 0, y1);
    for (int k = 1; k + 1 < n; ++k) push(b[0]), push(b[k]), push(b[k + 1]);
  }
}

void SdlRenderer::Draw(const DrawList& list, const GameArea& area) {
  stats_ = {};
  area_ = area;
  batchTexture_ = nullptr;
  batch_.clear();
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);

  // The bars (and the whole target) black, then everything else inside the game area.
  SDL_RenderSetViewport(renderer_, nullptr);
  SDL_RenderSetClipRect(renderer_, nullptr);
  clipped_ = false;
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  const SDL_Rect viewport{area.x, area.y, area.w, area.h};
  SDL_RenderSetViewport(renderer_, &viewport);

  size_t meshIt = 0, textIt = 0;
  for (int c = 0; c < static_cast<int>(list.cameras.size()); ++c)
    DrawCameraContents(list, c, meshIt, textIt);

  SetClip(nullptr);
  for (const DrawUI& d : list.ui) DrawUIItem(d);
  Flush();
  SetClip(nullptr);
  SDL_RenderSetViewport(renderer_, nullptr);

  pictures_.EndFrame();
  texts_.EndFrame();
}

void SdlRenderer::DrawCameraContents(const DrawList& list, int ci, size_t& meshIt, size_t& textIt) {
  const DrawCamera& cam = list.cameras[static_cast<size_t>(ci)];
  const SDL_Rect rect = CameraRect(cam, area_);
  const bool whole =
      rect.x <= 0 && rect.y <= 0 && rect.x + rect.w >= area_.w && rect.y + rect.h >= area_.h;
  cameraWhole_ = whole;
  cameraClip_ = rect;
  SetClip(whole ? nullptr : &rect);
  if (cam.clearFlags == 0) {
    Flush();
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, Byte(cam.background.r), Byte(cam.background.g),
                           Byte(cam.background.b), 255);
    SDL_RenderFillRect(renderer_, &rect);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  }
  // Meshes and texts of this camera, each list back to front: merge them by distance.
  const auto& meshes = list.meshes;
  const auto& texts = list.texts;
  while (meshIt < meshes.size() && meshes[meshIt].camera < ci) ++meshIt;
  while (textIt < texts.size() && texts[textIt].camera < ci) ++textIt;
  for (;;) {
    const bool haveMesh = meshIt < meshes.size() && meshes[meshIt].camera == ci;
    const bool haveText = textIt < texts.size() && texts[textIt].camera == ci;
    if (!haveMesh && !haveText) break;
    if (haveMesh && (!haveText || meshes[meshIt].viewDepth >= texts[textIt].viewDepth)) {
      DrawMeshItem(cam, meshes[meshIt++]);
    } else {
      DrawText3DItem(cam, texts[textIt++]);
    }
  }
}

namespace {

// How far a mesh reaches on the screen (x/w, y/w of the corners in front of the camera) and in
// its picture (texture coordinates).
struct MeshExtent {
  float minX = 1e30f, maxX = -1e30f, minY = 1e30f, maxY = -1e30f;
  float minU = 1e30f, maxU = -1e30f, minV = 1e30f, maxV = -1e30f;
};

// Transform: every vertex through the camera once, with its texture coordinates moved by the
// material's offset, its colour tinted by the material's and how much fog it takes.
MeshExtent TransformVertices(const DrawCamera& cam, const DrawMesh& m,
                             std::vector<ClipVertex>& out) {
  const Mesh& mesh = *m.mesh;
  const auto& verts = mesh.vertices();
  const auto& uvs = mesh.uv();
  const bool hasUv = uvs.size() == verts.size();
  const bool hasColors = mesh.hasColors();
  const auto& colors = mesh.colors();
  const Matrix4 mv = cam.view * m.model;
  const Matrix4 mvp = cam.projection * mv;
  const Color tint = m.material->color();
  const Vector2 offset = m.material->mainTextureOffset();
  const bool fogOn = cam.fog.fog;
  MeshExtent e;
  out.resize(verts.size());
  for (size_t i = 0; i < verts.size(); ++i) {
    const Vector4 p(verts[i], 1.0f);
    ClipVertex& c = out[i];
    c.clip = mvp * p;
    const Vector2 uv = hasUv ? uvs[i] : Vector2(0, 0);
    c.u = uv.x + offset.x;
    c.v = 1.0f - (uv.y + offset.y);  // pictures have their first row at the top
    c.color = hasColors ? Mul(colors[i], tint) : tint;
    c.fog = fogOn ? cam.fog.FogAmount((mv * p).z) : 0.0f;
    if (c.clip.w > 1e-6f) {
      const float sx = c.clip.x / c.clip.w, sy = c.clip.y / c.clip.w;
      e.minX = std::min(e.minX, sx), e.maxX = std::max(e.maxX, sx);
      e.minY = std::min(e.minY, sy), e.maxY = std::max(e.maxY, sy);
    }
    e.minU = std::min(e.minU, c.u), e.maxU = std::max(e.maxU, c.u);
    e.minV = std::min(e.minV, c.v), e.maxV = std::max(e.maxV, c.v);
  }
  return e;
}

// Texture size: the size the whole picture is shown at, in pixels: the mesh's size on screen
// (as far as it can be seen) over the part of the picture it shows.
float ShownSize(const DrawCamera& cam, const MeshExtent& e) {
  const float spanU = std::max(e.maxU - e.minU, 1e-3f), spanV = std::max(e.maxV - e.minV, 1e-3f);
  auto seen = [](float lo, float hi) {
    return std::max(0.0f, std::min(hi, 2.0f) - std::max(lo, -2.0f));
  };
  return std::min(4096.0f,
                  std::max(seen(e.minX, e.maxX) * 0.5f * static_cast<float>(cam.w) / spanU,
                           seen(e.minY, e.maxY) * 0.5f * static_cast<float>(cam.h) / spanV));
}

// Clipping: the part of a triangle the camera can see, as a polygon in `poly` (its vertex
// count; below 3 for nothing). A triangle wholly outside one side of the view is dropped; one
// with a corner behind the near plane or beyond the guard band is cut there.
int CutToView(const ClipVertex (&tri)[3], ClipVertex* poly) {
  auto allOut = [&](auto outside) {
    return outside(tri[0].clip) && outside(tri[1].clip) && outside(tri[2].clip);
  };
  if (allOut([](const Vector4& p) { return p.x > p.w; }) ||
      allOut([](const Vector4& p) { return p.x < -p.w; }) ||
      allOut([](const Vector4& p) { return p.y > p.w; }) ||
      allOut([](const Vector4& p) { return p.y < -p.w; }) ||
      allOut([](const Vector4& p) { return p.z > p.w; }))
    return 0;
  constexpr float kBand = 2.0f;
  auto inView = [&](const ClipVertex& v) {
    return v.clip.z + v.clip.w >= 0 && std::abs(v.clip.x) <= kBand * v.clip.w &&
           std::abs(v.clip.y) <= kBand * v.clip.w;
  };
  int n = 3;
  if (inView(tri[0]) && inView(tri[1]) && inView(tri[2])) {
    std::copy(tri, tri + 3, poly);
  } else {
    if (!std::isfinite(tri[0].clip.x + tri[0].clip.y + tri[0].clip.w + tri[1].clip.x +
                       tri[1].clip.y + tri[1].clip.w + tri[2].clip.x + tri[2].clip.y +
                       tri[2].clip.w))
      return 0;
    n = ClipToView(tri, poly, kBand);
    if (n < 3) return 0;
  }
  for (int k = 0; k < n; ++k)
    if (!(poly[k].clip.w > 1e-6f)) poly[k].clip.w = 1e-6f;
  return n;
}

// Fog: a vertex's colour with its share of the fog. Over a picture the colour is darkened here
// and the fog colour added by a second pass (DrawFogOver); without one it is mixed in.
Color FoggedColor(const Color& c, float fog, const Color& fogColor, bool textured) {
  if (textured) return Color(c.r * (1 - fog), c.g * (1 - fog), c.b * (1 - fog), c.a);
  return Color(c.r + (fogColor.r - c.r) * fog, c.g + (fogColor.g - c.g) * fog,
               c.b + (fogColor.b - c.b) * fog, c.a);
}

}  // namespace

ScreenVertex SdlRenderer::ToScreen(const DrawCamera& cam, const ClipVertex& c,
                                   bool textured) const {
  const float cx0 = static_cast<float>(cam.x), cw = static_cast<float>(cam.w),
              ch = static_cast<float>(cam.h);
  const float top = static_cast<float>(area_.h - cam.y);
  ScreenVertex s;
  const float iw = 1.0f / c.clip.w;
  s.x = cx0 + (c.clip.x * iw * 0.5f + 0.5f) * cw;
  s.y = top - (c.clip.y * iw * 0.5f + 0.5f) * ch;
  s.u = c.u, s.v = c.v;
  s.fog = c.fog;
  s.color = FoggedColor(c.color, c.fog, cam.fog.fogColor, textured);
  return s;
}

const ClipVertex* SdlRenderer::SplitForPerspective(const ClipVertex* poly, int n,
                                                   Vector2 pixelsPerUnit, int& pieces,
                                                   int& pieceSize) {
  float wLo = poly[0].clip.w, wHi = wLo;
  for (int k = 1; k < n; ++k)
    wLo = std::min(wLo, poly[k].clip.w), wHi = std::max(wHi, poly[k].clip.w);
  if (!(wHi > wLo * kMaxDepthRatio)) {
    pieces = 1;
    pieceSize = n;
    return poly;
  }
  split_.clear();
  for (int k = 1; k + 1 < n; ++k) {
    const ClipVertex t3[3] = {poly[0], poly[k], poly[k + 1]};
    AppendPerspectiveSplit(t3, split_, pixelsPerUnit, kMaxDepthRatio);
  }
  pieces = static_cast<int>(split_.size() / 3);
  pieceSize = 3;
  return split_.data();
}

void SdlRenderer::AppendPolygon(const ScreenVertex* polygon, int n, bool textured) {
  if (textured) {
    AppendWrappedTriangles(polygon, n, tris_);
    return;
  }
  for (int k = 1; k + 1 < n; ++k) {
    tris_.push_back(polygon[0]);
    tris_.push_back(polygon[k]);
    tris_.push_back(polygon[k + 1]);
  }
}

bool SdlRenderer::BuildMeshTriangles(const DrawCamera& cam, const std::vector<int>& triangles,
                                     bool textured) {
  tris_.clear();
  bool anyFog = false;
  const Vector2 pixelsPerUnit(0.5f * static_cast<float>(cam.w), 0.5f * static_cast<float>(cam.h));
  const std::vector<ClipVertex>& cv = clipVerts_;
  const int n = static_cast<int>(cv.size());
  for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
    const int i0 = triangles[t], i1 = triangles[t + 1], i2 = triangles[t + 2];
    if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= n || i1 >= n || i2 >= n) continue;
    const ClipVertex tri[3] = {cv[static_cast<size_t>(i0)], cv[static_cast<size_t>(i1)],
                               cv[static_cast<size_t>(i2)]};
    ClipVertex poly[kMaxClippedVertices];
    const int pn = CutToView(tri, poly);
    if (pn < 3) continue;
    int pieces = 0, pieceSize = 0;
    const ClipVertex* pv = SplitForPerspective(poly, pn, pixelsPerUnit, pieces, pieceSize);
    for (int piece = 0; piece < pieces; ++piece, pv += pieceSize) {
      ScreenVertex sp[kMaxClippedVertices];
      for (int k = 0; k < pieceSize; ++k) {
        sp[k] = ToScreen(cam, pv[k], textured);
        anyFog = anyFog || sp[k].fog > 0;
      }
      AppendPolygon(sp, pieceSize, textured);
    }
  }
  return anyFog;
}

bool SdlRenderer::IsOpaque(const Mesh& mesh, const Material& material, SDL_Texture* texture) {
  bool opaque = material.color().a >= 1.0f && (!texture || pictures_.IsOpaque(texture));
  if (opaque && mesh.hasColors())
    for (const Color& c : mesh.colors()) opaque = opaque && c.a >= 1.0f;
  return opaque;
}

void SdlRenderer::DrawFogOver(const DrawCamera& cam, const Material& material, float shown,
                              bool opaque) {
  const Color& f = cam.fog.fogColor;
  if (!(f.r > 0 || f.g > 0 || f.b > 0)) return;
  // The picture's silhouette in the fog colour, added on top (for a picture without see-through
  // parts the silhouette is the plain shape, which is quicker to fill).
  SDL_Texture* silhouette = nullptr;
  if (!opaque) {
    silhouette = pictures_.Get(material.mainTexture(), shown, true);
    if (!silhouette) return;
  }
  for (ScreenVertex& s : tris_) s.color = Color(f.r * s.fog, f.g * s.fog, f.b * s.fog, s.color.a);
  Batch(silhouette, SDL_BLENDMODE_ADD);
  AppendTriangles(tris_);
}

void SdlRenderer::DrawMeshItem(const DrawCamera& cam, const DrawMesh& m) {
  const Mesh& mesh = *m.mesh;
  const Material& material = *m.material;
  if (mesh.vertices().empty() || mesh.triangles().size() < 3) return;
  if (m.clipped) {
    // The renderer's mask, in the game area's pixels from the top, within the camera's rectangle.
    SDL_Rect mask{
        static_cast<int>(std::floor(m.clipX)),
        area_.h - static_cast<int>(std::ceil(m.clipY + m.clipH)),
        static_cast<int>(std::ceil(m.clipX + m.clipW)) - static_cast<int>(std::floor(m.clipX)),
        static_cast<int>(std::ceil(m.clipY + m.clipH)) - static_cast<int>(std::floor(m.clipY))};
    const SDL_Rect bounds = cameraWhole_ ? SDL_Rect{0, 0, area_.w, area_.h} : cameraClip_;
    SDL_Rect shown;
    if (!SDL_IntersectRect(&mask, &bounds, &shown)) return;
    SetClip(&shown);
  } else {
    SetClip(cameraWhole_ ? nullptr : &cameraClip_);
  }
  const MeshExtent extent = TransformVertices(cam, m, clipVerts_);
  const float shown = ShownSize(cam, extent);
  SDL_Texture* texture =
      material.mainTexture().empty() ? nullptr : pictures_.Get(material.mainTexture(), shown);
  const bool anyFog = BuildMeshTriangles(cam, mesh.triangles(), texture != nullptr);
  if (tris_.empty()) return;
  // Blending: nothing see-through (picture, material and vertex colours) is drawn without it.
  const bool opaque = IsOpaque(mesh, material, texture);
  Batch(texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  AppendTriangles(tris_);
  if (texture && anyFog) DrawFogOver(cam, material, shown, opaque);
}

void SdlRenderer::DrawText3DItem(const DrawCamera& cam, const DrawText3D& t) {
  SetClip(cameraWhole_ ? nullptr : &cameraClip_);
  const Matrix4 mv = cam.view * t.model;
  const float depth = mv[3].z;
  if (!(depth > 1e-4f) || !(t.characterSize > 0)) return;
  // The em on screen in pixels: render the text at that size, so it is sharp at any distance.
  const float scaleY = glm::length(Vector3(mv[1]));
  const float pxPerUnit = cam.projection[1][1] * 0.5f * static_cast<float>(cam.h) / depth;
  const float em = t.characterSize * scaleY * pxPerUnit;
  if (!(em >= 1.0f)) return;
  const int px = std::clamp(static_cast<int>(std::lround(em / 2.0f)) * 2, 4, 256);
  const TextCache::Texture* tex = texts_.Get(t.text, px, std::clamp(t.alignment, 0, 2));
  if (!tex) return;
  const float w = static_cast<float>(tex->w) * t.characterSize / static_cast<float>(px);
  const float h = static_cast<float>(tex->h) * t.characterSize / static_cast<float>(px);
  const TextAnchor anchor = static_cast<TextAnchor>(std::clamp(t.anchor, 0, 8));
  const int col = AnchorColumn(anchor), row = AnchorRow(anchor);
  const float x0 = col == 0 ? 0 : col == 1 ? -w * 0.5f : -w;
  const float y1 = row == 0 ? 0 : row == 1 ? h * 0.5f : h;  // the top edge
  const Matrix4 mvp = cam.projection * mv;
  const Vector3 corners[4] = {{x0, y1, 0}, {x0 + w, y1, 0}, {x0 + w, y1 - h, 0}, {x0, y1 - h, 0}};
  const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  ScreenVertex sp[4];
  const float top = static_cast<float>(area_.h - cam.y);
  for (int k = 0; k < 4; ++k) {
    Vector4 c = mvp * Vector4(corners[k], 1.0f);
    if (!(c.w > 1e-4f)) return;  // a text reaching behind the camera is not drawn
    sp[k].x = static_cast<float>(cam.x) + (c.x / c.w * 0.5f + 0.5f) * static_cast<float>(cam.w);
    sp[k].y = top - (c.y / c.w * 0.5f + 0.5f) * static_cast<float>(cam.h);
    sp[k].u = uv[k][0], sp[k].v = uv[k][1];
    sp[k].color = t.color;
  }
  Batch(tex->texture);
  // The outline: the glyphs eight times in the outline's colour, pushed out by its width
  // round the text, under the text itself.
  const float ring = t.outlineWidth * em;
  if (ring > 0.2f && t.outlineColor.a > 0) {
    constexpr float kDirs[8][2] = {{1, 0},  {0.7071f, 0.7071f},   {0, 1},  {-0.7071f, 0.7071f},
                                   {-1, 0}, {-0.7071f, -0.7071f}, {0, -1}, {0.7071f, -0.7071f}};
    Color ringColour = t.outlineColor;
    ringColour.a *= t.color.a;
    for (const auto& d : kDirs) {
      ScreenVertex o[4];
      for (int k = 0; k < 4; ++k) {
        o[k] = sp[k];
        o[k].x += d[0] * ring, o[k].y += d[1] * ring;
        o[k].color = ringColour;
      }
      tris_.assign({o[0], o[1], o[2], o[0], o[2], o[3]});
      AppendTriangles(tris_);
    }
  }
  tris_.assign({sp[0], sp[1], sp[2], sp[0], sp[2], sp[3]});
  AppendTriangles(tris_);
}

namespace {
// The part of the picture a UI image shows, when the engine says so.
template <typename D>
void ImageTexCoords(const D& d, float& u0, float& v0, float& u1, float& v1) {
  if constexpr (requires { d.u0, d.v0, d.u1, d.v1; }) {
    u0 = d.u0, v0 = d.v0, u1 = d.u1, v1 = d.v1;
  } else {
    u0 = 0, v0 = 0, u1 = 1, v1 = 1;
  }
}
}  // namespace

void SdlRenderer::DrawUIItem(const DrawUI& d) {
  if (d.color.a <= 0) return;
  const float left = d.x, top = static_cast<float>(area_.h) - (d.y + d.h);
  if (d.kind == DrawUI::Kind::Image) {
    if (!(d.w > 0 && d.h > 0)) return;
    SDL_Texture* texture =
        d.texture.empty() ? nullptr : pictures_.Get(d.texture, std::max(d.w, d.h));
    float u0, v0, u1, v1;
    ImageTexCoords(d, u0, v0, u1, v1);
    ScreenVertex q[4];
    const float xs[4] = {left, left + d.w, left + d.w, left};
    const float ys[4] = {top, top, top + d.h, top + d.h};
    const float us[4] = {u0, u1, u1, u0};
    const float vs[4] = {v0, v0, v1, v1};
    for (int k = 0; k < 4; ++k) q[k] = {xs[k], ys[k], us[k], vs[k], d.color, 0};
    tris_.assign({q[0], q[1], q[2], q[0], q[2], q[3]});
    Batch(texture);
    AppendTriangles(tris_);
    return;
  }
  const TextAnchor anchor = static_cast<TextAnchor>(std::clamp(d.alignment, 0, 8));
  const int col = AnchorColumn(anchor), row = AnchorRow(anchor);
  const TextCache::Texture* tex =
      texts_.Get(d.text, d.fontSize, col, static_cast<int>(std::max(0.0f, d.w)));
  if (!tex) return;
  const float tw = static_cast<float>(tex->w), th = static_cast<float>(tex->h);
  // Whole pixels, so the glyphs stay sharp.
  const float x = std::round(col == 0   ? left
                             : col == 1 ? left + (d.w - tw) * 0.5f
                                        : left + d.w - tw);
  const float y = std::round(row == 0 ? top : row == 1 ? top + (d.h - th) * 0.5f : top + d.h - th);
  ScreenVertex q[4] = {{x, y, 0, 0, d.color, 0},
                       {x + tw, y, 1, 0, d.color, 0},
                       {x + tw, y + th, 1, 1, d.color, 0},
                       {x, y + th, 0, 1, d.color, 0}};
  tris_.assign({q[0], q[1], q[2], q[0], q[2], q[3]});
  Batch(tex->texture);
  AppendTriangles(tris_);
}

}  // namespace vt
