// Node paths and links: the one grammar (none, the holder, below it, from the root) seen from a
// holder and from the world, texts that are not paths, and link fields that the engine resolves
// before Awake, saying once what each one that names nothing was for.

#include <array>
#include <string>
#include <vector>

#include "Engine/NodePath.h"
#include "Engine/SceneLink.h"
#include "Engine/TypeRegistry.h"
#include "tests/Engine/EngineFixture.h"

namespace vt::test {
namespace {

class NodePathTest : public EngineTest {
 protected:
  // Stage/Holder/Arm/Hand and a second root, Game.
  NodePathTest() {
    Node* stage = world().CreateNode("Stage");
    holder = world().CreateNode("Holder", stage);
    Node* arm = world().CreateNode("Arm", holder);
    world().CreateNode("Hand", arm);
    world().CreateNode("Game");
  }
  // A node's path from the root, "-" for none.
  static std::string Named(const Node* n) { return n ? n->PathFromRoot() : "-"; }

  Node* holder;
};

TEST_F(NodePathTest, OneGrammarNamesNodesFromTheHolderOrFromTheRoot) {
  struct Case {
    const char* path;
    const char* fromHolder;  // the node it names seen from Holder
    const char* fromWorld;   // with no holder
  } cases[] = {
      {"", "-", "-"},
      {".", "Stage/Holder", "-"},
      {"Arm", "Stage/Holder/Arm", "-"},
      {"Arm/Hand", "Stage/Holder/Arm/Hand", "-"},
      {"/Game", "Game", "Game"},
      {"/Stage/Holder/Arm", "Stage/Holder/Arm", "Stage/Holder/Arm"},
      {"Stage/Holder", "-", "Stage/Holder"},  // below the holder there is no Stage
      {"Arm/Nope", "-", "-"},
  };
  for (const Case& c : cases) {
    const NodePath path(c.path);
    EXPECT_EQ(path.problem(), "") << c.path;
    EXPECT_EQ(Named(path.Resolve(*holder)), c.fromHolder) << c.path;
    EXPECT_EQ(Named(path.Resolve(world())), c.fromWorld) << c.path;
  }
}

TEST_F(NodePathTest, TextsThatAreNotPathsNameNothingAndAreRefusedAsData) {
  for (const char* text : {"Arm//Hand", "Arm/", "/", "./Arm", "Arm/.", "../Game", "//Game"}) {
    const NodePath path(text);
    EXPECT_NE(path.problem(), "") << text;
    EXPECT_EQ(path.Resolve(*holder), nullptr) << text;
    EXPECT_EQ(path.Resolve(world()), nullptr) << text;
    try {
      FieldCodec<NodePath>::Read(Json(text));
      ADD_FAILURE() << text << " was read as a path";
    } catch (const FieldError& e) {
      EXPECT_NE(std::string(e.what()).find(std::string("\"") + text + "\""), std::string::npos)
          << e.what();
    }
  }
  EXPECT_EQ(FieldCodec<NodePath>::Read(Json("/Stage/Holder")).text(), "/Stage/Holder");
}

TEST_F(NodePathTest, ASiblingPathReplacesTheLastName) {
  const std::pair<const char*, const char*> cases[] = {
      {"Bars/Bar0", "Bars/Bar3"},
      {"/Canvas/Bar0", "/Canvas/Bar3"},
      {"Bar0", "Bar3"},
      {".", ""},
      {"", ""},
  };
  for (const auto& [path, sibling] : cases)
    EXPECT_EQ(NodePath(path).Sibling("Bar3").text(), sibling) << path;
}

// A component with links of every kind the engine resolves; its Awake writes down what they
// hold by then.
class Marker : public Component {};
class Linker : public Component {
 public:
  SceneLink<Node> one;
  std::vector<SceneLink<Node>> many;
  std::array<SceneLink<Marker>, 2> pair;
  void Awake() override {
    std::string seen = "Awake one=" + Named(one.get());
    for (const auto& l : many) seen += " many=" + Named(l.get());
    for (const auto& l : pair) seen += " pair=" + (l ? Named(&l->node()) : std::string("-"));
    Note(seen);
  }
  static std::string Named(const Node* n) { return n ? n->name : "-"; }
};

class LinkTest : public NodePathTest {
 protected:
  LinkTest() {
    TypeRegistry::Global().Add<Marker>("LinkMarker");
    TypeRegistry::Global()
        .Add<Linker>("Linker")
        .Field("one", &Linker::one)
        .Field("many", &Linker::many)
        .Field("pair", &Linker::pair);
    engine().resources().Override("Test/Linked", Json::parse(R"({
        "name": "Holder",
        "components": [{"type": "Linker", "fields": {
            "one": ".", "many": ["A", "/Game", "Gone", ""], "pair": ["A", "B"]}}],
        "children": [{"name": "A", "components": [{"type": "LinkMarker"}]}, {"name": "B"}]})"));
  }
  std::vector<std::string> Errors() {
    std::vector<std::string> out;
    for (const auto& e : log().entries())
      if (e.level == LogLevel::Error) out.push_back(e.text);
    return out;
  }
};

TEST_F(LinkTest, LinkFieldsAreResolvedBeforeAwakeAndEachMissIsSaidOnce) {
  const Prefab* linked = engine().resources().Load("Test/Linked");
  ASSERT_NE(linked, nullptr);
  Node* made = engine().Instantiate(*linked);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(Journal(), std::vector<std::string>{
                           "Awake one=Holder many=A many=Game many=- many=- pair=A pair=-"});
  EXPECT_EQ(Errors(),
            (std::vector<std::string>{
                "Linker on \"Holder\": the link many[2] \"Gone\" names no node",
                "Linker on \"Holder\": the link pair[1] \"B\" names a node without a LinkMarker",
            }));
  // The same template built again misses the same way: nothing more is said.
  engine().Instantiate(*linked);
  EXPECT_EQ(Errors().size(), 2u);
  EXPECT_EQ(Journal().size(), 2u);
}

TEST_F(LinkTest, AScenesLinksNameNodesBuiltAfterThemAndOverridesChangeThem) {
  WriteScene("Linked", Json::parse(R"({"nodes": [
      {"prefab": "Test/Linked", "overrides": [
          {"path": ".", "component": "Linker", "fields": {"one": "/Later", "many": []}}]},
      {"name": "Later"}]})"));
  ASSERT_TRUE(engine().scenes().LoadSceneNow("Linked"));
  EXPECT_EQ(Journal(), std::vector<std::string>{"Awake one=Later pair=A pair=-"});
  auto* linker = world().Find("Holder")->GetComponent<Linker>();
  ASSERT_NE(linker, nullptr);
  // Gone with its target, like any checked reference.
  Destroy(world().Find("Later"));
  Frames(1);
  EXPECT_EQ(linker->one.get(), nullptr);
  EXPECT_EQ(linker->one.path.text(), "/Later");
}

}  // namespace
}  // namespace vt::test
