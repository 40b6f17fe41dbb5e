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

// A mesh given whole in data: read as given, written back the same; a mesh that does not hold
// together is refused whole and the filter keeps what it had.
TEST_F(MeshFilterTest, AMeshGivenAsDataIsReadWholeOrNotAtAll) {
  RegisterEngineTypes(TypeRegistry::Global());
  const FieldInfo* field = TypeRegistry::Global().Find("MeshFilter")->FindField("mesh");
  ASSERT_NE(field, nullptr);
  const Json strip = Json::parse(R"({"vertices": [[0, 0, 0], [1, 0, 0], [0, 0, 2], [1, 0, 2]],
      "uv": [[0, 0], [1, 0], [0, 1], [1, 1]], "triangles": [0, 2, 1, 2, 3, 1]})");
  field->set(*fa, strip);
  ASSERT_NE(fa->sharedMesh, shared);
  EXPECT_EQ(fa->sharedMesh->vertexCount(), 4);
  EXPECT_EQ(fa->sharedMesh->vertices()[3], Vector3(1, 0, 2));
  EXPECT_EQ(fa->sharedMesh->uv()[2], Vector2(0, 1));
  EXPECT_EQ(fa->sharedMesh->triangles(), (std::vector<int>{0, 2, 1, 2, 3, 1}));
  EXPECT_EQ(field->get(*fa), Json::parse(R"({"vertices": [[0.0, 0.0, 0.0], [1.0, 0.0, 0.0],
      [0.0, 0.0, 2.0], [1.0, 0.0, 2.0]], "uv": [[0.0, 0.0], [1.0, 0.0], [0.0, 1.0], [1.0, 1.0]],
      "triangles": [0, 2, 1, 2, 3, 1]})"));

  const std::shared_ptr<Mesh> kept = fa->sharedMesh;
  for (const char* bad : {
           R"({"vertices": [[0, 0, 0]], "triangles": [0, 0, 1]})",          // no vertex 1
           R"({"vertices": [[0, 0, 0]], "triangles": [0, -1, 0]})",         // negative
           R"({"vertices": [[0, 0, 0], [1, 0, 0]], "triangles": [0, 1]})",  // not threes
           R"({"vertices": [[0, 0, 0], [1, 0, 0]], "uv": [[0, 0]]})",       // uv short
           R"({"vertices": [[0, 0, 0]], "normals": []})",                   // unknown part
           R"([[0, 0, 0]])",                                                // not an object
       }) {
    EXPECT_THROW(field->set(*fa, Json::parse(bad)), FieldError) << bad;
    EXPECT_EQ(fa->sharedMesh, kept) << bad;
  }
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
