// A node's mesh holder: the shared mesh seen by every node that uses it, and the node's own copy
// made on first use; and the engine's component types known by name.

#include "Engine/EngineTypes.h"
#include "Engine/MeshFilter.h"
#include "Engine/MeshRenderer.h"
#include "Engine/TypeRegistry.h"
#include "tests/Engine/EngineFixture.h"

namespace vt::test {
namespace {

class MeshFilterTest : public EngineTest {
 protected:
  MeshFilterTest() {
    shared = std::make_shared<Mesh>(Mesh::Quad());
    fa = world().CreateNode("a")->AddComponent<MeshFilter>(shared);
    fb = world().CreateNode("b")->AddComponent<MeshFilter>(shared);
  }
  std::shared_ptr<Mesh> shared;
  MeshFilter* fa;
  MeshFilter* fb;
};

TEST_F(MeshFilterTest, AChangeThroughTheSharedMeshShowsOnEveryNode) {
  fa->sharedMesh->SetColors(std::vector<Color>(4, Color::Black()));
  EXPECT_EQ(fb->sharedMesh->colors().size(), 4u);
}

TEST_F(MeshFilterTest, OwnMeshIsACopyMadeOnceAndThenTheNodesMesh) {
  EXPECT_FALSE(fa->hasOwnMesh());
  Mesh* own = fa->mesh();
  EXPECT_NE(own, shared.get());
  EXPECT_EQ(own->vertices(), shared->vertices());
  EXPECT_EQ(fa->mesh(), own);            // made once
  EXPECT_EQ(fa->sharedMesh.get(), own);  // and from now on the node's mesh
  EXPECT_TRUE(fa->hasOwnMesh());

  own->SetVertices({{0, 0, 0}});
  EXPECT_EQ(fb->sharedMesh->vertexCount(), 4);  // the other node keeps the original
  EXPECT_EQ(shared->vertexCount(), 4);
}

TEST_F(MeshFilterTest, AssigningAnotherSharedMeshMakesTheNextOwnCopyFromIt) {
  fa->mesh();
  auto other = std::make_shared<Mesh>();
  other->SetVertices({{1, 2, 3}});
  fa->sharedMesh = other;
  EXPECT_FALSE(fa->hasOwnMesh());
  Mesh* second = fa->mesh();
  EXPECT_NE(second, other.get());
  EXPECT_EQ(second->vertices(), other->vertices());
}

TEST_F(MeshFilterTest, WithoutASharedMeshTheOwnMeshIsEmpty) {
  auto* f = world().CreateNode("c")->AddComponent<MeshFilter>();
  ASSERT_NE(f->mesh(), nullptr);
  EXPECT_EQ(f->mesh()->vertexCount(), 0);
}

TEST_F(EngineTest, EngineTypesAreKnownByName) {
  RegisterEngineTypes();
  RegisterEngineTypes();  // twice is harmless
  const TypeInfo* filter = TypeRegistry::Global().Find("MeshFilter");
  const TypeInfo* renderer = TypeRegistry::Global().Find("MeshRenderer");
  ASSERT_NE(filter, nullptr);
  ASSERT_NE(renderer, nullptr);
  Node* n = world().CreateNode("n");
  n->AddComponent(*filter);
  n->AddComponent(*renderer);
  EXPECT_NE(n->GetComponent<MeshFilter>(), nullptr);
  EXPECT_NE(n->GetComponent<MeshRenderer>(), nullptr);
}

}  // namespace
}  // namespace vt::test
