// The automation commands of the engine's seam: pointer events, clicks by path, the UI list and
// the sound and vibration sections of "state". A bad request gets an error reply and changes
// nothing.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Engine/AudioSource.h"
#include "Engine/Button.h"
#include "Engine/Canvas.h"
#include "Engine/Engine.h"
#include "Engine/EngineTypes.h"
#include "Engine/Files.h"
#include "Engine/NullPlatform.h"
#include "Engine/RectTransform.h"
#include "Engine/Text.h"
#include "Engine/TypeRegistry.h"
#include "Platform/Posix/PosixStorage.h"
#include "app/AutomationDriver.h"
#include "app/EngineCommands.h"
#include "app/GameCommands.h"

namespace vespertop {
namespace {

namespace fs = std::filesystem;

// Stands in for game code behind a button: count tells how many clicks really arrived.
class Counter : public vt::Component {
 public:
  int count = 0;
  void Bump() { ++count; }
};

// The four bytes of v, lowest first, as WAV headers need them: 11025 is 0x2B11 and gives 11 2B 00
// 00. The braces build the string from single characters, so zero bytes are kept.
std::string Le32(uint32_t v) {
  return {static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff),
          static_cast<char>((v >> 16) & 0xff), static_cast<char>((v >> 24) & 0xff)};
}

// An engine on the null platform with a small world built by hand: a counter and two buttons that
// both call it. "Play" sits mid-screen and can be clicked; "Shop" is 300 units away and not
// interactable.
class EngineCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vt::RegisterEngineTypes(vt::TypeRegistry::Global());
    // Registering Bump by name lets the buttons below refer to it by a string.
    vt::TypeRegistry::Global().Add<Counter>("CmdCounter").Operation("Bump", &Counter::Bump);
    // The folder name holds only the process id, so tests in one process share it; it is emptied
    // first to drop whatever an earlier run left.
    root_ = fs::temp_directory_path() / ("vespertop-seam-cmd-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    files_.CreateFolders(root_ / "Resources" / "Sound");
    files_.CreateFolders(root_ / "Scenes");
    // Half a second of sound: 22050 bytes a second, 11025 bytes of data.
    const std::string fmt = std::string("fmt ") + Le32(16) + std::string("\x01\x00\x01\x00", 4) +
                            Le32(11025) + Le32(22050) + std::string("\x02\x00\x10\x00", 4);
    const std::string data = "data" + Le32(11025) + std::string(11025, '\0');
    // The RIFF size counts what follows it: 4 bytes for "WAVE", 24 for the format chunk and 11033
    // for the data chunk, 11061 in all.
    files_.ReplaceAtomic(
        root_ / "Resources" / "Sound" / "Ding.wav",
        "RIFF" + Le32(static_cast<uint32_t>(4 + fmt.size() + data.size())) + "WAVE" + fmt + data);
    vt::EngineConfig config;
    config.contentRoot = root_;
    config.dataFolder = root_ / "data";
    engine_ = std::make_unique<vt::Engine>(platform_, config);
    driver_ = std::make_unique<AutomationDriver>(*engine_, platform_);
    RegisterGameCommands(*driver_);
    RegisterEngineCommands(*driver_);

    vt::World& w = engine_->world();
    counter_ = w.CreateNode("Game")->AddComponent<Counter>();
    vt::Node* canvas = w.CreateNode("Canvas");
    canvas->AddComponent<vt::Canvas>();
    for (const char* name : {"Play", "Shop"}) {
      vt::Node* n = w.CreateNode(name, canvas);
      auto* rt = n->AddComponent<vt::RectTransform>();
      rt->sizeDelta = {200, 100};
      rt->anchoredPosition = {0, name[0] == 'P' ? 0.0f : 300.0f};
      auto* b = n->AddComponent<vt::Button>();
      b->target = "/Game";
      b->operation = "Bump";
      b->interactable = name[0] == 'P';
      w.CreateNode("Label", n)->AddComponent<vt::Text>()->text = name;
    }
  }
  // The driver works on a reference to the engine, so it goes first. The folder is removed once
  // nothing uses it.
  void TearDown() override {
    driver_.reset();
    engine_.reset();
    fs::remove_all(root_);
  }

  vt::Json Ask(const std::string& line) { return vt::Json::parse(driver_->HandleLine(line)); }
  // A reply without "ok" counts as a failure here, and ExpectError likewise rejects one. Both use
  // EXPECT, so the test carries on after a mismatch.
  vt::Json AskOk(const std::string& line) {
    vt::Json r = Ask(line);
    EXPECT_EQ(r.value("ok", false), true) << line << " -> " << r.dump();
    return r;
  }
  void ExpectError(const std::string& line, const std::string& mentions) {
    vt::Json r = Ask(line);
    EXPECT_EQ(r.value("ok", true), false) << line;
    EXPECT_NE(r.value("error", std::string()).find(mentions), std::string::npos)
        << line << " -> " << r.dump();
  }

  fs::path root_;
  // Declared before platform_, which is constructed from it; members are built in this order and
  // destroyed in reverse.
  vt::PosixStorage files_;
  vt::NullPlatform platform_{files_};
  std::unique_ptr<vt::Engine> engine_;
  std::unique_ptr<AutomationDriver> driver_;
  // Owned by the world, so it is valid only while engine_ lives.
  Counter* counter_ = nullptr;
};

// Two events are queued together but delivered one a frame, so a fast tap still shows a frame with
// the pointer down before the one with it up.
TEST_F(EngineCommandsTest, PointerEventsReachTheGameOnTheNextFrameAndTapAButton) {
  AskOk(R"({"cmd": "pointer", "action": "down", "x": 360, "y": 640})");
  AskOk(R"({"cmd": "pointer", "action": "up", "x": 361.5, "y": 641})");
  // Queuing alone changes no input; that waits for the next frame.
  EXPECT_FALSE(engine_->input().pointerDown());
  AskOk(R"({"cmd": "step", "seconds": 0})");  // no frame
  platform_.StepFrames(*engine_, 1);
  EXPECT_TRUE(engine_->input().pointerDown());
  EXPECT_TRUE(engine_->input().pointerOverUI());
  platform_.StepFrames(*engine_, 1);
  EXPECT_TRUE(engine_->input().pointerUp());
  EXPECT_EQ(engine_->input().pointerPosition(), vt::Vector2(361.5f, 641));
  EXPECT_EQ(counter_->count, 1);  // the press and release over "Play" clicked it
}

// Each case breaks one field, and the error must name it or the bad value. The -1e7 case is finite
// yet refused, so the size of a coordinate is limited as well.
TEST_F(EngineCommandsTest, BadPointerRequestsAreRefusedAndQueueNothing) {
  const struct {
    const char* line;
    const char* mentions;
  } cases[] = {
      {R"({"cmd": "pointer", "x": 1, "y": 1})", "\"action\""},
      {R"({"cmd": "pointer", "action": "press", "x": 1, "y": 1})", "\"press\""},
      {R"({"cmd": "pointer", "action": "down", "y": 1})", "\"x\""},
      {R"({"cmd": "pointer", "action": "down", "x": 1})", "\"y\""},
      {R"({"cmd": "pointer", "action": "down", "x": "1", "y": 1})", "\"x\""},
      {R"({"cmd": "pointer", "action": "down", "x": 1, "y": 1e300})", "\"y\" must be a finite"},
      {R"({"cmd": "pointer", "action": "down", "x": -1e7, "y": 0})", "\"x\" must be a finite"},
      {R"({"cmd": "pointer", "action": "down", "x": null, "y": 0})", "\"x\""},
  };
  for (const auto& c : cases) ExpectError(c.line, c.mentions);
  // Two frames give any wrongly queued event time to show; the pointer must still be up and at the
  // origin.
  platform_.StepFrames(*engine_, 2);
  EXPECT_FALSE(engine_->input().pointerHeld());
  EXPECT_EQ(engine_->input().pointerPosition(), vt::Vector2(0, 0));
}

// A button that exists but cannot be clicked gives an ok reply with "clicked" false, and a reason
// in "why". A path with no button, or no path at all, is an error.
TEST_F(EngineCommandsTest, ClickByPathSaysWhetherItClickedAndWhyNot) {
  EXPECT_EQ(AskOk(R"({"cmd": "click", "path": "Canvas/Play"})")["clicked"], true);
  EXPECT_EQ(counter_->count, 1);
  const vt::Json refused = AskOk(R"({"cmd": "click", "path": "Canvas/Shop"})");
  EXPECT_EQ(refused["clicked"], false);
  EXPECT_NE(refused["why"].get<std::string>().find("not interactable"), std::string::npos);
  engine_->world().Find("Canvas/Play")->SetActive(false);
  EXPECT_EQ(AskOk(R"({"cmd": "click", "path": "Canvas/Play"})")["clicked"], false);
  ExpectError(R"({"cmd": "click", "path": "Canvas/Nowhere"})", "no button at \"Canvas/Nowhere\"");
  ExpectError(R"({"cmd": "click", "path": "Canvas"})", "no button");
  ExpectError(R"({"cmd": "click"})", "\"path\"");
  // Still the one click from the start: neither the refusals nor the errors reached Bump.
  EXPECT_EQ(counter_->count, 1);
}

TEST_F(EngineCommandsTest, UiListsTheShownElements) {
  // With "Shop" inactive, both it and its label must drop out of the list.
  engine_->world().Find("Canvas/Shop")->SetActive(false);
  // The button, 200 x 100 reference units in the middle of a 720 x 1280 screen at scale 1; its
  // label fills it.
  const vt::Json reply = AskOk(R"({"cmd": "ui"})");
  // The centred button starts at (720 - 200) / 2 = 260 and (1280 - 100) / 2 = 590.
  EXPECT_EQ(reply["elements"], vt::Json::parse(R"([
      {"path": "Canvas/Play", "kind": "button", "text": "Play", "interactable": true, "op": "Bump",
       "rect": [260, 590, 200, 100]},
      {"path": "Canvas/Play/Label", "kind": "text", "text": "Play", "interactable": false,
       "op": "", "rect": [260, 590, 200, 100]}])"));
  // On a 540 x 960 screen the canvas scales by 0.75: the rectangles are in that screen's pixels.
  platform_.SetScreenSize(540, 960);
  // 540 / 720 is 0.75, so 260 becomes 195 and 590 becomes 442.5. No frame runs after the resize,
  // so the rectangles must follow the screen size at the moment of asking.
  EXPECT_EQ(AskOk(R"({"cmd": "ui"})")["elements"][0]["rect"],
            vt::Json::parse("[195, 442.5, 150, 75]"));
}

// The two sections count differently: asking for the state empties the list of sounds, while
// vibrations are a running total.
TEST_F(EngineCommandsTest, StateTellsTheSoundsStartedSinceTheLastAskAndTheVibrations) {
  auto* speaker = engine_->world().CreateNode("Speaker")->AddComponent<vt::AudioSource>();
  speaker->clip = "Sound/Ding";
  speaker->Play();
  // The same clip started twice must be listed twice, not merged.
  speaker->Play();
  platform_.Vibrate();
  vt::Json state = AskOk(R"({"cmd": "state"})");
  EXPECT_EQ(state["sounds"], vt::Json::parse(R"(["Sound/Ding", "Sound/Ding"])"));
  EXPECT_EQ(state["vibrations"], 1);
  state = AskOk(R"({"cmd": "state"})");
  EXPECT_EQ(state["sounds"], vt::Json::array());
  EXPECT_EQ(state["vibrations"], 1);
}

}  // namespace
}  // namespace vespertop
