// The component lifecycle: Awake at creation, Start on the first frame before the first Update,
// Update while enabled and active, OnDestroy once at the end of the frame of the destruction,
// and what happens when these hooks create, destroy or throw.

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Engine/TypeRegistry.h"
#include "tests/Engine/EngineFixture.h"

namespace vt::test {
namespace {

// Writes "<Hook> <label> @<frame>" for every lifecycle call, then runs an optional extra step,
// then throws if told to for that hook.
class Probe : public Component {
 public:
  // Needed for templates, where the registry builds the component without arguments and sets its
  // fields afterwards.
  Probe() = default;
  explicit Probe(std::string l, std::string t = "") : label(std::move(l)), throwIn(std::move(t)) {}

  std::string label = "?";
  // Has no meaning to the probe itself: tests use it as a template field to check or as a counter.
  int value = 0;
  // The name of the hook that is to throw, spelled as in the calls to Hook, such as "Update".
  // Empty matches none.
  std::string throwIn;
  // Extra steps a test attaches to one probe. Awake has none because it runs inside AddComponent,
  // before the caller has the pointer through which to set it.
  std::function<void(Probe&)> onStart, onUpdate, onDestroy;

  void Awake() override { Hook("Awake", nullptr); }
  void Start() override { Hook("Start", &onStart); }
  void Update() override { Hook("Update", &onUpdate); }
  void OnDestroy() override { Hook("OnDestroy", &onDestroy); }

 private:
  // The line is written first, so a hook that goes on to throw still counts as called. With label
  // "A" in the first frame, Start writes "Start A @1".
  void Hook(const std::string& what, const std::function<void(Probe&)>* extra) {
    Note(what + " " + label + " @" + std::to_string(engine().time().frameCount()));
    // The pointer is null for Awake, and the function it points to is empty unless a test set it;
    // both have to be checked before the call.
    if (extra && *extra) (*extra)(*this);
    if (throwIn == what) throw std::runtime_error(label + " broke in " + what);
  }
};

// In Awake, reports its own field and what it finds on the child "kid".
class Reader : public Component {
 public:
  int value = 0;
  // Run before the tree was complete, this would report "nothing"; run before the child's fields
  // were set, it would report their defaults.
  void Awake() override {
    Node* kid = node().Find("kid");
    Probe* p = kid ? kid->GetComponent<Probe>() : nullptr;
    Note("Reader " + std::to_string(value) + " sees " +
         (p ? p->label + " " + std::to_string(p->value) : "nothing"));
  }
};

class LifecycleTest : public EngineTest {
 protected:
  // The names given here are the ones that template JSON uses in "type" and "fields". The base
  // constructor has already made the engine by now.
  LifecycleTest() {
    TypeRegistry::Global()
        .Add<Probe>("LifeProbe")
        .Field("label", &Probe::label)
        .Field("value", &Probe::value)
        .Field("throwIn", &Probe::throwIn);
    TypeRegistry::Global().Add<Reader>("LifeReader").Field("value", &Reader::value);
  }

  // Without a node, makes a root node named after the label, so world().Find(label) finds it. The
  // order of calls matters: the tests expect hooks to run in creation order.
  Probe* Add(const std::string& label, Node* on = nullptr, const std::string& throwIn = "") {
    if (!on) on = world().CreateNode(label);
    return on->AddComponent<Probe>(label, throwIn);
  }
  static long Count(const std::string& line) {
    return std::count(Journal().begin(), Journal().end(), line);
  }
  // Matches the start of the line, so "Start B" counts that hook over all frames. It would also
  // count a longer label that begins with B.
  static long CountStarting(const std::string& prefix) {
    return std::count_if(Journal().begin(), Journal().end(),
                         [&](const std::string& s) { return s.rfind(prefix, 0) == 0; });
  }
  // Position in the journal, or -1.
  static long At(const std::string& line) {
    // A missing line gives -1, which sorts before all others. A test that compares two positions
    // therefore also has to check that the earlier line is there.
    auto it = std::find(Journal().begin(), Journal().end(), line);
    return it == Journal().end() ? -1 : it - Journal().begin();
  }
};

using Lines = std::vector<std::string>;

TEST_F(LifecycleTest, AwakeAtCreationStartOnTheFirstFrameBeforeUpdateAndOnlyOnce) {
  Add("A");
  Add("B");
  EXPECT_EQ(Journal(), (Lines{"Awake A @0", "Awake B @0"}));
  Frames(3);
  // All Starts of a frame come before its first Update, rather than each component starting and
  // updating in turn.
  EXPECT_EQ(Journal(),
            (Lines{"Awake A @0", "Awake B @0", "Start A @1", "Start B @1", "Update A @1",
                   "Update B @1", "Update A @2", "Update B @2", "Update A @3", "Update B @3"}));
}

TEST_F(LifecycleTest, ComponentsCreatedDuringAFrameStartOnTheNextOne) {
  struct Case {
    const char* hook;
    bool inStart;
  };
  for (const Case k : {Case{"Start", true}, Case{"Update", false}}) {
    SCOPED_TRACE(k.hook);
    Journal().clear();
    Node* holder = world().CreateNode("holder");
    Probe* a = Add("A", holder);
    // The counter makes B once only; without it the Update case would add another B in each frame.
    auto spawn = [holder](Probe& self) {
      if (self.value++ == 0) holder->AddComponent<Probe>("B");
    };
    (k.inStart ? a->onStart : a->onUpdate) = spawn;
    Frames(2);
    // The clock runs on between the two cases, so frame numbers are worked out. The first case
    // takes 3 frames in all; in the second the count stands at 5 here, and its first frame was 4.
    const long frame = static_cast<long>(clock().frameCount()) - 1;  // the first of the two frames
    const std::string f1 = " @" + std::to_string(frame), f2 = " @" + std::to_string(frame + 1);
    EXPECT_NE(At("Awake B" + f1), -1);
    EXPECT_EQ(Count("Update B" + f1), 0);
    // Holds even when B is made from a Start: the frame's round of Starts does not pick up
    // newcomers.
    EXPECT_EQ(Count("Start B" + f1), 0);
    ASSERT_NE(At("Start B" + f2), -1);
    EXPECT_LT(At("Start B" + f2), At("Update B" + f2));
    EXPECT_EQ(CountStarting("Start B"), 1);
    // Clears this case's components away so that they do not write into the next case's journal.
    Destroy(holder);
    Frames(1);
  }
}

TEST_F(LifecycleTest, ADisabledComponentStartsOnlyOnceEnabledAndDoesNotUpdateWhileDisabled) {
  Probe* a = Add("A");
  a->SetEnabled(false);
  Frames(2);
  EXPECT_EQ(CountStarting("Start A"), 0);
  EXPECT_EQ(CountStarting("Update A"), 0);
  a->SetEnabled(true);
  Frames(1);
  // Two frames passed while disabled, so enabling brings both Start and the first Update in frame
  // 3.
  EXPECT_EQ(Count("Start A @3"), 1);
  EXPECT_EQ(Count("Update A @3"), 1);
  a->SetEnabled(false);
  Frames(2);
  EXPECT_EQ(CountStarting("Update A"), 1);
  a->SetEnabled(true);
  Frames(1);
  EXPECT_EQ(Count("Update A @6"), 1);
  // Enabling again after a pause resumes Update but does not repeat Start.
  EXPECT_EQ(CountStarting("Start A"), 1);
}

TEST_F(LifecycleTest, ComponentsOnInactiveNodesNeitherStartNorUpdateUntilActivated) {
  Node* parent = world().CreateNode("parent");
  // Switched off before the child exists, so the child is held back by its parent alone and was
  // never made inactive itself.
  parent->SetActive(false);
  Node* child = world().CreateNode("child", parent);
  Add("A", child);
  Node* off = world().CreateNode("off");
  off->SetActive(false);
  Add("B", off);
  EXPECT_EQ(Count("Awake A @0"), 1);  // creation is creation, active or not
  Frames(3);
  EXPECT_EQ(CountStarting("Start"), 0);
  EXPECT_EQ(CountStarting("Update"), 0);

  parent->SetActive(true);
  Frames(1);
  EXPECT_EQ(Count("Start A @4"), 1);
  EXPECT_EQ(Count("Update A @4"), 1);
  // B sits under another root, which is still inactive, so activating `parent` does not reach it.
  EXPECT_EQ(CountStarting("Start B"), 0);

  child->SetActive(false);
  Frames(2);
  EXPECT_EQ(CountStarting("Update A"), 1);
  child->SetActive(true);
  Frames(1);
  // Frame 4 was the last active one, two were spent inactive, and this is the next.
  EXPECT_EQ(Count("Update A @7"), 1);
  EXPECT_EQ(CountStarting("Start A"), 1);
}

TEST_F(LifecycleTest, TemplateComponentsAwakeOnceTheirFieldsAreSetAndTheTreeIsBuilt) {
  // Supplies the template from memory under a resource path, so no file has to be written.
  engine().resources().Override("Test/Reader", Json::parse(R"({"name": "top",
        "components": [{"type": "LifeReader", "fields": {"value": 5}}],
        "children": [{"name": "kid", "components": [{"type": "LifeProbe", "fields": {"label": "kid", "value": 9}}]}]})"));
  const Prefab* prefab = engine().resources().Load("Test/Reader");
  ASSERT_NE(prefab, nullptr);
  engine().Instantiate(*prefab);
  // The parent awakes first and yet sees the child's label and value, so both nodes and their
  // fields were complete before the first Awake. No frame has run: Instantiate does all this
  // itself.
  EXPECT_EQ(Journal(), (Lines{"Reader 5 sees kid 9", "Awake kid @0"}));
}

TEST_F(LifecycleTest, DestructionWaitsForTheEndOfTheFrameAndOnDestroyRunsOnce) {
  Probe* a = Add("A");
  Probe* b = Add("B");
  Probe* c = Add("C");
  Ref<Probe> bRef(b);
  // A was created first, so in frame 2 it acts before the turns of B and C. The component is asked
  // to go twice and its node once, which must still give a single OnDestroy.
  a->onUpdate = [&](Probe&) {
    if (clock().frameCount() != 2) return;
    Destroy(b);
    Destroy(b);
    Destroy(&b->node());
    EXPECT_TRUE(bRef);  // still there for the rest of the frame
    EXPECT_EQ(world().Find("B"), &b->node());
  };
  // C updates after A's requests, so it records whether B is still reachable later in the same
  // frame.
  c->onUpdate = [&](Probe&) {
    if (clock().frameCount() == 2) Note(bRef ? "C sees B" : "C misses B");
  };
  Frames(1);
  EXPECT_EQ(CountStarting("OnDestroy"), 0);
  Frames(1);
  EXPECT_EQ(Count("C sees B"), 1);
  EXPECT_EQ(Count("OnDestroy B @2"), 1);
  EXPECT_LT(At("C sees B"), At("OnDestroy B @2"));
  EXPECT_FALSE(bRef);
  EXPECT_EQ(world().Find("B"), nullptr);
  Frames(2);
  EXPECT_EQ(CountStarting("OnDestroy"), 1);
  // In frame 2 the request came before B's turn, so B existed until the end of the frame but was
  // not updated.
  EXPECT_EQ(CountStarting("Update B"), 1);  // frame 1 only
  EXPECT_EQ(world().liveComponentCount(), 2u);
}

TEST_F(LifecycleTest, DestroyingANodeTakesItsChildrenAndTheirComponents) {
  Node* top = world().CreateNode("top");
  Node* mid = world().CreateNode("mid", top);
  Node* leaf = world().CreateNode("leaf", mid);
  Add("T", top);
  Add("M1", mid);
  Add("M2", mid);
  Add("L", leaf);
  Probe* other = Add("other");
  // Refs turn false when their object goes, which lets the test check afterwards without touching
  // freed memory.
  std::vector<Ref<Object>> refs{Ref<Object>(top), Ref<Object>(mid), Ref<Object>(leaf)};
  for (const auto& comp : mid->components()) refs.emplace_back(comp.get());
  Frames(1);

  Destroy(top);
  Frames(1);
  for (const char* label : {"T", "M1", "M2", "L"})
    EXPECT_EQ(CountStarting(std::string("OnDestroy ") + label), 1) << label;
  for (const auto& r : refs) EXPECT_FALSE(r);
  EXPECT_EQ(world().Find("top"), nullptr);
  EXPECT_EQ(world().liveComponentCount(), 1u);
  EXPECT_EQ(world().roots().size(), 1u);
  Frames(1);
  EXPECT_EQ(Count("Update other @3"), 1);
  EXPECT_EQ(CountStarting("OnDestroy other"), 0);
  EXPECT_EQ(world().FindFirst<Probe>(), other);
}

TEST_F(LifecycleTest, RemoveComponentIsADestructionAtTheEndOfTheFrame) {
  Probe* a = Add("A");
  Node& node = a->node();
  Probe* b = node.AddComponent<Probe>("B");
  node.RemoveComponent(a);
  EXPECT_EQ(node.GetComponent<Probe>(), b);  // a component on its way out is not found
  // The list still holds both, although GetComponent already passes over A; the entry is dropped
  // at the end of the frame.
  EXPECT_EQ(node.components().size(), 2u);
  Frames(1);
  EXPECT_EQ(Count("OnDestroy A @1"), 1);
  ASSERT_EQ(node.components().size(), 1u);
  EXPECT_EQ(node.components()[0].get(), b);
}

TEST_F(LifecycleTest, DestroyAfterADelayFollowsTheScaledClock) {
  struct Case {
    float timeScale;
    bool component;
  };
  const Case cases[] = {{1, false}, {2, false}, {0.5f, true}, {1, true}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message()
                 << "time scale " << k.timeScale << (k.component ? ", component" : ", node"));
    Journal().clear();
    clock().SetTimeScale(k.timeScale);
    Probe* p = Add("P");
    // The clock is not reset between cases, so the delay is measured from here.
    const double start = clock().timeExact();
    if (k.component)
      Destroy(p, 0.5f);
    else
      Destroy(&p->node(), 0.5f);
    Ref<Probe> ref(p);
    double goneAt = -1;
    // The limit only stops a test that would never end. At half speed, 0.5 s of scaled time takes
    // about 60 frames, well under 200.
    for (int i = 0; i < 200 && goneAt < 0; ++i) {
      Frames(1);
      if (!ref) goneAt = clock().timeExact() - start;
    }
    // Also fails when goneAt is still -1, that is when the object never went. The small margin
    // allows for rounding.
    ASSERT_GE(goneAt, 0.5 - 1e-6);
    // The object may go up to one frame late, and a frame is longer in scaled time when the scale
    // is higher: at scale 2 it is 1/30 s, so the limit is about 0.533 s.
    EXPECT_LT(goneAt, 0.5 + kFrame * k.timeScale + 1e-6);
    EXPECT_EQ(CountStarting("OnDestroy P"), 1);
    if (Node* left = world().Find("P")) Destroy(left);  // the node, when only its component went
    Frames(1);
  }
}

TEST_F(LifecycleTest, DestroyAfterADelayWaitsWhileTimeStands) {
  Probe* p = Add("P");
  Ref<Probe> ref(p);
  Destroy(&p->node(), 0.1f);
  clock().SetTimeScale(0);
  // Two seconds of real time are far more than the delay, but at scale 0 none of it counts.
  Seconds(2);
  EXPECT_TRUE(ref);
  clock().SetTimeScale(1);
  Seconds(0.2);
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, AnExceptionInAHookIsLoggedAndEverythingElseGoesOn) {
  for (const char* hook : {"Awake", "Start", "Update", "OnDestroy"}) {
    SCOPED_TRACE(hook);
    Journal().clear();
    // The journal and the log both start empty for each hook, so the counts below belong to this
    // round alone.
    log().Clear();
    // The failing probe is made first, so the good one's turn comes after the exception and would
    // be lost if the exception ended the loop.
    Probe* bad = Add("bad", nullptr, hook);
    Probe* good = Add("good");
    Frames(2);
    Destroy(&bad->node());
    Destroy(&good->node());
    Frames(1);
    EXPECT_TRUE(LogMentions(std::string("bad broke in ") + hook));
    EXPECT_TRUE(LogMentions(hook));
    // The other component went through its whole life.
    for (const char* h : {"Awake good", "Start good", "OnDestroy good"})
      EXPECT_EQ(CountStarting(h), 1) << h;
    // Two frames before the nodes are asked to go, and the one at whose end they go.
    EXPECT_EQ(CountStarting("Update good"), 3);
    // And so did the one that threw, apart from the call that threw.
    for (const char* h : {"Awake bad", "Start bad", "OnDestroy bad"})
      EXPECT_EQ(CountStarting(h), 1) << h;
    EXPECT_EQ(CountStarting("Update bad"), 3);
    if (std::string(hook) == "Update") {
      EXPECT_EQ(ErrorCount(), 3u);  // once per frame
    }
  }
}

TEST_F(LifecycleTest, SomethingThrownThatIsNotAStandardExceptionIsLoggedToo) {
  class Odd : public Component {
   public:
    // An int, a text and a double: none derives from std::exception, so a handler for that type
    // alone would let them through.
    void Start() override { throw 42; }
    void Update() override { throw "no"; }
    void Later() { throw 3.5; }
  };
  // Registering the operation is what lets Invoke find Later by its name.
  TypeRegistry::Global().Add<Odd>("LifeOdd").Operation("Later", &Odd::Later);
  Odd* odd = world().CreateNode("odd")->AddComponent<Odd>();
  Add("good");
  odd->Invoke("Later", 0);
  EXPECT_NO_THROW(Frames(2));
  EXPECT_EQ(CountStarting("Update good"), 2);
  EXPECT_EQ(ErrorCount(), 4u);  // Start, the delayed call, and Update twice
  // The log uses the registered name LifeOdd, not the name of the C++ class.
  EXPECT_TRUE(LogMentions("Start of LifeOdd"));
  EXPECT_TRUE(LogMentions("Update of LifeOdd"));
}

TEST_F(LifecycleTest, UpdateMayDestroyAndAddComponentsSafely) {
  Probe* before = Add("before");
  Probe* a = Add("A");
  Probe* after = Add("after");
  Node* crowd = world().CreateNode("crowd");
  // The creation order puts one neighbour before A and one after it, so A removes a component that
  // has had its turn and one that has not, and then itself, all while the engine is going through
  // its components.
  a->onUpdate = [&](Probe&) {
    if (clock().frameCount() != 2) return;
    Destroy(before);
    Destroy(after);
    // Enough new components to move the engine's lists around in memory.
    for (int i = 0; i < 300; ++i) crowd->AddComponent<Probe>("new");
    Destroy(a);
  };
  Frames(1);
  Frames(1);
  EXPECT_EQ(Count("Update after @2"), 0);  // asked to go before its turn came
  EXPECT_EQ(Count("Update new @2"), 0);
  EXPECT_EQ(Count("Awake new @2"), 300);
  for (const char* gone : {"OnDestroy before @2", "OnDestroy A @2", "OnDestroy after @2"})
    EXPECT_EQ(Count(gone), 1);
  Frames(1);
  EXPECT_EQ(Count("Start new @3"), 300);
  EXPECT_EQ(Count("Update new @3"), 300);
  // The three original probes are gone and only the 300 new ones are left.
  EXPECT_EQ(world().liveComponentCount(), 300u);
}

TEST_F(LifecycleTest, OnDestroyThatDestroysMoreFinishesInTheSameFrame) {
  Probe* a = Add("A");
  Probe* b = Add("B");
  Probe* c = Add("C");
  Node* aNode = &a->node();
  // The requests form a ring: component A asks for node B, B's probe for component C, and C's
  // probe for the node of A.
  a->onDestroy = [b](Probe&) { Destroy(&b->node()); };
  b->onDestroy = [c](Probe&) { Destroy(c); };
  // Holds the node, not `a`: the component may already be gone when this runs, while its node was
  // not part of the first request.
  c->onDestroy = [aNode](Probe&) { Destroy(aNode); };
  Frames(1);
  Destroy(a);
  Frames(1);
  for (const char* gone : {"OnDestroy A @2", "OnDestroy B @2", "OnDestroy C @2"})
    EXPECT_EQ(Count(gone), 1) << gone;
  EXPECT_EQ(world().liveComponentCount(), 0u);
  EXPECT_EQ(world().Find("A"), nullptr);
  EXPECT_EQ(world().Find("B"), nullptr);
  EXPECT_NE(world().Find("C"), nullptr);  // only its component was destroyed
  Frames(1);
  // The extra frame brings no further calls: closing the ring back to A's node did not tell A
  // again.
  EXPECT_EQ(CountStarting("OnDestroy"), 3);
}

// A chain where every OnDestroy destroys a new object: one frame takes a bounded number of
// rounds, says so in the log, and the rest goes on the next frame.
TEST_F(LifecycleTest, AnEndlessChainOfDestructionsIsCutAtTheFrameEndAndSaysSo) {
  // Each call takes one off, and the hundredth returns without making a new link, so the chain has
  // exactly 100 OnDestroy calls.
  int left = 100;
  // The function captures itself and `left` by reference, and the copies stored in the probes do
  // the same, so both locals have to stay alive until the last frame here has run.
  std::function<void(Probe&)> chain = [&](Probe& self) {
    if (--left <= 0) return;
    Probe* next = self.world().CreateNode("link")->AddComponent<Probe>("link");
    next->onDestroy = chain;
    Destroy(&next->node());
  };
  Probe* first = Add("link");
  first->onDestroy = chain;
  Frames(1);
  Journal().clear();
  Destroy(&first->node());
  Frames(1);
  // Each round destroys one link, which asks for the next, so the calls in this frame equal the
  // limit on rounds.
  EXPECT_EQ(CountStarting("OnDestroy"), 64);
  EXPECT_EQ(log().entries().back().text,
            "Destruction stopped after 64 rounds in one frame, each OnDestroy destroying more; "
            "the next frame goes on with 1 left");
  Frames(1);
  // The other 36 links fit within one frame's limit, so the chain ends here without a second
  // message.
  EXPECT_EQ(CountStarting("OnDestroy"), 100);
  EXPECT_TRUE(world().roots().empty());
  EXPECT_EQ(ErrorCount(), 1u);
}

TEST_F(LifecycleTest, ADyingNodeWhoseOnDestroyKeepsAddingComponentsStopsAndSaysSo) {
  // Each component added gets the same hook, so this growth has no end of its own and only the
  // engine's limit stops it.
  std::function<void(Probe&)> grow = [&](Probe& self) {
    self.node().AddComponent<Probe>("more")->onDestroy = grow;
  };
  Probe* a = Add("A");
  a->onDestroy = grow;
  Ref<Node> node(&a->node());
  Frames(1);
  Destroy(&a->node());
  Frames(1);
  EXPECT_FALSE(node);
  // One call per pass: A and then 15 of the added ones. The component added by the last call is
  // removed with the node without an OnDestroy.
  EXPECT_EQ(Count("OnDestroy A @2") + Count("OnDestroy more @2"), 16);
  EXPECT_TRUE(
      LogMentions("Destroying \"A\": OnDestroy calls kept adding components for 16 passes"));
  EXPECT_EQ(world().liveComponentCount(), 0u);
}

TEST_F(LifecycleTest, OnDestroyMayAddComponentsAndNodesWhileItsNodeGoes) {
  Probe* a = Add("A");
  a->node().AddComponent<Probe>("B");
  a->onDestroy = [](Probe& self) {
    // Onto the node that is going (enough to move its component list), and a new node that stays.
    for (int i = 0; i < 40; ++i) self.node().AddComponent<Probe>("late");
    // A new root lies outside the dying tree, so it stays and its probe starts in the next frame.
    Node* fx = self.world().CreateNode("fx");
    fx->AddComponent<Probe>("fx");
  };
  Ref<Node> node(&a->node());
  Frames(1);
  Destroy(&a->node());
  Frames(1);
  EXPECT_FALSE(node);
  EXPECT_EQ(Count("OnDestroy A @2"), 1);
  EXPECT_EQ(Count("OnDestroy B @2"), 1);
  EXPECT_EQ(Count("Awake late @2"), 40);
  EXPECT_EQ(Count("OnDestroy late @2"), 40);  // they went with their node, each told once
  ASSERT_NE(world().Find("fx"), nullptr);
  Frames(1);
  EXPECT_EQ(Count("Start fx @3"), 1);
  EXPECT_EQ(world().liveComponentCount(), 1u);
}

// The parent's components are told before the child's; one the child adds to the parent then
// is told too, before the tree goes.
TEST_F(LifecycleTest, AComponentAddedToAnAlreadyToldPartOfADyingTreeIsToldToo) {
  Node* top = world().CreateNode("top");
  Node* kid = world().CreateNode("kid", top);
  Add("T", top);
  Probe* kidProbe = Add("K", kid);
  // By the time this runs, the parent's own components have had their OnDestroy, so the engine has
  // to go back to the parent to find the new one.
  kidProbe->onDestroy = [top](Probe&) { top->AddComponent<Probe>("late"); };
  Frames(1);
  Destroy(top);
  Frames(1);
  EXPECT_EQ(Count("OnDestroy T @2"), 1);
  EXPECT_EQ(Count("OnDestroy K @2"), 1);
  // The late component gets its Awake and OnDestroy in the same frame, with no Start in between.
  EXPECT_EQ(Count("Awake late @2"), 1);
  EXPECT_EQ(Count("OnDestroy late @2"), 1);
  EXPECT_EQ(world().liveComponentCount(), 0u);
}

TEST_F(LifecycleTest, ANodeCannotLeaveADyingTreeFromOnDestroy) {
  Node* top = world().CreateNode("top");
  Node* kid = world().CreateNode("kid", top);
  Probe* topProbe = Add("T", top);
  Probe* kidProbe = Add("K", kid);
  // Both try to save the child: the parent's component before the child was reached, the
  // child's own component after it was.
  topProbe->onDestroy = [kid](Probe&) { kid->SetParent(nullptr); };
  // Runs while the child's own components are being told, which is a different moment from the
  // parent's attempt above, so both have to be refused.
  kidProbe->onDestroy = [](Probe& self) { self.node().SetParent(nullptr); };
  Ref<Node> kidRef(kid);
  Frames(1);
  Destroy(top);
  Frames(1);
  EXPECT_FALSE(kidRef);
  // A child that had got away with SetParent(nullptr) would be listed here as a root.
  EXPECT_TRUE(world().roots().empty());
  EXPECT_EQ(Count("OnDestroy K @2"), 1);
  EXPECT_EQ(world().liveComponentCount(), 0u);
}

TEST_F(LifecycleTest, OneFrameRunsItsStepsInOrder) {
  class Stepper : public Component {
   public:
    void Start() override {
      Note("start");
      StartRoutine(Body());
    }
    void Update() override {
      // Acts on the second update because the routine begun in Start is due in that same frame,
      // which puts all the steps into one journal.
      if (++updates == 2) {
        Note("update");
        Invoke("Later", 0);
        // Asked for before the delayed call and the routine have run; both still happen in this
        // frame, because the object goes only at its end.
        Destroy(this);
      }
    }
    void OnDestroy() override { Note("destroy"); }
    void Later() { Note("delayed call"); }
    Routine Body() {
      // Started in frame 1, the routine goes on in frame 2, after that frame's updates and delayed
      // calls.
      co_await NextFrame{};
      Note("routine");
    }
    int updates = 0;
  };
  TypeRegistry::Global().Add<Stepper>("LifeStepper").Operation("Later", &Stepper::Later);
  world().CreateNode("s")->AddComponent<Stepper>();
  Frames(1);
  // The first update writes nothing and the routine is still waiting, so Start is the only entry.
  EXPECT_EQ(Journal(), (Lines{"start"}));
  Journal().clear();
  Frames(1);
  // The routine waited one frame from Start; destruction comes last.
  EXPECT_EQ(Journal(), (Lines{"update", "delayed call", "routine", "destroy"}));
}

}  // namespace
}  // namespace vt::test
