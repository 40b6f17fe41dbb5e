// The frame's draw list: cameras in depth order, meshes and 3D texts back to front per camera,
// what is hidden or switched off left out, the UI after the cameras; prefabs that describe a
// textured quad as data; fog from the scene; and the null platform keeping the list only when
// asked.

#include "Engine/Camera.h"
#include "Engine/Canvas.h"
#include "Engine/Image.h"
#include "Engine/MeshFilter.h"
#include "Engine/MeshRenderer.h"
#include "Engine/TextMesh.h"
#include "tests/Engine/SeamFixture.h"

namespace vt::test {
namespace {

// Builds small scenes and checks the cameras, meshes, texts and UI entries the engine lists for a
// frame. Nodes come from the helpers, from JSON prefabs or from scene files, and drawList() can be
// asked for at once, without running a frame. MakeCamera puts its camera at z -10 looking along
// +Z, so a quad's view depth is its z plus 10 unless the test moves the camera. A quad's name
// doubles as its texture name, which lets Drawn report the drawing order as names. Mesh entries
// refer to their camera by its index in the sorted list.
class DrawListTest : public SeamTest {
 protected:
  DrawListTest() { quad = std::make_shared<Mesh>(Mesh::Quad()); }

  // The depth given here orders the cameras, lowest first. It is unrelated to a mesh's viewDepth,
  // which is a distance from the camera.
  Camera* MakeCamera(float depth) {
    Node* n = world().CreateNode("Cam");
    n->SetPosition({0, 0, -10});
    auto* c = n->AddComponent<Camera>();
    c->depth = depth;
    return c;
  }
  MeshRenderer* Quad(const char* name, float z, int sortingOrder = 0, Node* parent = nullptr) {
    Node* n = world().CreateNode(name, parent);
    n->SetPosition({0, 0, z});
    n->AddComponent<MeshFilter>(quad);
    auto* r = n->AddComponent<MeshRenderer>(std::make_shared<Material>(name));
    r->sortingOrder = sortingOrder;
    return r;
  }
  // The texture names of the meshes drawn by a camera, in drawing order.
  std::vector<std::string> Drawn(const DrawList& list, int camera = 0) {
    std::vector<std::string> out;
    for (const DrawMesh& m : list.meshes)
      if (m.camera == camera) out.push_back(m.material->mainTexture());
    return out;
  }

  // Shared by the quads the helper makes. A filter that resets its sharedMesh lets go of its own
  // pointer only, and the other quads keep theirs.
  std::shared_ptr<Mesh> quad;
};

TEST_F(DrawListTest, MeshesComeBackToFrontWithTiesBySortingOrderThenSceneOrder) {
  MakeCamera(0);
  Quad("near", 1);
  Quad("far", 20);
  Quad("tieHigh", 5, 2);
  Quad("tieLow", 5, -1);
  Quad("tieLowToo", 5, -1);
  Quad("behind", -15);  // behind the camera: still listed, the renderer clips it
  // The view depths are 30 for "far", 15 for the three ties, 11 for "near" and -5 for "behind".
  // Among the ties, sorting order -1 comes before 2, and the two quads at -1 keep the order they
  // were created in.
  EXPECT_EQ(Drawn(engine().drawList()),
            (std::vector<std::string>{"far", "tieLow", "tieLowToo", "tieHigh", "near", "behind"}));
  EXPECT_FLOAT_EQ(engine().drawList().meshes.front().viewDepth, 30);
}

TEST_F(DrawListTest, SwitchedOffOrHiddenThingsAreLeftOut) {
  MakeCamera(0);
  Node* group = world().CreateNode("Group");
  Quad("shown", 1);
  Quad("offRenderer", 2)->SetEnabled(false);
  Quad("inHiddenGroup", 3, 0, group);
  // The quad's own node and renderer stay on; its inactive parent is enough to leave it out.
  group->SetActive(false);
  Quad("noMesh", 4)->GetComponent<MeshFilter>()->sharedMesh.reset();
  Node* texts = world().CreateNode("Texts");
  auto* on = texts->AddComponent<TextMesh>();
  on->text = "on";
  auto* off = world().CreateNode("Off")->AddComponent<TextMesh>();
  off->text = "off";
  off->SetEnabled(false);
  world().CreateNode("Empty")->AddComponent<TextMesh>();  // no text: nothing to draw
  // Counted through cameras.size() below, because Drawn looks only at the meshes of camera 0.
  MakeCamera(1)->SetEnabled(false);

  const DrawList& list = engine().drawList();
  EXPECT_EQ(list.cameras.size(), 1u);
  EXPECT_EQ(Drawn(list), (std::vector<std::string>{"shown"}));
  ASSERT_EQ(list.texts.size(), 1u);
  EXPECT_EQ(list.texts[0].text, "on");
}

TEST_F(DrawListTest, EveryCameraInDepthOrderGetsItsOwnSortedCopy) {
  Camera* late = MakeCamera(5);
  Camera* early = MakeCamera(-1);
  early->node().SetPosition({0, 0, 30});  // behind both quads, looking away: order reversed
  early->node().SetRotation(EulerDegrees({0, 180, 0}));
  early->clearFlags = Camera::ClearFlags::Depth;
  Quad("a", 1);
  Quad("b", 10);
  const DrawList& list = engine().drawList();
  // The indices follow depth, not creation: the camera made second has depth -1 and becomes camera
  // 0.
  ASSERT_EQ(list.cameras.size(), 2u);
  EXPECT_EQ(list.cameras[0].depth, -1);
  // The list holds the clear flags as a plain number, in which Depth is 1.
  EXPECT_EQ(list.cameras[0].clearFlags, 1);
  EXPECT_EQ(list.cameras[1].depth, 5);
  // From z 30 looking back, "a" is 29 away and "b" 20, so "a" is drawn first. From z -10 they are
  // 11 and 20 away, which turns the order round.
  EXPECT_EQ(Drawn(list, 0), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(Drawn(list, 1), (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(list.cameras[1].w, 720);
  EXPECT_EQ(list.cameras[1].h, 1280);
  (void)late;
}

TEST_F(DrawListTest, TheUiComesAfterTheCamerasInCanvasOrder) {
  MakeCamera(0);
  Node* top = world().CreateNode("Top");
  // The canvas with the higher order is created first, so a list in creation order would fail the
  // checks below.
  top->AddComponent<Canvas>()->sortingOrder = 5;
  world().CreateNode("TopImage", top)->AddComponent<Image>()->sprite = "Pic/Top";
  Node* bottom = world().CreateNode("Bottom");
  bottom->AddComponent<Canvas>()->sortingOrder = 1;
  world().CreateNode("BottomImage", bottom)->AddComponent<Image>()->sprite = "Pic/Bottom";
  const DrawList& list = engine().drawList();
  ASSERT_EQ(list.ui.size(), 2u);
  EXPECT_EQ(list.ui[0].texture, "Pic/Bottom");
  EXPECT_EQ(list.ui[1].texture, "Pic/Top");
  EXPECT_EQ(list.ui[1].w, 720);  // a node without a rect transform fills its canvas
}

TEST_F(DrawListTest, APrefabDescribesATexturedQuadAsData) {
  MakeCamera(0);
  Node* n = Make(R"({"name": "Tile", "components": [
      {"type": "MeshFilter", "fields": {"quad": [2, 0.5]}},
      {"type": "MeshRenderer", "fields": {"texture": "Pic/Tile1", "color": [1, 0, 0, 0.5], "sortingOrder": 3}}]})");
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(ErrorCount(), 0u);
  const DrawList& list = engine().drawList();
  ASSERT_EQ(list.meshes.size(), 1u);
  const DrawMesh& m = list.meshes[0];
  EXPECT_EQ(m.material->mainTexture(), "Pic/Tile1");
  EXPECT_EQ(m.material->color(), Color(1, 0, 0, 0.5f));
  EXPECT_EQ(m.sortingOrder, 3);
  ASSERT_EQ(m.mesh->vertexCount(), 4);
  // The quad is centred on its node, so a size of 2 by 0.5 puts this corner at half of each: 1 and
  // 0.25.
  EXPECT_TRUE(Near(m.mesh->vertices()[3], {1, 0.25f, 0}));
  // The fields read back as written.
  const TypeInfo* filter = TypeRegistry::Global().Find("MeshFilter");
  // The dump gives back the size as the two numbers from the prefab, not the vertices made from
  // them.
  EXPECT_EQ(filter->DumpFields(*n->GetComponent<MeshFilter>())["quad"], Json::parse("[2.0, 0.5]"));
}

TEST_F(DrawListTest, AnUnknownNameForAnEnumeratedFieldIsRefusedAndNamed) {
  Node* n = Make(R"({"name": "Label", "components": [
      {"type": "TextMesh", "fields": {"text": "x", "anchor": "Middle", "alignment": "Right"}}]})");
  // A refused field does not stop the node or its component from being made.
  ASSERT_NE(n, nullptr);
  EXPECT_TRUE(LogMentions("TextMesh.anchor"));
  EXPECT_TRUE(LogMentions("\"MiddleCenter\""));  // the error lists the names it knows
  auto* t = n->GetComponent<TextMesh>();
  EXPECT_EQ(t->anchor, TextAnchor::MiddleCenter);  // unchanged
  EXPECT_EQ(t->alignment, TextAlignment::Right);   // the other fields still apply
  // Enumerated fields are set by name, so the number 1 is refused although the draw list itself
  // shows Depth as 1.
  Make(R"({"components": [{"type": "Camera", "fields": {"clearFlags": 1}}]})");
  EXPECT_TRUE(LogMentions("Camera.clearFlags"));
}

TEST_F(DrawListTest, ASceneSetsItsFogAndTheNextSceneStartsWithout) {
  MakeCamera(0);
  WriteScene("Foggy",
             Json::parse(R"({"nodes": [{"name": "Fog", "components": [{"type": "FogSettings",
      "fields": {"fogColor": [0, 0, 1, 1], "fogStartDistance": 5, "fogEndDistance": 25}}]},
      {"name": "Cam", "components": [{"type": "Camera"}]}]})"));
  WriteScene("Clear",
             Json::parse(R"({"nodes": [{"name": "Cam", "components": [{"type": "Camera"}]}]})"));
  ASSERT_TRUE(engine().scenes().LoadSceneNow("Foggy"));
  const RenderSettings& fog = engine().renderSettings();
  EXPECT_TRUE(fog.fog);
  EXPECT_EQ(fog.fogColor, Color(0, 0, 1, 1));
  // The amount rises evenly between the two distances: (15 - 5) / (25 - 5) = 0.5. It stays 0
  // before the start and 1 past the end.
  EXPECT_FLOAT_EQ(fog.FogAmount(15), 0.5f);
  EXPECT_FLOAT_EQ(fog.FogAmount(2), 0.0f);
  EXPECT_FLOAT_EQ(fog.FogAmount(99), 1.0f);
  EXPECT_TRUE(engine().drawList().cameras.at(0).fog.fog);
  // Clears the fog in this camera's entry only; the scene's own settings keep it on, as the check
  // on renderSettings() shows.
  world().Find("Cam")->GetComponent<Camera>()->fog = false;  // a camera that stays clear
  EXPECT_FALSE(engine().drawList().cameras.at(0).fog.fog);
  EXPECT_TRUE(engine().renderSettings().fog);
  ASSERT_TRUE(engine().scenes().LoadSceneNow("Clear"));
  EXPECT_FALSE(engine().renderSettings().fog);
  // The same distance gave 1 in the foggy scene. With fog off the amount is 0 however far away the
  // point is.
  EXPECT_FLOAT_EQ(engine().renderSettings().FogAmount(99), 0.0f);
}

TEST_F(DrawListTest, TheNullPlatformIsHandedAListOnlyWhenItKeepsOne) {
  MakeCamera(0);
  Quad("a", 1);
  Frames(1);
  // A frame has run with a camera and a quad in the world, yet the platform holds no list, because
  // keeping one is off by default.
  EXPECT_TRUE(platform_.lastDrawList().cameras.empty());
  platform_.SetKeepDrawList(true);
  // Another frame is needed: switching the keeping on does not bring back the list of the frame
  // before.
  Frames(1);
  EXPECT_EQ(platform_.lastDrawList().meshes.size(), 1u);
  EXPECT_EQ(platform_.lastDrawList().screenW, 720);
}

}  // namespace
}  // namespace vt::test
