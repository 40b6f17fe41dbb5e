// Change counters of meshes and materials, which a renderer caches against.

#include <functional>
#include <set>

#include "Engine/Material.h"
#include "Engine/Mesh.h"
#include "Engine/MeshFilter.h"
#include "tests/Engine/SeamFixture.h"

namespace vt::test {
namespace {

TEST(MeshVersionTest, EveryChangeGivesANewVersionAndACopyKeepsItsOriginals) {
  const std::function<void(Mesh&)> changes[] = {
      [](Mesh& m) { m.SetVertices({{0, 0, 0}}); },    [](Mesh& m) { m.SetUv({{0, 0}}); },
      [](Mesh& m) { m.SetColors({Color::White()}); }, [](Mesh& m) { m.SetTriangles({0, 0, 0}); },
      [](Mesh& m) { m.SetVertices(m.vertices()); },  // the same content handed back still counts
  };
  Mesh mesh = Mesh::Quad();
  std::set<uint64_t> seen{mesh.version()};
  for (const auto& change : changes) {
    const Mesh copy = mesh;
    EXPECT_EQ(copy.version(), mesh.version());
    change(mesh);
    EXPECT_TRUE(seen.insert(mesh.version()).second);
    EXPECT_NE(copy.version(), mesh.version());
  }
  // Meshes made apart never share a version, so one made where another was freed is not
  // mistaken for it.
  EXPECT_NE(Mesh().version(), Mesh().version());
  // Reading changes nothing.
  const uint64_t v = mesh.version();
  (void)mesh.vertices(), (void)mesh.uv(), (void)mesh.colors(), (void)mesh.triangles();
  EXPECT_EQ(mesh.version(), v);
}

TEST(MeshVersionTest, EveryMaterialChangeGivesANewVersion) {
  const std::function<void(Material&)> changes[] = {
      [](Material& m) { m.SetMainTexture("Pic/B"); },
      [](Material& m) { m.SetColor(Color::Black()); },
      [](Material& m) {
        m.SetMainTextureOffset({0.5f, 0});
      },
      [](Material& m) {
        m.SetTextureOffset("_Other", {0, 1});
      },
  };
  Material m("Pic/A");
  std::set<uint64_t> seen{m.version()};
  for (const auto& change : changes) {
    const Material copy = m;
    change(m);
    EXPECT_TRUE(seen.insert(m.version()).second);
    EXPECT_NE(copy.version(), m.version());
  }
}

TEST_F(SeamTest, ANodesOwnMeshCopyChangesAloneLeavingTheSharedVersion) {
  auto shared = std::make_shared<Mesh>(Mesh::Quad());
  auto* filter = world().CreateNode("a")->AddComponent<MeshFilter>(shared);
  const uint64_t before = shared->version();
  filter->mesh()->SetUv({});
  EXPECT_EQ(shared->version(), before);
  EXPECT_NE(filter->sharedMesh->version(), before);
}

}  // namespace
}  // namespace vt::test
