// Materials carry a colour, a texture and texture offsets by property name.

#include <gtest/gtest.h>

#include "Engine/Material.h"

namespace vt {
namespace {

TEST(MaterialTest, TextureOffsetsAreKeptPerPropertyAndDefaultToZero) {
  Material m("Tile/Back1");
  EXPECT_EQ(m.color(), Color::White());
  EXPECT_EQ(m.GetTextureOffset("_MainTex"), Vector2(0, 0));
  m.SetTextureOffset("_MainTex", {0.25f, 0});
  m.SetTextureOffset("_DetailTex", {0, 0.5f});
  m.SetTextureOffset("_MainTex", {0.5f, 0});  // overwrites, does not add
  EXPECT_EQ(m.mainTextureOffset(), Vector2(0.5f, 0));
  EXPECT_EQ(m.GetTextureOffset("_DetailTex"), Vector2(0, 0.5f));
  EXPECT_EQ(m.GetTextureOffset("_Other"), Vector2(0, 0));
}

}  // namespace
}  // namespace vt
