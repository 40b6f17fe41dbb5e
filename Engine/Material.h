#pragma once
// How a mesh is painted: its main texture (a resource path), a colour that tints it, and the
// texture offsets of named texture properties (a scrolling wall moves "_MainTex"). Plain data;
// copies are independent.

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
      : mainTexture(std::move(mainTexture)), color(color) {}

  std::string mainTexture;  // resource path of the main texture; empty: untextured
  Color color = Color::White();

  // The offset of a texture property; (0, 0) for one never set.
  Vector2 GetTextureOffset(std::string_view property) const;
  void SetTextureOffset(std::string_view property, const Vector2& offset);
  Vector2 mainTextureOffset() const { return GetTextureOffset(kMainTexture); }
  void SetMainTextureOffset(const Vector2& offset) { SetTextureOffset(kMainTexture, offset); }

 private:
  std::map<std::string, Vector2, std::less<>> offsets_;
};

}  // namespace vt
