// Scenes: loaded by name from Scenes/<name>.json; a switch asked for during a frame happens at
// its end; class-level state lives on; a scene that cannot be read leaves the current one.

#include <algorithm>
#include <string>
#include <vector>

#include "Engine/TypeRegistry.h"
#include "tests/Engine/EngineFixture.h"

namespace vt::test {
namespace {

// Notes its lifecycle as "<Hook> <label> @<frame>". Its class-level fields outlive any scene.
class Actor : public Component {
 public:
  static inline int created = 0;
  static inline std::string message;
  static inline std::string switchTo;    // asked for in the next Update of any actor
  static inline bool switchNow = false;  // ... with LoadSceneNow rather than LoadScene

  std::string label;
  std::string say;
  void Awake() override {
    ++created;
    if (!say.empty()) message = say;
    Mark("Awake");
  }
  void Start() override { Mark("Start " + message); }
  void Update() override {
    Mark("Update");
    if (!switchTo.empty()) {
      if (switchNow)
        engine().scenes().LoadSceneNow(switchTo);
      else
        engine().scenes().LoadScene(switchTo);
      switchTo.clear();
      Invoke("Late", 0.5f);  // must never run: the scene is gone by then
    }
  }
  void OnDestroy() override { Mark("OnDestroy"); }
  void Late() { Mark("Late"); }

 private:
  void Mark(const std::string& what) {
    Note(what + " " + label + " @" + std::to_string(engine().time().frameCount()));
  }
};

class SceneManagerTest : public EngineTest {
 protected:
  SceneManagerTest() {
    TypeRegistry::Global()
        .Add<Actor>("SceneActor")
        .Field("label", &Actor::label)
        .Field("say", &Actor::say)
        .Operation("Late", &Actor::Late);
    Actor::created = 0;
    Actor::message.clear();
    Actor::switchTo.clear();
    WriteScene("Menu", Scene({"menuA", "menuB"}, "hello"));
    WriteScene("Play", Scene({"play"}, ""));
  }
  ~SceneManagerTest() override {
    Actor::created = 0;
    Actor::message.clear();
    Actor::switchTo.clear();
  }
  static Json Scene(const std::vector<std::string>& labels, const std::string& say) {
    Json nodes = Json::array();
    for (const auto& l : labels)
      nodes.push_back({{"name", l},
                       {"components", Json::array({{{"type", "SceneActor"},
                                                    {"fields", {{"label", l}, {"say", say}}}}})}});
    return {{"nodes", nodes}};
  }
  SceneManager& scenes() { return engine().scenes(); }
  static long Count(const std::string& line) {
    return std::count(Journal().begin(), Journal().end(), line);
  }
  static long At(const std::string& line) {
    auto it = std::find(Journal().begin(), Journal().end(), line);
    return it == Journal().end() ? -1 : it - Journal().begin();
  }
};

using Lines = std::vector<std::string>;

TEST_F(SceneManagerTest, ASceneIsLoadedByName) {
  ASSERT_TRUE(scenes().LoadSceneNow("Menu"));
  EXPECT_EQ(scenes().current(), "Menu");
  EXPECT_NE(world().Find("menuA"), nullptr);
  EXPECT_NE(world().Find("menuB"), nullptr);
  EXPECT_EQ(Journal(), (Lines{"Awake menuA @0", "Awake menuB @0"}));
  Frames(1);
  EXPECT_EQ(Count("Start hello menuA @1"), 1);
}

TEST_F(SceneManagerTest, AnUnknownOrUnsafeNameFailsWithALogLineAndChangesNothing) {
  ASSERT_TRUE(scenes().LoadSceneNow("Menu"));
  for (const char* bad : {"Nowhere", "menu", "../Scenes/Menu", "Sub/Menu", ""}) {
    SCOPED_TRACE(bad);
    log().Clear();
    EXPECT_FALSE(scenes().LoadScene(bad));
    EXPECT_FALSE(scenes().LoadSceneNow(bad));
    EXPECT_FALSE(scenes().pending());
    EXPECT_TRUE(LogMentions("\"" + std::string(bad) + "\""));
  }
  EXPECT_FALSE(scenes().Exists("Nowhere"));
  Frames(1);
  EXPECT_EQ(scenes().current(), "Menu");
  EXPECT_NE(world().Find("menuA"), nullptr);
}

// Asked for from inside a frame, an immediate switch waits for the end of the frame too:
// switching at once would free the component that asked while it runs.
TEST_F(SceneManagerTest, ASwitchAskedForDuringAFrameHappensAtItsEnd) {
  for (bool now : {false, true}) {
    SCOPED_TRACE(now ? "LoadSceneNow" : "LoadScene");
    Journal().clear();
    Actor::created = 0;
    Actor::message.clear();
    ASSERT_TRUE(scenes().LoadSceneNow("Menu"));
    const uint64_t f = clock().frameCount();
    const auto at = [f](const std::string& what, uint64_t later) {
      return what + " @" + std::to_string(f + later);
    };
    Frames(1);
    Journal().clear();
    Actor::switchTo = "Play";
    Actor::switchNow = now;
    Frames(1);
    // menuA asks; menuB still updates in that frame; then the old scene goes (last root first)
    // and the new one is built and woken; it starts on the next frame.
    EXPECT_EQ(Journal(),
              (Lines{at("Update menuA", 2), at("Update menuB", 2), at("OnDestroy menuB", 2),
                     at("OnDestroy menuA", 2), at("Awake play", 2)}));
    EXPECT_EQ(scenes().current(), "Play");
    EXPECT_EQ(world().Find("menuA"), nullptr);
    Frames(1);
    EXPECT_EQ(Count(at("Start hello play", 3)),
              1);  // the class-level message from the menu lives on
    EXPECT_EQ(Count(at("Update play", 3)), 1);
    Seconds(1);
    for (const auto& line : Journal()) EXPECT_EQ(line.find("Late"), std::string::npos) << line;
    EXPECT_EQ(Actor::created, 3);
  }
}

TEST_F(SceneManagerTest, LoadingTheSameSceneAgainRebuildsIt) {
  ASSERT_TRUE(scenes().LoadSceneNow("Play"));
  Ref<Node> first(world().Find("play"));
  Frames(1);
  ASSERT_TRUE(scenes().LoadScene("Play"));
  EXPECT_EQ(scenes().pending(), std::optional<std::string>("Play"));
  Frames(1);
  EXPECT_FALSE(first);
  EXPECT_NE(world().Find("play"), nullptr);
  EXPECT_EQ(Count("OnDestroy play @2"), 1);
  EXPECT_EQ(Actor::created, 2);
}

TEST_F(SceneManagerTest, ASceneFileWithBadJsonKeepsTheCurrentScene) {
  ASSERT_TRUE(scenes().LoadSceneNow("Menu"));
  WriteFile(contentRoot() / "Scenes" / "Broken.json", "{\"nodes\": [");
  Frames(1);
  Journal().clear();
  Actor::switchTo = "Broken";
  Frames(2);
  EXPECT_TRUE(LogMentions("Broken"));
  EXPECT_EQ(scenes().current(), "Menu");
  EXPECT_FALSE(scenes().pending());
  EXPECT_EQ(Count("OnDestroy menuA @2"), 0);
  EXPECT_EQ(Count("Update menuA @3"), 1);
  EXPECT_EQ(Count("Update menuB @3"), 1);
}

TEST_F(SceneManagerTest, ASceneFileOfTheWrongShapeKeepsTheCurrentScene) {
  ASSERT_TRUE(scenes().LoadSceneNow("Menu"));
  for (const char* text :
       {"[1, 2]", "\"Play\"", "{\"nodes\": 5}", "{\"nodes\": {\"name\": \"x\"}}"}) {
    SCOPED_TRACE(text);
    log().Clear();
    WriteFile(contentRoot() / "Scenes" / "Odd.json", text);
    ASSERT_TRUE(scenes().LoadScene("Odd"));
    Frames(1);
    EXPECT_TRUE(LogMentions("Odd"));
    EXPECT_EQ(scenes().current(), "Menu");
    EXPECT_NE(world().Find("menuA"), nullptr);
  }
  EXPECT_EQ(Count("OnDestroy menuA @1"), 0);
  // An object with no nodes at all is an empty scene.
  WriteFile(contentRoot() / "Scenes" / "Empty.json", "{}");
  ASSERT_TRUE(scenes().LoadSceneNow("Empty"));
  EXPECT_EQ(scenes().current(), "Empty");
  EXPECT_TRUE(world().roots().empty());
}

TEST_F(SceneManagerTest, ASceneWithBrokenNodesStillLoadsTheRest) {
  WriteFile(
      contentRoot() / "Scenes" / "Odd.json",
      R"({"nodes": [7, {"name": 3}, {"name": "ok", "components": [{"type": "SceneActor", "fields": {"label": "ok"}}]}]})");
  ASSERT_TRUE(scenes().LoadSceneNow("Odd"));
  EXPECT_NE(world().Find("ok"), nullptr);
  EXPECT_EQ(Count("Awake ok @0"), 1);
  Frames(1);
  EXPECT_EQ(Count("Start  ok @1"), 1);
}

}  // namespace
}  // namespace vt::test
