// Resources: prefabs loaded by path from Resources/<path>.json, paths that could step outside
// the folder, hiding and replacing resources, and instantiating templates, including broken ones.

#include <algorithm>
#include <string>
#include <vector>

#include "Engine/TypeRegistry.h"
#include "tests/Engine/EngineFixture.h"

namespace vt::test {
namespace {

// The component that the templates below name as ResPart. Awake writes the label to the journal,
// so a test can tell that the fields were filled in before the component woke, and with which
// values.
class Part : public Component {
 public:
  std::string label;
  int count = 0;
  float speed = 0;
  // Not registered as a field, so no template can set it; only Start does. It tells whether a
  // frame really started the component.
  bool started = false;
  void Awake() override { Note("Awake " + label); }
  void Start() override { started = true; }
};

// Has no fields and is registered as ResExtra. It serves where a test needs a second known type:
// one added beside a prefab's own components, or one that a node does not have.
class Extra : public Component {};

// Axes to turn by a rotation: comparing where an axis ends up avoids comparing quaternions, where
// q and -q are the same rotation.
const Vector3 kX(1, 0, 0), kY(0, 1, 0);

class ResourcesTest : public EngineTest {
 protected:
  // The registry is global but googletest builds a new fixture for each test, so these same names
  // are registered again every time and that has to stay harmless. The names must match the "type"
  // values in the JSON below.
  ResourcesTest() {
    TypeRegistry::Global()
        .Add<Part>("ResPart")
        .Field("label", &Part::label)
        .Field("count", &Part::count)
        .Field("speed", &Part::speed);
    TypeRegistry::Global().Add<Extra>("ResExtra");
  }
  Resources& resources() { return engine().resources(); }
  // Builds a node from template text without a file, through the same Load and Instantiate that a
  // game uses. Each call replaces the template at Test/Made, and that path is the one error
  // messages quote. Gives null if the template does not load.
  Node* Make(const char* json) {
    resources().Override("Test/Made", Json::parse(json));
    const Prefab* p = resources().Load("Test/Made");
    return p ? engine().Instantiate(*p) : nullptr;
  }
};

TEST_F(ResourcesTest, APrefabIsLoadedByPathOnceAndKept) {
  WriteResource("Tile/Tile11", Json::parse(R"({"name": "Tile11"})"));
  const Prefab* p = resources().Load("Tile/Tile11");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->path, "Tile/Tile11");
  EXPECT_EQ(p->data["name"], "Tile11");
  // The same pointer, not just equal data: the second Load gives back the prefab already held.
  EXPECT_EQ(resources().Load("Tile/Tile11"), p);
  EXPECT_EQ(resources().Load("Tile/Tile12"), nullptr);
  EXPECT_EQ(resources().Load("Tile"), nullptr);  // a folder is not a resource
  EXPECT_EQ(ErrorCount(), 0u);                   // missing is an answer, not an error
}

TEST_F(ResourcesTest, OnlyPlainPathsInsideTheFolderAreAccepted) {
  // Between them these show what a path may hold: letters of both cases, digits, underscores,
  // hyphens, and single slashes between names.
  for (const char* good : {"Tile/Tile11", "FX/FX_Katana", "a", "a-b/c_d/E9"})
    EXPECT_TRUE(IsSafeContentPath(good)) << good;
  // Besides the ways out of the folder, this covers empty and dot segments, a trailing slash,
  // backslashes, spaces, a drive colon and a home tilde. A dot is refused even in "a.json", since
  // callers leave the extension out and the loader adds it.
  for (const char* bad : {"", "../x", "/abs", "a//b", "a/../b", "a/", "./a", "a/.", "a\\b", "a b",
                          "a.json", "C:x", "~/a"})
    EXPECT_FALSE(IsSafeContentPath(bad)) << bad;

  // A real file just outside Resources/ is not reachable.
  WriteFile(contentRoot() / "Secret.json", R"({"name": "secret"})");
  // This file exists, and "../Resources/x" would lead right back to it, so the refusal below must
  // come from the form of the path and not from a missing file.
  WriteFile(contentRoot() / "Resources" / "x.png", "png");
  EXPECT_EQ(resources().Load("../Secret"), nullptr);
  // The absolute path names the real Secret.json without its extension, so adding ".json" to it
  // would find the file if absolute paths were let through.
  EXPECT_EQ(resources().Load((contentRoot() / "Secret").string()), nullptr);
  EXPECT_FALSE(resources().FindFile("../Resources/x", {".png"}));
  // The extensions are tried as alternatives: there is no x.svg, so the search goes on to x.png
  // and returns the full path.
  EXPECT_EQ(resources().FindFile("x", {".svg", ".png"}), contentRoot() / "Resources" / "x.png");
}

TEST_F(ResourcesTest, ResourcesCanBeHiddenOrReplacedForATest) {
  WriteResource("UI/Panel", Json::parse(R"({"name": "file"})"));
  WriteFile(contentRoot() / "Resources" / "UI" / "Icon.svg", "<svg/>");
  // Hiding takes a path without an extension and covers both ways in: Load for the JSON panel and
  // FindFile for the icon.
  resources().Hide("UI/Panel");
  resources().Hide("UI/Icon");
  EXPECT_EQ(resources().Load("UI/Panel"), nullptr);
  EXPECT_FALSE(resources().FindFile("UI/Icon", {".svg"}));
  // An override needs no file behind it; the path exists only in memory.
  resources().Override("UI/Other", Json::parse(R"({"name": "made up"})"));
  ASSERT_NE(resources().Load("UI/Other"), nullptr);
  EXPECT_EQ(resources().Load("UI/Other")->data["name"], "made up");

  // One call undoes both kinds of change: the hidden files can be found again, and the made-up
  // resource is gone.
  resources().ClearOverrides();
  ASSERT_NE(resources().Load("UI/Panel"), nullptr);
  EXPECT_EQ(resources().Load("UI/Panel")->data["name"], "file");
  EXPECT_TRUE(resources().FindFile("UI/Icon", {".svg"}));
  EXPECT_EQ(resources().Load("UI/Other"), nullptr);

  // UI/Panel has just been loaded from its file, so this also checks that an override wins over a
  // prefab that is already held.
  resources().Override("UI/Panel", Json::parse(R"({"name": "instead"})"));
  EXPECT_EQ(resources().Load("UI/Panel")->data["name"], "instead");
}

TEST_F(ResourcesTest, AFileThatIsNotJsonIsLoggedAndGivesNothing) {
  // The text stops in the middle of an object, so parsing must fail. The failure has to come back
  // as null with the path in the log.
  WriteFile(contentRoot() / "Resources" / "Broken.json", "{ \"name\": ");
  EXPECT_EQ(resources().Load("Broken"), nullptr);
  EXPECT_TRUE(LogMentions("Broken"));
}

// A content folder can come from the command line, so a file nested 100,000 levels deep must be
// refused before anything walks it (copying or printing such a value overflows the stack).
TEST_F(ResourcesTest, ContentNestedTooDeepIsRefusedWithoutRecursing) {
  // Kept as plain text and written with WriteFile. WriteResource takes a Json value, and building
  // one this deep is the very thing the test must avoid.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  WriteFile(contentRoot() / "Resources" / "Deep.json", deep);
  EXPECT_EQ(resources().Load("Deep"), nullptr);
  EXPECT_TRUE(LogMentions("Deep"));
  WriteFile(contentRoot() / "Scenes" / "Deep.json", "{\"nodes\": " + deep + "}");
  // LoadScene accepts the request even though the file is bad. The refusal is looked for in the
  // log after a frame has run.
  ASSERT_TRUE(engine().scenes().LoadScene("Deep"));
  Frames(1);
  EXPECT_TRUE(LogMentions("Scene Deep cannot be read"));
}

TEST_F(ResourcesTest, ATemplateBuildsItsNodesTransformsAndComponents) {
  Node* n = Make(R"({
    "name": "Board", "position": [1, 2, 3], "euler": [0, 90, 0], "scale": [2, 2, 2],
    "components": [{"type": "ResPart", "fields": {"label": "main", "count": 3, "speed": 1.5}},
                   {"type": "ResPart", "enabled": false, "fields": {"label": "off"}}],
    "children": [
      {"name": "Cell", "position": [1, 0, 0], "rotation": [0, 0, 0.70710678, 0.70710678]},
      {"name": "Hidden", "active": false, "components": [{"type": "ResPart", "fields": {"label": "hidden"}}]}
    ]})");
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->name, "Board");
  EXPECT_TRUE(Near(n->position(), {1, 2, 3}));
  // A quarter turn about Y takes +X to -Z.
  EXPECT_TRUE(Near(n->rotation() * kX, {0, 0, -1}));
  EXPECT_TRUE(Near(n->localScale(), {2, 2, 2}));
  // Components keep the order of the template's list, so index 0 is "main" and index 1 is "off".
  std::vector<Part*> parts = n->GetComponents<Part>();
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(parts[0]->label, "main");
  EXPECT_EQ(parts[0]->count, 3);
  EXPECT_EQ(parts[0]->speed, 1.5f);
  EXPECT_FALSE(parts[1]->enabled());
  Node* cell = n->Find("Cell");
  ASSERT_NE(cell, nullptr);
  // The parent's scale, turn and position apply in that order: (1, 0, 0) doubled is (2, 0, 0),
  // turned about Y it is (0, 0, -2), and moved by (1, 2, 3) it is (1, 2, 1).
  EXPECT_TRUE(Near(cell->position(), {1, 2, 1}));
  EXPECT_TRUE(
      Near(cell->rotation() * kX, {0, 1, 0}));  // its own quarter turn about Z, then the parent's
  // Find reaches inactive nodes too, so the hidden child can be looked up and checked.
  Node* hidden = n->Find("Hidden");
  ASSERT_NE(hidden, nullptr);
  EXPECT_FALSE(hidden->activeSelf());
  Frames(1);
  // Start comes with a frame and only where it is due: the enabled part has started, while the
  // disabled one and the one on an inactive node have not.
  EXPECT_TRUE(parts[0]->started);
  EXPECT_FALSE(parts[1]->started);
  EXPECT_FALSE(hidden->GetComponent<Part>()->started);
}

TEST_F(ResourcesTest, InstantiateAtAPoseOrUnderAParent) {
  resources().Override("FX/Spark", Json::parse(R"({"name": "Spark", "position": [1, 0, 0],
      "children": [{"name": "Tip", "position": [1, 0, 0]}]})"));
  const Prefab* spark = resources().Load("FX/Spark");
  ASSERT_NE(spark, nullptr);
  Node* holder = world().CreateNode("holder");
  holder->SetLocalPosition({10, 0, 0});
  holder->SetLocalScale({2, 2, 2});

  // The given pose replaces the template's own position instead of adding to it: the node lands at
  // (5, 5, 5), not (6, 5, 5).
  Node* atPose = engine().Instantiate(*spark, {5, 5, 5}, AngleAxis(90, kY));
  EXPECT_EQ(atPose->parent(), nullptr);
  EXPECT_TRUE(Near(atPose->position(), {5, 5, 5}));
  // The child keeps its offset within the turned parent: (1, 0, 0) turned about Y is (0, 0, -1),
  // which takes z from 5 to 4.
  EXPECT_TRUE(Near(atPose->Find("Tip")->position(), {5, 5, 4}));

  Node* under = engine().Instantiate(*spark, holder);
  EXPECT_EQ(under->parent(), holder);
  EXPECT_TRUE(
      Near(under->localPosition(), {1, 0, 0}));  // the template's values, in the parent's space
  // The holder's scale stretches the local offset: 10 + 2 * 1 = 12.
  EXPECT_TRUE(Near(under->position(), {12, 0, 0}));

  Node* both = engine().Instantiate(*spark, {0, 3, 0}, AngleAxis(90, kY), holder);
  EXPECT_EQ(both->parent(), holder);
  // To stay at (0, 3, 0) in the world under a holder at x = 10 with scale 2, the local position
  // has to work out as (-5, 1.5, 0).
  EXPECT_TRUE(Near(both->position(), {0, 3, 0}));  // the pose is a world pose
  EXPECT_TRUE(Near(both->rotation() * kX, {0, 0, -1}));
  // Counts the two instances made with a parent; the one made at a pose alone stays a root.
  EXPECT_EQ(holder->children().size(), 2u);
}

TEST_F(ResourcesTest, AChildMayBeAnInstanceOfAnotherPrefab) {
  // Saved as a file, so the child's "prefab" key is resolved by loading from the content folder
  // rather than from an override.
  WriteResource("Enemy/Base", Json::parse(R"({"name": "Base", "scale": [3, 3, 3],
      "components": [{"type": "ResPart", "fields": {"label": "base", "count": 1}}],
      "children": [{"name": "Bar"}]})"));
  // Boss checks what the instance says against what the prefab says, Ghost names a prefab that
  // does not exist, and After stands behind Ghost to show that one missing prefab does not end the
  // list of children.
  Node* n = Make(R"({"name": "Stage", "children": [
      {"prefab": "Enemy/Base", "name": "Boss", "position": [0, 4, 0],
       "components": [{"type": "ResExtra"}]},
      {"prefab": "Enemy/Missing", "name": "Ghost"},
      {"name": "After"}]})");
  ASSERT_NE(n, nullptr);
  Node* boss = n->Find("Boss");
  ASSERT_NE(boss, nullptr);
  EXPECT_TRUE(Near(boss->localPosition(), {0, 4, 0}));
  EXPECT_TRUE(
      Near(boss->localScale(), {3, 3, 3}));  // what the instance does not say comes from the prefab
  ASSERT_NE(boss->GetComponent<Part>(), nullptr);
  EXPECT_EQ(boss->GetComponent<Part>()->label, "base");
  // Components listed beside "prefab" are added to the prefab's own and do not replace them, so
  // Boss has both a Part and an Extra.
  EXPECT_NE(boss->GetComponent<Extra>(), nullptr);
  EXPECT_NE(boss->Find("Bar"), nullptr);
  // A child whose prefab is missing is left out altogether, not made as an empty node with its
  // name.
  EXPECT_EQ(n->Find("Ghost"), nullptr);
  EXPECT_TRUE(LogMentions("Enemy/Missing"));
  EXPECT_NE(n->Find("After"), nullptr);
}

// --- Prefab instances with overrides -------------------------------------------------------

// A back tile: a part on the top node, a child with two parts and a grandchild with one, and a
// nested instance of another prefab.
class InstanceTest : public ResourcesTest {
 protected:
  // Both prefabs are files, and Back1 refers to Glow by path. The ResPart type they need is
  // registered by then, because the base fixture's constructor runs first.
  InstanceTest() {
    WriteResource("Tile/Glow", Json::parse(R"({"name": "Glow",
        "components": [{"type": "ResPart", "fields": {"label": "glow", "count": 1}}]})"));
    WriteResource("Tile/Back1", Json::parse(R"({"name": "Back1", "position": [1, 1, 1],
        "scale": [3, 3, 3],
        "components": [{"type": "ResPart", "fields": {"label": "top", "count": 1}}],
        "children": [
          {"name": "Child", "components": [{"type": "ResPart", "fields": {"label": "c0"}},
                                           {"type": "ResPart", "fields": {"label": "c1"}}],
           "children": [{"name": "Sub", "components": [
               {"type": "ResPart", "fields": {"label": "sub", "count": 2, "speed": 0.5}}]}]},
          {"prefab": "Tile/Glow"}]})"));
  }
  // Builds a stage holding one instance of Tile/Back1 with these extra keys.
  Node* Instance(const char* keys) {
    // The keys are pasted in as text after a comma, so they must be at least one well-formed
    // "key": value pair with no comma at the end. Each call builds a new stage, and earlier stages
    // stay in the world.
    Node* stage = Make(("{\"name\": \"Stage\", \"children\": [{\"prefab\": \"Tile/Back1\", " +
                        std::string(keys) + "}]}")
                           .c_str());
    // The node still belongs to its stage; the caller only borrows the pointer.
    return stage && !stage->children().empty() ? stage->children()[0].get() : nullptr;
  }
  // An empty path means the root itself, unlike in an override, where the instance is written ".".
  // The index counts only the Part components on the node, from 0. Gives null when the node or the
  // part is not there.
  static Part* PartAt(Node* root, const char* path, size_t index = 0) {
    Node* n = *path ? root->Find(path) : root;
    if (!n) return nullptr;
    std::vector<Part*> parts = n->GetComponents<Part>();
    return index < parts.size() ? parts[index] : nullptr;
  }
  // The error texts in the order they were logged. Comparing the whole list checks the wording and
  // also that nothing else was logged as an error.
  std::vector<std::string> Errors() const {
    std::vector<std::string> out;
    for (const auto& e : engine_->log().entries())
      if (e.level == LogLevel::Error) out.push_back(e.text);
    return out;
  }
};

TEST_F(InstanceTest, OverridesSetFieldsAndNodesOfOneInstanceByPath) {
  // The order of this list matters. Glow is renamed to Halo before the entry that looks for
  // "Halo", and Child/Sub is made inactive only after its fields were set.
  Node* back = Instance(R"("name": "Back", "position": [0, 4, 0], "euler": [0, 0, 90],
      "overrides": [
        {"path": "Child/Sub", "component": "ResPart", "fields": {"count": 7, "label": "changed"}},
        {"path": "Child", "component": "ResPart", "index": 1, "enabled": false},
        {"path": ".", "component": "ResPart", "fields": {"speed": 2.5}},
        {"path": "Glow", "name": "Halo", "scale": [0.5, 0.5, 0.5]},
        {"path": "Halo", "component": "ResPart", "fields": {"count": 9}},
        {"path": "Child/Sub", "active": false}])");
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(Errors(), std::vector<std::string>{});
  // The instance's own name and pose beside "prefab"; what it does not say comes from the prefab.
  EXPECT_EQ(back->name, "Back");
  EXPECT_TRUE(Near(back->localPosition(), {0, 4, 0}));
  // A quarter turn about Z takes +X to +Y.
  EXPECT_TRUE(Near(back->localRotation() * kX, kY));
  EXPECT_TRUE(Near(back->localScale(), {3, 3, 3}));

  Part* sub = PartAt(back, "Child/Sub");
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(sub->count, 7);
  EXPECT_EQ(sub->label, "changed");
  EXPECT_EQ(sub->speed, 0.5f);  // a field not overridden keeps the prefab's value
  EXPECT_FALSE(back->Find("Child/Sub")->activeSelf());
  // Only index 1 was named in the override, so the first part of the same type on the same node
  // stays enabled.
  EXPECT_TRUE(PartAt(back, "Child", 0)->enabled());
  EXPECT_FALSE(PartAt(back, "Child", 1)->enabled());
  EXPECT_EQ(PartAt(back, "")->speed, 2.5f);
  EXPECT_EQ(PartAt(back, "")->label, "top");
  // A node of a nested prefab is reached by path too, under the name an earlier override gave.
  EXPECT_EQ(back->Find("Glow"), nullptr);
  ASSERT_NE(back->Find("Halo"), nullptr);
  EXPECT_TRUE(Near(back->Find("Halo")->localScale(), {0.5f, 0.5f, 0.5f}));
  EXPECT_EQ(PartAt(back, "Halo")->count, 9);
  // Awake saw the overridden values, once every override was in.
  EXPECT_NE(std::find(Journal().begin(), Journal().end(), "Awake changed"), Journal().end());
  EXPECT_EQ(std::find(Journal().begin(), Journal().end(), "Awake sub"), Journal().end());

  // The template is untouched: the next instance is the prefab as written.
  Node* plain = Instance(R"("name": "Plain")");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(PartAt(plain, "Child/Sub")->count, 2);
  EXPECT_EQ(PartAt(plain, "Child/Sub")->label, "sub");
  EXPECT_TRUE(PartAt(plain, "Child", 1)->enabled());
  EXPECT_TRUE(plain->Find("Child/Sub")->activeSelf());
  EXPECT_NE(plain->Find("Glow"), nullptr);
  EXPECT_TRUE(Near(plain->localPosition(), {1, 1, 1}));
}

TEST_F(InstanceTest, EachMistakeInAnOverrideIsOneLineNamingItAndTheRestStillApplies) {
  struct Case {
    // The word "override" is special to C++ only after a function's declarator, so it can name a
    // member here.
    const char* override;
    // Only the end of the message, appended to the common beginning below. Each one brings its own
    // punctuation, since some go on to name a node and others speak of the override itself.
    const char* error;
  };
  // The common beginning leads to the mistake: the template, the node's path in it, the prefab the
  // node is an instance of, and the place of the override in its list, counting from 0.
  const std::string at =
      "Template Test/Made, node Stage/Back (an instance of Tile/Back1), override 0";
  // The mistakes cover each part of an override: a node, type, component or index that is not
  // there, a wrong field name or value, an unknown key, a missing or malformed path, a bad
  // transform value, and an entry that is not an object.
  const Case cases[] = {
      {R"({"path": "Child/Nope", "component": "ResPart", "fields": {"count": 5}})",
       ": the instance has no node at path \"Child/Nope\""},
      {R"({"path": "Child", "component": "NoSuchType", "fields": {"count": 5}})",
       ", node \"Child\": \"component\" names no component type: \"NoSuchType\""},
      {R"({"path": "Child/Sub", "component": "ResExtra", "enabled": false})",
       ", node \"Child/Sub\" has no ResExtra"},
      {R"({"path": "Child", "component": "ResPart", "index": 2, "fields": {"count": 5}})",
       ", node \"Child\" has no ResPart number 2 (counting from 0)"},
      {R"({"path": "Child/Sub", "component": "ResPart", "fields": {"colour": 5}})",
       ", node \"Child/Sub\": ResPart has no field \"colour\""},
      {R"({"path": "Child/Sub", "component": "ResPart", "fields": {"count": "five"}})",
       ", node \"Child/Sub\": ResPart.count: expected a whole number, got \"five\""},
      {R"({"path": "Child/Sub", "component": "ResPart", "feilds": {"count": 5}})",
       " has an unknown key \"feilds\""},
      {R"({"path": "Child/Sub", "fields": {"count": 5}})",
       ", node \"Child/Sub\": \"fields\" needs the \"component\" it is for"},
      {R"({"component": "ResPart", "fields": {"count": 5}})",
       " needs the path of a node within the instance (\".\" for the instance itself)"},
      {R"({"path": "", "component": "ResPart", "fields": {"count": 5}})",
       " needs the path of a node within the instance (\".\" for the instance itself), got \"\""},
      {R"({"path": "/Stage/Back", "active": false})",
       " needs the path of a node within the instance (\".\" for the instance itself), got "
       "\"/Stage/Back\": a path from the root leaves the instance"},
      {R"({"path": "Child//Sub", "active": false})",
       " needs the path of a node within the instance (\".\" for the instance itself), got "
       "\"Child//Sub\": a name between two slashes, or after the last one, is missing"},
      {R"({"path": "Child/Sub", "position": "up"})",
       ", node \"Child/Sub\", position: expected [x, y, z], got \"up\""},
      {R"(["Child/Sub"])", " is not an object"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.override);
    // Each case compares the complete list of errors, so those of the case before must be gone.
    log().Clear();
    // The broken override comes first; the good one after it still applies.
    Node* back = Instance(("\"name\": \"Back\", \"overrides\": [" + std::string(k.override) +
                           R"(, {"path": "Child/Sub", "component": "ResPart",
                                 "fields": {"label": "after"}}])")
                              .c_str());
    ASSERT_NE(back, nullptr);
    // Exactly one error, and for override 0: the good override, number 1, adds none.
    EXPECT_EQ(Errors(), std::vector<std::string>{at + k.error});
    EXPECT_EQ(PartAt(back, "Child/Sub")->label, "after");
    EXPECT_EQ(PartAt(back, "Child/Sub")->count, 2);  // nothing of the broken one applied
    EXPECT_TRUE(PartAt(back, "Child", 0)->enabled());
  }
  log().Clear();
  // Here the list itself is of the wrong kind. The instance is still built, and the one error
  // names no override number because there is no entry to point at.
  Node* back = Instance(R"("name": "Back", "overrides": {"path": "."})");
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(Errors(), std::vector<std::string>{"Template Test/Made, node Stage/Back (an instance "
                                               "of Tile/Back1): overrides must be a list"});
}

TEST_F(InstanceTest, ASceneOverridesOneFieldOfAPrefabInstance) {
  // A scene's top nodes may be prefab instances as well, with the same keys as a child in a
  // template. Left has no overrides, so it shows that those of Right do not leak into another
  // instance.
  WriteScene("Play1", Json::parse(R"({"nodes": [
      {"prefab": "Tile/Back1", "name": "Left"},
      {"prefab": "Tile/Back1", "name": "Right", "position": [5, 0, 0],
       "overrides": [{"path": "Child/Sub", "component": "ResPart", "fields": {"count": 40}}]}]})"));
  // LoadSceneNow puts the nodes in the world before it returns, so they can be looked up without
  // running a frame.
  ASSERT_TRUE(engine().scenes().LoadSceneNow("Play1"));
  Node* left = world().Find("Left");
  Node* right = world().Find("Right");
  ASSERT_NE(left, nullptr);
  ASSERT_NE(right, nullptr);
  EXPECT_EQ(PartAt(left, "Child/Sub")->count, 2);
  EXPECT_EQ(PartAt(right, "Child/Sub")->count, 40);
  EXPECT_EQ(PartAt(right, "Child/Sub")->label, "sub");
  EXPECT_TRUE(Near(right->localPosition(), {5, 0, 0}));
  EXPECT_EQ(ErrorCount(), 0u);
}

TEST_F(ResourcesTest, UnknownComponentTypesAndBadFieldsAreLoggedAndSkipped) {
  Node* n = Make(R"({"name": "n", "components": [
      {"type": "NoSuchThing"},
      {"type": "ResPart", "fields": {"count": "three", "label": "kept", "colour": 1, "speed": 2}}]})");
  ASSERT_NE(n, nullptr);
  // The unknown type leaves nothing in its place; the only component is the ResPart.
  ASSERT_EQ(n->components().size(), 1u);
  Part* p = n->GetComponent<Part>();
  ASSERT_NE(p, nullptr);
  // A value of the wrong kind leaves the field at its default, 0, and the fields listed after it
  // are still set.
  EXPECT_EQ(p->count, 0);
  EXPECT_EQ(p->label, "kept");
  EXPECT_EQ(p->speed, 2.0f);
  EXPECT_TRUE(LogMentions("NoSuchThing"));
  EXPECT_TRUE(LogMentions("count"));
  EXPECT_TRUE(LogMentions("colour"));
  // One error for each mistake: the unknown type, the text given for count, and the field that
  // does not exist.
  EXPECT_EQ(ErrorCount(), 3u);
}

TEST_F(ResourcesTest, MalformedPiecesOfATemplateAreLoggedNotThrown) {
  struct Case {
    const char* what;
    const char* json;
  };
  // Every template has one malformed piece and one good ResPart labelled "a", which must be built
  // and woken whatever is wrong around it.
  const Case cases[] = {
      {"a name that is not a text",
       R"({"name": 5, "components": [{"type": "ResPart", "fields": {"label": "a"}}]})"},
      {"a type that is not a text",
       R"({"components": [{"type": 7}, {"type": "ResPart", "fields": {"label": "a"}}]})"},
      {"a component that is not an object",
       R"({"components": [3, {"type": "ResPart", "fields": {"label": "a"}}]})"},
      {"fields that are not an object", R"({"components": [{"type": "ResPart", "fields": [1]},
                                             {"type": "ResPart", "fields": {"label": "a"}}]})"},
      {"a child that is not an object",
       R"({"children": [1, "x"], "components": [{"type": "ResPart", "fields": {"label": "a"}}]})"},
      {"a prefab name that is not a text",
       R"({"prefab": 4, "components": [{"type": "ResPart", "fields": {"label": "a"}}]})"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // Every case looks for the same "Awake a", so a line left by the case before would hide a
    // failure.
    Journal().clear();
    // Starts as null so that, if Make throws, the assignment never happens and the check after it
    // ends the test instead of using a stray pointer.
    Node* n = nullptr;
    EXPECT_NO_THROW(n = Make(k.json));
    ASSERT_NE(n, nullptr);
    EXPECT_NE(n->GetComponent<Part>(), nullptr);
    EXPECT_NE(std::find(Journal().begin(), Journal().end(), "Awake a"), Journal().end());
    // Later components are created and woken as usual.
    world().CreateNode("later")->AddComponent<Part>();
    // A part added from code has an empty label, so its line ends after the space. It is the
    // newest line because AddComponent wakes the part at once.
    EXPECT_EQ(Journal().back(), "Awake ");
  }
}

TEST_F(ResourcesTest, ABadTransformValueIsLoggedAndTheOthersStillApply) {
  Node* n = Make(R"({"name": "n", "position": "here", "euler": [0, 0, 90], "scale": [2, 2, 2]})");
  ASSERT_NE(n, nullptr);
  EXPECT_TRUE(LogMentions("expected [x, y, z]"));
  // The unreadable position leaves the node at the origin, while the turn and the scale written
  // after it take effect.
  EXPECT_TRUE(Near(n->localPosition(), {0, 0, 0}));
  EXPECT_TRUE(Near(n->rotation() * kX, kY));
  EXPECT_TRUE(Near(n->localScale(), {2, 2, 2}));
}

TEST_F(ResourcesTest, APrefabThatContainsItselfStops) {
  // Every level asks for the same prefab again, so only a limit on depth can end the building.
  resources().Override("Loop",
                       Json::parse(R"({"name": "Loop", "children": [{"prefab": "Loop"}]})"));
  Node* n = engine().Instantiate(*resources().Load("Loop"));
  // Reaching the limit ends the nesting but does not throw away the outer nodes, so the caller
  // still gets the top one.
  ASSERT_NE(n, nullptr);
  EXPECT_TRUE(LogMentions("nests too deeply"));
}

}  // namespace
}  // namespace vt::test
