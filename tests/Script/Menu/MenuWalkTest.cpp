// A walk through the game by its buttons, pressed with the pointer as a player would: from the
// menu into a chapter, and from the play back to the menu.

#include <gtest/gtest.h>

#include <string>

#include "Engine/Input.h"
#include "Engine/Node.h"
#include "Engine/RectTransform.h"
#include "Engine/UISystem.h"
#include "Script/Audio/Muisc_Sound.h"
#include "Script/Menu/UI_Show_Volume.h"
#include "Script/Play/MainPlay.h"
#include "tests/Script/MenuFixture.h"

namespace {

class MenuWalkTest : public MenuFixture {
 protected:
  // Presses and releases the pointer on the middle of the node's rectangle, as laid out on the
  // frame before.
  void Press(const std::string& path) {
    Frames(1);
    vt::Node* node = engine().world().Find(path);
    ASSERT_NE(node, nullptr) << path;
    const vt::Rect r = vt::UIRectOf(*node);
    const vt::Vector2 at(r.x + r.width / 2, r.y + r.height / 2);
    platform_.InjectPointer({vt::PointerEvent::Kind::Down, at});
    Frames(1);
    platform_.InjectPointer({vt::PointerEvent::Kind::Up, at});
    Frames(1);
  }
  // The path of the shown button that calls `op` ("" if none).
  std::string ButtonFor(const std::string& op) {
    for (const auto& e : engine().ui().ShownElements())
      if (e.kind == "button" && e.op == op) return e.path;
    return "";
  }
};

TEST_F(MenuWalkTest, FromTheMenuIntoAChapterAndBack) {
  OpenMenu([](SaveData& s) {
    s.goLevel = 1;
    s.coin = 9;
  });
  const std::string list = "Canvas/Pages/Campaign/List/";
  Press(list + "Volume0");
  ASSERT_TRUE(engine().world().Find(list + "Chapter1")->activeInHierarchy());
  Press(list + "Chapter1");
  EXPECT_EQ(ReadSave()->nowLevel, 1);
  Step(0.6);
  ASSERT_EQ(engine().scenes().current(), "Play");
  Frames(2);
  ASSERT_NE(MainPlay::Self(), nullptr);
  EXPECT_EQ(MainMenu::Self(), nullptr);
  EXPECT_NE(Muisc_Sound::Self(), nullptr) << "the play scene has its own sound manager";
  EXPECT_EQ(save().goChapter, 1);

  // The top bar's exit asks first; leaving goes back.
  const std::string quit = ButtonFor("But_Quit");
  ASSERT_FALSE(quit.empty()) << "the play's way back to the menu";
  Press(quit);
  Step(0.3);
  EXPECT_EQ(engine().scenes().current(), "Play") << "the exit asks before it leaves";
  const std::string leave = ButtonFor("But_QuitLeave");
  ASSERT_FALSE(leave.empty());
  Press(leave);
  Step(0.3);
  ASSERT_EQ(engine().scenes().current(), "Menu");
  Frames(2);
  ASSERT_NE(menu(), nullptr);
  // The menu comes back with the campaign as saved and the chapter just left still listed.
  EXPECT_EQ(menu()->volumes.size(), 1u);
  EXPECT_EQ(menu()->volumes[0]->chapter.size(), 2u);
  EXPECT_EQ(menu()->page(), 0);
  EXPECT_EQ(ReadSave()->nowLevel, 1);
}

}  // namespace
