// The screen UI: rectangles from anchors under a scaled canvas, moved and grown by their nodes'
// transforms, buttons clicked by a press and a release over them (and only when interactable and
// shown), the topmost button taking the press, vertical layout, and the list of what is shown.

#include <cmath>
#include <vector>

#include "Engine/Button.h"
#include "Engine/Canvas.h"
#include "Engine/Image.h"
#include "Engine/RectTransform.h"
#include "Engine/Slider.h"
#include "Engine/Text.h"
#include "Engine/UISystem.h"
#include "Engine/VerticalLayoutGroup.h"
#include "tests/Engine/SeamFixture.h"

namespace vt::test {
namespace {

// Counts its clicks; the buttons call it by name.
class Clicks : public Component {
 public:
  int hits = 0;
  int others = 0;
  void Hit() { Note("Hit " + node().name), ++hits; }
  void Other() { ++others; }
};

::testing::AssertionResult SameRect(const Rect& a, const Rect& b) {
  const float e = 1e-3f;
  if (std::abs(a.x - b.x) < e && std::abs(a.y - b.y) < e && std::abs(a.width - b.width) < e &&
      std::abs(a.height - b.height) < e)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "(" << a.x << ", " << a.y << ", " << a.width << ", " << a.height << ") is not (" << b.x
         << ", " << b.y << ", " << b.width << ", " << b.height << ")";
}

class UITest : public SeamTest {
 protected:
  UITest() {
    TypeRegistry::Global()
        .Add<Clicks>("UiClicks")
        .Operation("Hit", &Clicks::Hit)
        .Operation("Other", &Clicks::Other);
    // Twice the reference size each way: two pixels per reference unit.
    platform_.SetScreenSize(1440, 2560);
    canvasNode = world().CreateNode("Canvas");
    canvas = canvasNode->AddComponent<Canvas>();
    clicks = world().CreateNode("Game")->AddComponent<Clicks>();
  }

  RectTransform* Place(Node* n, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 pos,
                       Vector2 size) {
    auto* rt = n->AddComponent<RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->pivot = pivot;
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return rt;
  }
  // A 100 x 100 button centred at (cx, cy) reference units from the canvas centre, calling
  // Game's Hit.
  Button* MakeButton(const char* name, Vector2 centre, Node* parent = nullptr) {
    Node* n = world().CreateNode(name, parent ? parent : canvasNode);
    Place(n, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, centre, {100, 100});
    auto* b = n->AddComponent<Button>();
    b->target = "/Game";
    b->operation = "Hit";
    return b;
  }

  Node* canvasNode;
  Canvas* canvas;
  Clicks* clicks;
};

TEST_F(UITest, RectanglesFollowAnchorsPivotAndTheCanvasScale) {
  struct Case {
    Vector2 anchorMin, anchorMax, pivot, pos, size;
    Rect expected;
  } cases[] = {
      {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 50}, {640, 1270, 200, 100}},
      {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {20, 40, 1400, 2480}},  // stretched, inset
      {{0, 1}, {0, 1}, {0, 1}, {5, -5}, {100, 100}, {10, 2350, 200, 200}},  // hung from the top
                                                                            // left
      {{0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {0, 80}, {0, 60, 1440, 160}},  // a bar along the bottom
  };
  for (const Case& c : cases) {
    Node* n = world().CreateNode("Box", canvasNode);
    RectTransform* rt = Place(n, c.anchorMin, c.anchorMax, c.pivot, c.pos, c.size);
    EXPECT_TRUE(SameRect(rt->screenRect(), c.expected));
    // A child without a rect transform fills it; a child with one is placed inside it.
    Node* fill = world().CreateNode("Fill", n);
    EXPECT_TRUE(SameRect(UIRectOf(*fill), c.expected));
    Node* corner = world().CreateNode("Corner", n);
    Place(corner, {1, 1}, {1, 1}, {1, 1}, {0, 0}, {10, 10});
    EXPECT_TRUE(
        SameRect(UIRectOf(*corner), {c.expected.xMax() - 20, c.expected.yMax() - 20, 20, 20}));
    Destroy(n);
    Frames(1);
  }
}

TEST_F(UITest, ANodesPositionAndScaleMoveItAndGrowItAboutItsPivotWithWhatItHolds) {
  // A 100 x 50 box in the middle (pixels 620..820 x 1230..1330 unmoved), with a 10 x 10 corner
  // child hung from its top right, 5 units in; the screen has two pixels per unit.
  struct Case {
    const char* what;
    Vector2 pivot;
    Vector3 position, scale;
    Rect box, corner;
  } cases[] = {
      {"as placed", {0.5f, 0.5f}, {}, {1, 1, 1}, {620, 1230, 200, 100}, {790, 1300, 20, 20}},
      {"moved", {0.5f, 0.5f}, {10, 20, 7}, {1, 1, 1}, {640, 1270, 200, 100}, {810, 1340, 20, 20}},
      {"grown about the middle",
       {0.5f, 0.5f},
       {},
       {2, 0.5f, 1},
       {520, 1255, 400, 50},
       {860, 1290, 40, 10}},
      {"grown about the corner",
       {0, 0},
       {},
       {2, 2, 1},
       {720, 1280, 400, 200},
       {1060, 1420, 40, 40}},
      {"moved and grown",
       {0.5f, 0.5f},
       {-50, 0, 0},
       {1.5f, 1.5f, 1},
       {470, 1205, 300, 150},
       {725, 1310, 30, 30}},
      // A negative scale counts as its size: nothing is flipped.
      {"turned inside out", {0, 0}, {}, {-1, 1, 1}, {720, 1280, 200, 100}, {890, 1350, 20, 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Node* box = world().CreateNode("Box", canvasNode);
    Place(box, {0.5f, 0.5f}, {0.5f, 0.5f}, c.pivot, {0, 0}, {100, 50});
    box->SetLocalPosition(c.position);
    box->SetLocalScale(c.scale);
    Node* corner = world().CreateNode("Corner", box);
    Place(corner, {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {10, 10});
    EXPECT_TRUE(SameRect(UIRectOf(*box), c.box));
    EXPECT_TRUE(SameRect(UIRectOf(*corner), c.corner));
    // A child without a rect transform fills the box wherever the box went.
    EXPECT_TRUE(SameRect(UIRectOf(*world().CreateNode("Fill", box)), c.box));
    Destroy(box);
    Frames(1);
  }
}

TEST_F(UITest, TextsGrowWithTheirNodeAndANodeShrunkToNothingShowsNone) {
  Node* label = world().CreateNode("Label", canvasNode);
  Place(label, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 40});
  Text* text = world().CreateNode("Inner", label)->AddComponent<Text>();
  text->text = "hi";
  text->fontSize = 20;
  struct Case {
    float scale;
    int pixels;  // 0: not drawn
  } cases[] = {{1, 40}, {1.5f, 60}, {0.5f, 20}, {0, 0}};
  for (const Case& c : cases) {
    label->SetLocalScale({c.scale, c.scale, 1});
    const DrawList& list = engine().drawList();
    if (c.pixels == 0) {
      EXPECT_TRUE(list.ui.empty()) << c.scale;
      continue;
    }
    ASSERT_EQ(list.ui.size(), 1u) << c.scale;
    EXPECT_EQ(list.ui[0].fontSize, c.pixels) << c.scale;
    EXPECT_FLOAT_EQ(list.ui[0].w, 400 * c.scale) << c.scale;
  }
}

TEST_F(UITest, AMovedOrGrownButtonTakesPressesWhereItIsDrawn) {
  Button* b = MakeButton("Ok", {0, 0});  // pixels 620..820 x 1180..1380 as placed
  struct Case {
    const char* what;
    Vector3 position, scale;
    float x, y;  // a pixel
    bool hits;
  } cases[] = {
      {"outside it as placed", {}, {1, 1, 1}, 850, 1280, false},
      {"grown over that pixel", {}, {1.5f, 1.5f, 1}, 850, 1280, true},
      {"grown, above it", {}, {1.5f, 1.5f, 1}, 720, 1420, true},
      {"shrunk away from its edge", {}, {0.5f, 0.5f, 1}, 640, 1280, false},
      {"moved there", {300, 0, 0}, {1, 1, 1}, 1320, 1280, true},
      {"moved away", {300, 0, 0}, {1, 1, 1}, 720, 1280, false},
  };
  for (const Case& c : cases) {
    b->node().SetLocalPosition(c.position);
    b->node().SetLocalScale(c.scale);
    clicks->hits = 0;
    Tap(c.x, c.y);
    EXPECT_EQ(clicks->hits, c.hits ? 1 : 0) << c.what;
  }
}

TEST_F(UITest, TheScaleBlendsWidthAndHeightByTheMatch) {
  struct Case {
    int w, h;
    float match, scale;
  } cases[] = {
      {1440, 2560, 0.5f, 2},  {720, 2560, 0, 1},
      {720, 2560, 1, 2},      {1440, 1280, 0.5f, std::sqrt(2.0f)},
      {360, 640, 0.5f, 0.5f},
  };
  for (const Case& c : cases) {
    canvas->matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas->ScaleFactor(c.w, c.h), c.scale, 1e-5f)
        << c.w << "x" << c.h << " match " << c.match;
  }
}

TEST_F(UITest, APressAndAReleaseOverAButtonClickItOnce) {
  MakeButton("Ok", {0, 0});  // pixels 620..820 x 1180..1380
  Tap(720, 1280);
  EXPECT_EQ(clicks->hits, 1);
  // Down on it, up elsewhere; down elsewhere, up on it: no click.
  Pointer(PointerEvent::Kind::Down, 720, 1280);
  Frames(1);
  EXPECT_TRUE(engine().input().pointerOverUI());
  Pointer(PointerEvent::Kind::Up, 100, 100);
  Frames(1);
  Pointer(PointerEvent::Kind::Down, 100, 100);
  Frames(1);
  EXPECT_FALSE(engine().input().pointerOverUI());
  Pointer(PointerEvent::Kind::Up, 720, 1280);
  Frames(1);
  EXPECT_EQ(clicks->hits, 1);
  // The press and release both wait their frame: a tap queued at once still clicks.
  Pointer(PointerEvent::Kind::Down, 700, 1300);
  Pointer(PointerEvent::Kind::Up, 740, 1260);
  Frames(2);
  EXPECT_EQ(clicks->hits, 2);
}

TEST_F(UITest, AButtonThatIsNotInteractableOrNotShownIsNotClicked) {
  Button* b = MakeButton("Ok", {0, 0});
  struct Case {
    const char* what;
    std::function<void(bool)> set;  // true: the state that blocks clicks
  } cases[] = {
      {"not interactable", [&](bool block) { b->interactable = !block; }},
      {"button off", [&](bool block) { b->SetEnabled(!block); }},
      {"node hidden", [&](bool block) { b->node().SetActive(!block); }},
      {"canvas off", [&](bool block) { canvas->SetEnabled(!block); }},
  };
  for (const Case& c : cases) {
    c.set(true);
    Tap(720, 1280);
    EXPECT_EQ(clicks->hits, 0) << c.what;
    EXPECT_FALSE(b->Click()) << c.what;
    EXPECT_FALSE(b->lastRefusal().empty()) << c.what;
    EXPECT_FALSE(engine().input().pointerOverUI()) << c.what;
    c.set(false);
    EXPECT_TRUE(b->Click()) << c.what;
    EXPECT_EQ(clicks->hits, 1) << c.what;
    clicks->hits = 0;
  }
}

TEST_F(UITest, TheTopmostButtonTakesThePress) {
  MakeButton("Under", {0, 0});
  MakeButton("Over", {20, 0})->operation = "Other";  // painted later, overlapping
  Tap(760, 1280);
  EXPECT_EQ(clicks->others, 1);
  EXPECT_EQ(clicks->hits, 0);
  Tap(650, 1280);  // only the lower one is here
  EXPECT_EQ(clicks->hits, 1);
  // A canvas with a higher sorting order paints over one made earlier.
  Node* popup = world().CreateNode("Popup");
  popup->AddComponent<Canvas>()->sortingOrder = 1;
  canvas->sortingOrder = 0;
  MakeButton("Close", {0, 0}, popup)->target = "/Game";
  engine().ui().FindButton("Popup/Close")->operation = "Hit";
  Tap(760, 1280);
  EXPECT_EQ(clicks->hits, 2);
  EXPECT_EQ(clicks->others, 1);
}

TEST_F(UITest, ButtonTargetsAndOperationsResolveOrAreRefused) {
  Node* panel = world().CreateNode("Panel", canvasNode);
  panel->AddComponent<Clicks>();
  Button* b = MakeButton("B", {0, 0}, panel);
  world().CreateNode("Inner", &b->node())->AddComponent<Clicks>();
  struct Case {
    const char* target;
    const char* component;
    const char* operation;
    bool clicked;
    const char* who;  // the node whose Clicks got the call
  } cases[] = {
      {"/Game", "", "Hit", true, "Game"},
      {"/Canvas/Panel", "UiClicks", "Hit", true, "Panel"},
      {"Inner", "", "Hit", true, "Inner"},
      {".", "", "Hit", false, ""},       // the button's own node has no such operation
      {"", "", "Hit", false, ""},        // it names no node
      {"Inner/", "", "Hit", false, ""},  // not a path
      {"/Nowhere", "", "Hit", false, ""},
      {"/Game", "Button", "Hit", false, ""},  // a component that is not there
      {"/Game", "", "Missing", false, ""},
  };
  for (const Case& c : cases) {
    Journal().clear();
    b->target = c.target;
    b->component = c.component;
    b->operation = c.operation;
    EXPECT_EQ(b->Click(), c.clicked) << c.target << " " << c.operation;
    EXPECT_EQ(Journal(), c.clicked ? std::vector<std::string>{std::string("Hit ") + c.who}
                                   : std::vector<std::string>{});
  }
}

TEST_F(UITest, AVerticalGroupStacksItsActiveChildrenFromTheTop) {
  Node* list = world().CreateNode("List", canvasNode);
  Place(list, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});  // the whole screen
  auto* group = list->AddComponent<VerticalLayoutGroup>();
  group->spacing = 10;
  group->paddingTop = 20;
  const float heights[] = {100, 50, 80};
  std::vector<Node*> rows;
  for (float h : heights) {
    Node* row = world().CreateNode("Row", list);
    Place(row, {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, h});
    rows.push_back(row);
  }
  rows[1]->SetActive(false);
  Frames(1);
  // Tops in pixels (two per reference unit) from the top edge at 2560.
  EXPECT_TRUE(SameRect(UIRectOf(*rows[0]), {0, 2560 - 40 - 200, 1440, 200}));
  EXPECT_TRUE(SameRect(UIRectOf(*rows[2]), {0, 2560 - 40 - 200 - 20 - 160, 1440, 160}));
  group->childHeight = 60;
  rows[1]->SetActive(true);
  Frames(1);
  EXPECT_TRUE(SameRect(UIRectOf(*rows[1]), {0, 2560 - 2 * (20 + 60 + 10) - 120, 1440, 120}));
  EXPECT_TRUE(SameRect(UIRectOf(*rows[2]), {0, 2560 - 2 * (20 + 70 + 70) - 120, 1440, 120}));
}

TEST_F(UITest, ShownElementsListWhatIsOnScreenWithButtonLabels) {
  Node* hud = world().CreateNode("Hud", canvasNode);
  hud->AddComponent<Text>()->text = "Score 10";
  world().CreateNode("Bar", hud)->AddComponent<Slider>()->value = 0.5f;
  Button* play = MakeButton("Play", {0, 0});
  play->node().AddComponent<Image>();
  world().CreateNode("Label", &play->node())->AddComponent<Text>()->text = "开始";
  Button* shop = MakeButton("Shop", {0, 200});
  shop->interactable = false;
  Node* hidden = world().CreateNode("Hidden", canvasNode);
  hidden->AddComponent<Text>()->text = "secret";
  hidden->SetActive(false);

  std::vector<std::string> seen;
  for (const UIElementInfo& e : engine().ui().ShownElements())
    seen.push_back(e.path + " " + e.kind + " [" + e.text + "] " +
                   (e.interactable ? "on " : "off ") + e.op);
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "Canvas/Hud text [Score 10] off ",
                      "Canvas/Hud/Bar slider [] off ",
                      "Canvas/Play button [开始] on Hit",
                      "Canvas/Play image [] off ",
                      "Canvas/Play/Label text [开始] off ",
                      "Canvas/Shop button [] off Hit",
                  }));
  EXPECT_EQ(engine().ui().FindButton("Canvas/Play"), play);
  EXPECT_EQ(engine().ui().FindButton("/Canvas/Shop"), shop);
  EXPECT_EQ(engine().ui().FindButton("Canvas/Hud"), nullptr);
  EXPECT_EQ(engine().ui().FindButton("Canvas/Nope"), nullptr);
}

TEST_F(UITest, TheDrawListCarriesImagesSlidersAndTextsInPaintOrder) {
  Node* bar = world().CreateNode("Bar", canvasNode);
  Place(bar, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 10});
  auto* slider = bar->AddComponent<Slider>();
  slider->minValue = 10;
  slider->maxValue = 20;
  slider->value = 12.5f;
  Node* icon = world().CreateNode("Icon", bar);
  auto* image = icon->AddComponent<Image>();
  image->sprite = "Pic/Icon";
  image->fillAmount = 0.5f;
  auto* text = icon->AddComponent<Text>();
  text->text = "hi";
  text->fontSize = 20;
  text->alignment = TextAnchor::LowerRight;
  const DrawList& list = engine().drawList();
  ASSERT_EQ(list.ui.size(), 4u);
  EXPECT_EQ(list.ui[0].w, 200);  // slider background
  EXPECT_EQ(list.ui[1].w, 50);   // its fill: a quarter of the way
  EXPECT_EQ(list.ui[1].color, slider->fillColor);
  EXPECT_EQ(list.ui[2].texture, "Pic/Icon");
  EXPECT_EQ(list.ui[2].w, 100);  // half filled: the left half of the picture
  EXPECT_EQ(list.ui[2].u1, 0.5f);
  EXPECT_EQ(list.ui[0].u1, 1.0f);
  EXPECT_EQ(list.ui[3].kind, DrawUI::Kind::Text);
  EXPECT_EQ(list.ui[3].fontSize, 40);
  EXPECT_EQ(list.ui[3].alignment, static_cast<int>(TextAnchor::LowerRight));
}

// A button's picture and label show its state: drained and dimmed while it cannot be pressed,
// darker while held down, as authored otherwise; pictures beside it are untouched.
TEST_F(UITest, AButtonLooksDisabledWhenItCannotBePressedAndDarkerWhileHeld) {
  Button* buy = MakeButton("Buy", {0, 0});
  auto* face = buy->node().AddComponent<Image>();
  face->color = Color(1, 0.6f, 0.2f, 1);
  Node* label = world().CreateNode("Label", &buy->node());
  auto* text = label->AddComponent<Text>();
  text->text = "+";
  text->color = Color::White();
  Node* row = world().CreateNode("Row", canvasNode);
  Place(row, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {10, 10});
  row->AddComponent<Image>()->color = Color(1, 0.6f, 0.2f, 1);
  auto colours = [&] {
    const DrawList& list = engine().drawList();
    EXPECT_EQ(list.ui.size(), 3u);
    std::vector<Color> out;
    for (const DrawUI& d : list.ui) out.push_back(d.color);
    return out;
  };
  auto grey = [](Color c) { return std::abs(c.r - c.g) < 0.1f && std::abs(c.g - c.b) < 0.1f; };

  std::vector<Color> c = colours();
  EXPECT_EQ(c[0], face->color);
  EXPECT_EQ(c[1], Color::White());

  buy->interactable = false;
  c = colours();
  EXPECT_TRUE(grey(c[0])) << c[0].r << " " << c[0].g << " " << c[0].b;
  EXPECT_LT(c[0].r, 0.6f);
  EXPECT_LT(c[1].r, 0.7f);  // the label dims with its button
  EXPECT_LT(c[0].a, 1.0f);
  EXPECT_EQ(c[2], row->GetComponent<Image>()->color);

  buy->interactable = true;
  Pointer(PointerEvent::Kind::Down, 720, 1280);
  Frames(1);
  c = colours();
  EXPECT_LT(c[0].r, face->color.r);
  EXPECT_FALSE(grey(c[0]));
  EXPECT_EQ(c[2], row->GetComponent<Image>()->color);
  Pointer(PointerEvent::Kind::Up, 720, 1280);
  Frames(1);
  EXPECT_EQ(colours()[0], face->color);
  EXPECT_EQ(clicks->hits, 1);
}

}  // namespace
}  // namespace vt::test
