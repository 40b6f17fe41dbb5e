// Whole frames drawn offscreen with the software renderer, probed pixel by pixel: scenes made
// for the test put things where their colour is known.

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "Engine/Engine.h"
#include "Engine/EngineTypes.h"
#include "Engine/Material.h"
#include "Engine/MeshRenderer.h"
#include "Engine/TypeRegistry.h"
#include "Platform/Posix/PosixStorage.h"
#include "Platform/Sdl/GameFont.h"
#include "Platform/Sdl/OffscreenPlatform.h"
#include "Platform/Sdl/SdlRenderer.h"

namespace vt {
namespace {

namespace fs = std::filesystem;

struct Rgb {
  int r, g, b;
};

void Write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

// A camera ten units in front of the origin looking at it, with a background colour.
std::string CameraNode(const char* name, const char* background, const char* rect = "[0, 0, 1, 1]",
                       int depth = 0) {
  return std::string(R"({"name": ")") + name +
         R"(", "position": [0, 0, -10], "components": [{"type": "Camera", "fields": {"backgroundColor": )" +
         background + R"(, "rect": )" + rect + R"(, "depth": )" + std::to_string(depth) + "}}]}";
}

std::string QuadNode(const char* name, const char* color, const char* texture = "",
                     const char* position = "[0, 0, 0]") {
  return std::string(R"({"name": ")") + name + R"(", "position": )" + position +
         R"(, "components": [{"type": "MeshFilter", "fields": {"quad": [2, 2]}}, {"type": "MeshRenderer", "fields": {"color": )" +
         color + R"(, "texture": ")" + texture + R"("}}]})";
}

class OffscreenDrawTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterEngineTypes(TypeRegistry::Global()); }

  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("vespertop-sdl-" +
             std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(root_);
    // Left half red, right half green.
    Write(
        root_ / "Resources/Pic/Halves.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">)"
        R"(<rect x="0" y="0" width="32" height="64" fill="#ff0000"/><rect x="32" y="0" width="32" height="64" fill="#00ff00"/></svg>)");
  }
  void TearDown() override {
    engine_.reset();
    platform_.reset();
    fs::remove_all(root_);
  }

  void Scene(const std::string& nodes) {
    Write(root_ / "Scenes/Probe.json", R"({"nodes": [)" + nodes + "]}");
  }

  // Builds the engine on a surface of that size and loads the probe scene.
  void Start(int w, int h) {
    platform_ = std::make_unique<OffscreenPlatform>(files_, w, h);
    EngineConfig config;
    config.contentRoot = root_;
    config.dataFolder = root_ / "data";
    engine_ = std::make_unique<Engine>(*platform_, config);
    std::string error;
    ASSERT_TRUE(platform_->Attach(engine_->resources(), engine_->log(),
                                  FindGameFont({VESPERTOP_GENERATED_CONTENT_DIR}), error))
        << error;
    ASSERT_TRUE(engine_->scenes().LoadSceneNow("Probe"));
  }
  void Frame() { platform_->StepFrames(*engine_, 1); }

  // The pixel at (x, y) from the surface's top left.
  Rgb At(int x, int y) const {
    SDL_Surface* s = platform_->surface();
    const auto* row =
        reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
    Uint8 r, g, b;
    SDL_GetRGB(row[x], s->format, &r, &g, &b);
    return {r, g, b};
  }
  void ExpectColor(int x, int y, Rgb want, const std::string& what, int tolerance = 8) const {
    const Rgb got = At(x, y);
    EXPECT_TRUE(std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
                std::abs(got.b - want.b) <= tolerance)
        << what << " at " << x << "," << y << ": got " << got.r << "," << got.g << "," << got.b
        << " want " << want.r << "," << want.g << "," << want.b;
  }
  MeshRenderer* Renderer(const char* node) {
    Node* n = engine_->world().Find(node);
    return n ? n->GetComponent<MeshRenderer>() : nullptr;
  }

  fs::path root_;
  PosixStorage files_;
  std::unique_ptr<OffscreenPlatform> platform_;
  std::unique_ptr<Engine> engine_;
};

constexpr Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kBlack{0, 0, 0},
    kWhite{255, 255, 255};

TEST_F(OffscreenDrawTest, AQuadInFrontOfTheCameraLandsInTheMiddleOfTheGameArea) {
  Scene(CameraNode("Camera", "[0, 0, 1, 1]") + "," + QuadNode("Quad", "[1, 0, 0, 1]"));
  Start(720, 1280);
  Frame();
  EXPECT_EQ(platform_->surface()->w, 720);
  EXPECT_EQ(platform_->surface()->h, 1280);
  ExpectColor(360, 640, kRed, "the quad");
  ExpectColor(5, 5, kBlue, "the camera's background");
  ExpectColor(715, 1275, kBlue, "the camera's background");
  // The quad is 2 units at 10: 2 / (2 * 10 * tan 30) of the height, about 222 pixels.
  ExpectColor(360, 640 - 100, kRed, "inside the quad's top edge");
  ExpectColor(360, 640 - 125, kBlue, "just above it");
}

TEST_F(OffscreenDrawTest, AWindowOfAnotherShapeGetsBlackBars) {
  Scene(CameraNode("Camera", "[0, 0, 1, 1]") + "," + QuadNode("Quad", "[1, 0, 0, 1]"));
  const struct {
    int w, h;
    int barX, barY;        // a pixel on a bar
    int insideX, insideY;  // a pixel of the game's background near the bar
    int gameW, gameH;      // the screen the game reads
  } cases[] = {
      {1000, 1000, 5, 500, 130, 500, 750, 1000},  // 3:4 at x = 125: bars left and right
      {540, 1400, 270, 50, 270, 110, 540, 1200},  // 9:20 at y = 100: bars above and below
  };
  for (const auto& c : cases) {
    Start(c.w, c.h);
    Frame();
    ExpectColor(c.barX, c.barY, kBlack, "the bar");
    ExpectColor(c.w - 1 - c.barX, c.h - 1 - c.barY, kBlack, "the opposite bar");
    ExpectColor(c.insideX, c.insideY, kBlue, "the game's background");
    ExpectColor(c.w / 2, c.h / 2, kRed, "the quad, still centred");
    EXPECT_EQ(engine_->platform().screenWidth(), c.gameW)
        << "the game reads the size of its own area";
    EXPECT_EQ(engine_->platform().screenHeight(), c.gameH)
        << "the game reads the size of its own area";
  }
}

TEST_F(OffscreenDrawTest, CamerasDrawInTheirViewportsInDepthOrder) {
  // The second camera (drawn later) clears the right half green; the quad shows in both.
  Scene(CameraNode("Left", "[0, 0, 1, 1]") + "," +
        CameraNode("Right", "[0, 1, 0, 1]", "[0.5, 0, 0.5, 1]", 1) + "," +
        QuadNode("Quad", "[1, 0, 0, 1]", "", "[5, 0, 0]"));
  Start(720, 1280);
  Frame();
  ExpectColor(100, 640, kBlue, "left camera's background");
  ExpectColor(620, 100, kGreen, "right camera's background over the left one");
  ExpectColor(359, 100, kBlue, "left of the split");
  ExpectColor(361, 100, kGreen, "right of the split");
}

TEST_F(OffscreenDrawTest, AScrollingTextureWrapsAroundItsSeam) {
  Scene(CameraNode("Camera", "[0, 0, 1, 1]") + "," +
        QuadNode("Wall", "[1, 1, 1, 1]", "Pic/Halves"));
  Start(720, 1280);
  const struct {
    float offset;
    Rgb left, right;
  } cases[] = {{0, kRed, kGreen},
               {0.5f, kGreen, kRed},
               {1.5f, kGreen, kRed},
               {-0.5f, kGreen, kRed},
               {3.0f, kRed, kGreen}};
  // The quad spans about x 249..471; probe a quarter in from each side.
  for (const auto& c : cases) {
    Renderer("Wall")->material()->SetMainTextureOffset({c.offset, 0});
    Frame();
    ExpectColor(305, 640, c.left, "left quarter, offset " + std::to_string(c.offset), 40);
    ExpectColor(415, 640, c.right, "right quarter, offset " + std::to_string(c.offset), 40);
  }
  // A quarter turn puts the seam in the middle of each half.
  Renderer("Wall")->material()->SetMainTextureOffset({0.25f, 0});
  Frame();
  ExpectColor(265, 640, kRed, "first eighth", 40);
  ExpectColor(330, 640, kGreen, "second quarter", 40);
  ExpectColor(455, 640, kRed, "last eighth, wrapped round", 40);
}

TEST_F(OffscreenDrawTest, FogTintsFarThingsTowardTheFogColour) {
  const std::string fog =
      R"({"name": "Fog", "components": [{"type": "FogSettings", "fields": {"fog": true, "fogColor": [1, 1, 1, 1], "fogStartDistance": 0, "fogEndDistance": 20}}]})";
  Scene(CameraNode("Camera", "[0, 0, 0, 1]") + "," + fog + "," +
        QuadNode("Plain", "[1, 0, 0, 1]", "", "[-1.2, 0, 0]") + "," +
        QuadNode("Pictured", "[1, 1, 1, 1]", "Pic/Halves", "[1.2, 0, 0]"));
  Start(720, 1280);
  Frame();
  // Ten units away with the fog ending at twenty: half way to white.
  ExpectColor(360 - 133, 640, {255, 128, 128}, "a plain quad half in the fog", 12);
  ExpectColor(360 + 133 - 40, 640, {255, 128, 128}, "the red half of a picture half in the fog",
              12);
  ExpectColor(360 + 133 + 40, 640, {128, 255, 128}, "the green half of a picture half in the fog",
              12);
}

TEST_F(OffscreenDrawTest, TheInterfaceDrawsOverTheSceneInPaintOrder) {
  const std::string canvas =
      R"({"name": "Canvas", "components": [{"type": "Canvas", "fields": {"referenceResolution": [720, 1280]}}], "children": [
      {"name": "Panel", "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [0, 0], "sizeDelta": [200, 100]}},
                                       {"type": "Image", "fields": {"color": [0, 1, 0, 1]}}]},
      {"name": "Over", "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [100, 0], "sizeDelta": [200, 100]}},
                                      {"type": "Image", "fields": {"color": [1, 1, 1, 1]}}]},
      {"name": "Half", "components": [{"type": "RectTransform", "fields": {"anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "anchoredPosition": [0, 0], "sizeDelta": [200, 100]}},
                                      {"type": "Image", "fields": {"sprite": "Pic/Halves", "color": [1, 1, 1, 1]}}]},
      {"name": "Label", "components": [{"type": "RectTransform", "fields": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "anchoredPosition": [0, 300], "sizeDelta": [400, 120]}},
                                       {"type": "Text", "fields": {"text": "剧情 Play", "fontSize": 64, "color": [1, 1, 1, 1], "alignment": "MiddleCenter"}}]}
    ]})";
  Scene(CameraNode("Camera", "[0, 0, 1, 1]") + "," + canvas);
  Start(720, 1280);
  Frame();
  ExpectColor(50, 1230, kGreen, "the panel, bottom left");
  ExpectColor(150, 1230, kWhite, "the later image over the panel");
  ExpectColor(250, 1230, kWhite, "the later image");
  ExpectColor(350, 1230, kBlue, "past both");
  ExpectColor(720 - 150, 50, kRed, "the picture's left half, top right");
  ExpectColor(720 - 50, 50, kGreen, "the picture's right half");
  // The label: some white glyph pixels inside its box, none outside.
  if (!FindGameFont({VESPERTOP_GENERATED_CONTENT_DIR}).file.empty()) {
    int lit = 0;
    for (int y = 640 - 300 - 60; y < 640 - 300 + 60; ++y)
      for (int x = 160; x < 560; ++x)
        lit += At(x, y).r > 200 && At(x, y).b > 200 && At(x, y).g > 200;
    EXPECT_GT(lit, 500) << "the label's glyphs";
  }
}

TEST_F(OffscreenDrawTest, AMissingPictureDrawsTheMaterialColourAndSaysSo) {
  Scene(CameraNode("Camera", "[0, 0, 1, 1]") + "," +
        QuadNode("Quad", "[1, 0, 0, 1]", "Pic/NotThere"));
  Start(720, 1280);
  Frame();
  Frame();
  ExpectColor(360, 640, kRed, "the quad without its picture");
  int said = 0;
  for (const auto& e : engine_->log().entries())
    said += e.text.find("Pic/NotThere") != std::string::npos;
  EXPECT_EQ(said, 1) << "said once, not every frame";
}

TEST_F(OffscreenDrawTest, ThingsReachingFarOffTheScreenAreCutToIt) {
  // A textured floor running from behind the camera to far ahead (the corridor's shape), seen
  // also by a side camera's viewport, and a panel far wider than the screen. The floor's picture
  // must not bend (SDL maps textures linearly on the screen: only the floor's pieces make it look
  // right) and nothing off the screen may upset the software rasteriser.
  const std::string floor =
      R"({"name": "Floor", "position": [0, -1, 40], "euler": [90, 0, 0], "scale": [60, 200, 1], "components": [{"type": "MeshFilter", "fields": {"quad": [1, 1]}}, {"type": "MeshRenderer", "fields": {"color": [1, 1, 1, 1], "texture": "Pic/Halves"}}]})";
  const std::string canvas = R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Wide", "components": [{"type": "RectTransform", "fields": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0], "sizeDelta": [90000, 100]}},
                                      {"type": "Image", "fields": {"sprite": "Pic/Halves", "color": [1, 1, 1, 1]}}]}]})";
  Scene(CameraNode("Camera", "[0, 0, 1, 1]") + "," +
        CameraNode("Side", "[0, 0, 0, 1]", "[0.6, 0.6, 0.3, 0.3]", 1) + "," + floor + "," + canvas);
  for (const auto& size : {std::pair{720, 1280}, std::pair{1080, 1920}, std::pair{1000, 1000}}) {
    Start(size.first, size.second);
    for (int i = 0; i < 3; ++i) Frame();
    const GameArea& a = platform_->gameArea();
    // The floor fills the bottom of the view: its left half red, its right half green.
    ExpectColor(a.x + a.w / 2 - a.w / 8, a.y + a.h - a.h / 4, kRed,
                "the floor's left half near the camera", 40);
    ExpectColor(a.x + a.w / 2 + a.w / 8, a.y + a.h - a.h / 4, kGreen,
                "the floor's right half near the camera", 40);
    ExpectColor(a.x + 5, a.y + 5, kBlue, "the sky");
    // The panel's picture is 90000 wide: its left half covers the left of the screen.
    ExpectColor(a.x + 5, a.y + a.h - 5, kRed, "the wide panel, left of its middle", 40);
    ExpectColor(a.x + a.w - 5, a.y + a.h - 5, kGreen, "the wide panel, right of its middle", 40);
  }
}

TEST_F(OffscreenDrawTest, HiddenNodesAndSwitchedOffRenderersAreNotDrawn) {
  Scene(CameraNode("Camera", "[0, 0, 1, 1]") + "," + QuadNode("Quad", "[1, 0, 0, 1]"));
  Start(720, 1280);
  Frame();
  ExpectColor(360, 640, kRed, "shown");
  Renderer("Quad")->SetEnabled(false);
  Frame();
  ExpectColor(360, 640, kBlue, "renderer switched off");
  Renderer("Quad")->SetEnabled(true);
  engine_->world().Find("Quad")->SetActive(false);
  Frame();
  ExpectColor(360, 640, kBlue, "node hidden");
}

TEST_F(OffscreenDrawTest, AMaskedQuadShowsOnlyInsideItsWorldRectangle) {
  // The quad spans -1..1 in x and y; its mask keeps the part below y = 0 only. A second quad
  // beside it, unmasked, shows whole.
  Scene(CameraNode("Camera", "[0, 0, 1, 1]") + "," + QuadNode("Quad", "[1, 0, 0, 1]") + "," +
        QuadNode("Other", "[0, 1, 0, 1]", "", "[0, 2.5, 0]"));
  Start(720, 1280);
  Renderer("Quad")->clip = Rect(-5, -5, 10, 5);
  Frame();
  ExpectColor(360, 640 + 60, kRed, "the quad below the mask's top");
  ExpectColor(360, 640 - 60, kBlue, "the quad above the mask's top");
  // About 111 pixels per unit at this distance: the other quad's middle is 2.5 units up.
  ExpectColor(360, 640 - 278, kGreen, "the unmasked quad");
}

}  // namespace
}  // namespace vt
