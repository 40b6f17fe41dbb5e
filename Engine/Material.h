#pragma once
// How a mesh is painted: its main texture (a resource path of a picture, "Pic/Tile1"), a colour
// that tints it, and the texture offsets of named texture properties (a scrolling wall moves
// "_MainTex"). Plain data; copies are independent. Every change bumps version(), so a renderer
// can keep what it built from a material until it changes.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "Engine/Math.h"

namespace vt {

class Material {
 public:
  // The texture property most materials draw with.
  static constexpr std::string_view kMainTexture = "_MainTex";

  Material() = default;
  explicit Material(std::string mainTexture, Color color = Color::White())
      : mainTexture_(std::move(mainTexture)), color_(color) {}

  // Resource path of the main texture; empty: untextured.
  const std::string& mainTexture() const { return mainTexture_; }
  void SetMainTexture(std::string path) {
    mainTexture_ = std::move(path);
    version_ = NextVersion();
  }
  const Color& color() const { return color_; }
  void SetColor(const Color& color) {
    color_ = color;
    version_ = NextVersion();
  }

  // The offset of a texture property; (0, 0) for one never set.
  Vector2 GetTextureOffset(std::string_view property) const;
  void SetTextureOffset(std::string_view property, const Vector2& offset);
  Vector2 mainTextureOffset() const { return GetTextureOffset(kMainTexture); }
  void SetMainTextureOffset(const Vector2& offset) { SetTextureOffset(kMainTexture, offset); }

  // Changes with every change of this material. Versions come from one counter for all of them, so
  // a version names one content: a copy keeps its original's version until either changes,
  // and two that were never copies of each other never share one.
  uint64_t version() const { return version_; }

 private:
  std::string mainTexture_;
  Color color_ = Color::White();
  std::map<std::string, Vector2, std::less<>> offsets_;
  static uint64_t NextVersion() {
    static uint64_t counter = 0;
    return ++counter;
  }
  uint64_t version_ = NextVersion();
};

}  // namespace vt
