// A node's renderer: the shared material seen by every node that uses it, and the node's own copy
// made on first use.

#include "Engine/MeshRenderer.h"
#include "tests/Engine/EngineFixture.h"

namespace vt::test {
namespace {

TEST_F(EngineTest, RendererOwnMaterialIsACopyMadeOnce) {
  auto material = std::make_shared<Material>("Tile/Tile1");
  auto* ra = world().CreateNode("a")->AddComponent<MeshRenderer>(material);
  auto* rb = world().CreateNode("b")->AddComponent<MeshRenderer>(material);
  Material* own = ra->material();
  EXPECT_EQ(ra->material(), own);
  EXPECT_EQ(own->mainTexture(), "Tile/Tile1");
  own->SetColor(Color(1, 0, 0, 1));
  EXPECT_EQ(rb->sharedMaterial->color(), Color::White());
  EXPECT_EQ(ra->sharedMaterial.get(), own);
  // A renderer without a material gets a default one.
  auto* rc = world().CreateNode("c")->AddComponent<MeshRenderer>();
  EXPECT_EQ(rc->material()->color(), Color::White());
}

}  // namespace
}  // namespace vt::test
