// The play HUD on a real endless play: the enemy bars (visibility and placement), the player's
// bar, the panels, the hero counters, effects and floating numbers.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Engine/Button.h"
#include "Engine/Camera.h"
#include "Engine/Slider.h"
#include "Engine/Text.h"
#include "Engine/TextMesh.h"
#include "Script/Combat/EnemyE.h"
#include "Script/Data/SystemGameData.h"
#include "Script/Hud/BloodShow.h"
#include "Script/Hud/FX_KillTxt.h"
#include "Script/Hud/MainUI.h"
#include "Script/Hud/RenPowText.h"
#include "Script/Stage/MainScene.h"
#include "Script/Tween/MiniItween.h"
#include "tests/Script/PlayFixture.h"

namespace {

// Opens a real play scene, changes the state the HUD reads and checks what the widgets then show.
// The enemy bar tests write an enemy's fields straight into its slot, redraw through Refresh and
// compare the bar with the values written; the later tests call the player's bar, the panels, the
// hero counters and the effects directly. Everything is reached through the running play, so a
// play has to be opened before any helper is used. Two derived fixtures run the same steps over
// tables of cases.
class HudTest : public PlayFixture {
 protected:
  // An endless play whose first stage's enemies stand and whose bars have been placed.
  void OpenWithEnemies() {
    // The helper has to return void, because the ASSERT macros below leave it with a plain return.
    OpenPlay("Infinite5");
    Step(6.5);
    ASSERT_NE(ui(), nullptr);
    ASSERT_NE(play()->enemyGroup[0].get(), nullptr);
  }
  MainUI* ui() { return play()->mainUI.get(); }
  vt::Node* Bar(size_t i) { return ui()->bloodOBJ[i].get(); }
  // Asks for a redraw of all enemy bars and lets 0.15 s of play pass before a test reads them.
  void Refresh() {
    play()->ShowEnemyAllBlood();
    Step(0.15);
  }
  // The position is relative to the bar's parent, so compare it only with other results of this
  // helper; UnderItsEnemy works in screen coordinates instead.
  vt::Vector2 BarAt(size_t i) {
    const vt::Vector3& at = Bar(i)->localPosition();
    return {at.x, at.y};
  }
  // Whether slot i's bar hangs under the screen point of the floor at its enemy's feet: the
  // point inside it from side to side, its top edge just below the point.
  ::testing::AssertionResult UnderItsEnemy(size_t i) {
    const vt::Camera* cam = play()->mainScene->sceneCamera.get();
    const vt::Vector3 world = play()->enemyGroup[i]->node().position();
    // The height is fixed at 0.1 rather than taken from the enemy, so lifting a figure does not
    // shift the expected point; its x and z do.
    const vt::Vector3 s = cam->WorldToScreenPoint({world.x, 0.1f, world.z});
    vt::Rect r;
    if (!ui()->BadgeRect(i, r)) return ::testing::AssertionFailure() << "bar hidden";
    // Screen y grows upwards, so the top edge is yMax. With a bar at x 200, 100 wide and 40 high,
    // and feet at y 500, the feet's x must lie within 220 to 280 and the bar's top edge within 460
    // to 500.
    if (s.x < r.x + r.width * 0.2f || s.x > r.xMax() - r.width * 0.2f || r.yMax() > s.y ||
        r.yMax() < s.y - r.height)
      return ::testing::AssertionFailure() << "bar at " << r.x << "," << r.y << " " << r.width
                                           << "x" << r.height << ", feet at " << s.x << "," << s.y;
    return ::testing::AssertionSuccess();
  }
};

TEST_F(HudTest, SevenBarsOnlyOccupiedSlotsShown) {
  OpenWithEnemies();
  for (size_t i = 0; i < MainUI::kSlots; ++i) {
    ASSERT_NE(Bar(i), nullptr) << i;
    ASSERT_TRUE(ui()->blood[i]) << i;
    ASSERT_TRUE(ui()->shell[i]) << i;
    ASSERT_TRUE(ui()->waitTime[i]) << i;
    // Slot 0 is left out because it would be compared with itself; for the others this shows that
    // they do not share its node.
    if (i > 0) {
      EXPECT_NE(Bar(i), Bar(0));
    }
    EXPECT_EQ(Bar(i)->activeSelf(), play()->enemyGroup[i].get() != nullptr) << i;
  }
}

TEST_F(HudTest, BarsArePlacedUnderTheirEnemiesOnlyWhileSettling) {
  OpenWithEnemies();
  EnemyE* enemy = play()->enemyGroup[0].get();
  // The flag must still be set here, as the first half of the test relies on bars being placed at
  // each redraw.
  ASSERT_TRUE(play()->oneStartReadyKey);
  EXPECT_TRUE(UnderItsEnemy(0));
  const vt::Vector2 want = BarAt(0);

  // The enemy moves and the camera turns: while settling the bar follows on the next redraw.
  enemy->node().SetPosition(enemy->node().position() + vt::Vector3(1.5f, 0.7f, 0.5f));
  play()->mainScene->sceneCamera->fieldOfView = 50;
  Refresh();
  EXPECT_TRUE(UnderItsEnemy(0));
  const vt::Vector2 moved = BarAt(0);
  // Proves that the enemy's move really shifted the bar; otherwise the check above could pass with
  // nothing having changed.
  EXPECT_NE(moved, want);

  // Once the player has touched the board, redraws change values only.
  play()->oneStartReadyKey = false;
  enemy->node().SetPosition(enemy->node().position() + vt::Vector3(-2, 0, 0));
  // Halving the hit points gives the redraw something visible to do: the 0.5 read below shows that
  // it ran, so the unchanged position is not just a skipped redraw.
  enemy->bloodNow = enemy->bloodMax / 2;
  Refresh();
  EXPECT_NEAR(BarAt(0).x, moved.x, 0.01f);
  EXPECT_FLOAT_EQ(ui()->blood[0]->value, 0.5f);
}

// One enemy's state and what its bar shows.
struct BarCase {
  const char* name;
  float bloodNow, bloodMax, shellNow, shellMax;
  int waitRoundNow;
  // With barShown false the test stops after the visibility check, so the other expectations are
  // ignored; shellValue counts only when shellShown is true.
  bool barShown, shellShown;
  float bloodValue, shellValue;
};

class HudBarTest : public HudTest, public ::testing::WithParamInterface<BarCase> {};

// The fields are written directly, with no combat involved, so a case can hold states such as
// negative armour. Both sliders are expected to show now divided by max.
TEST_P(HudBarTest, ShowsTheEnemysState) {
  const BarCase& c = GetParam();
  OpenWithEnemies();
  EnemyE* enemy = play()->enemyGroup[0].get();
  enemy->bloodNow = c.bloodNow;
  enemy->bloodMax = c.bloodMax;
  enemy->shellNow = c.shellNow;
  enemy->shellMax = c.shellMax;
  enemy->waitRoundNow = c.waitRoundNow;
  Refresh();
  ASSERT_EQ(Bar(0)->activeSelf(), c.barShown);
  if (!c.barShown) return;
  EXPECT_EQ(ui()->shell[0]->node().activeSelf(), c.shellShown);
  if (c.shellShown) {
    EXPECT_FLOAT_EQ(ui()->shell[0]->value, c.shellValue);
  }
  EXPECT_FLOAT_EQ(ui()->blood[0]->value, c.bloodValue);
  EXPECT_EQ(ui()->waitTime[0]->text, std::to_string(c.waitRoundNow));
}

// Armoured has 6 of 8 armour, hence 0.75, and a countdown of 0 that still prints as "0".
// ArmourBroken has -1 armour, which hides the armour slider but leaves the bar. In NoHitPointsLeft
// the enemy still fills its slot, yet -0.5 hit points hide the whole bar.
INSTANTIATE_TEST_SUITE_P(
    Cases, HudBarTest,
    ::testing::Values(BarCase{"Unarmoured", 3, 4, 0, 0, 2, true, false, 0.75f, 0},
                      BarCase{"Armoured", 4, 4, 6, 8, 0, true, true, 1, 0.75f},
                      BarCase{"ArmourBroken", 2, 4, -1, 8, 5, true, false, 0.5f, 0},
                      BarCase{"NoHitPointsLeft", -0.5f, 4, 0, 0, 1, false, false, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HudTest, KilledEnemysBarGoesAtTheNextRedraw) {
  OpenWithEnemies();
  ASSERT_TRUE(Bar(0)->activeSelf());
  // Only the slot is emptied and the enemy's node is not destroyed here, so the bar must follow
  // the slot.
  play()->enemyGroup[0] = nullptr;
  Refresh();
  EXPECT_FALSE(Bar(0)->activeSelf());
}

// The player's bar: numbers, fill and picture.
struct PlayerBarCase {
  const char* name;
  int32_t now, max, poison;
  const char* text;
  float fill;
  // Index into the bar's T2D list: the poisoned case expects entry 1, the others entry 0.
  size_t picture;
};

class PlayerBarTest : public HudTest, public ::testing::WithParamInterface<PlayerBarCase> {};

TEST_P(PlayerBarTest, ShowsHitPointsAndPoison) {
  const PlayerBarCase& c = GetParam();
  OpenPlay("Infinite5");
  Step(0.5);
  BloodShow* bar = play()->bloodShow.get();
  ASSERT_NE(bar, nullptr);
  play()->bloodNow = c.now;
  play()->bloodMax = c.max;
  play()->poison = c.poison;
  // Blood() updates the text, fill and picture at once, so no frame is run before the checks.
  bar->Blood();
  EXPECT_EQ(bar->BloodTex->text, c.text);
  // The fill is the x scale of the bar's node: 7 of 10 hit points give 0.7.
  EXPECT_FLOAT_EQ(bar->BloodOBJ->localScale().x, c.fill);
  EXPECT_EQ(bar->bloodColorOBJ->material()->mainTexture(), bar->T2D.at(c.picture));
}

INSTANTIATE_TEST_SUITE_P(Cases, PlayerBarTest,
                         ::testing::Values(PlayerBarCase{"Poisoned", 7, 10, 2, "7/10(-2)", 0.7f, 1},
                                           PlayerBarCase{"Healthy", 5, 5, 0, "5/5", 1, 0},
                                           PlayerBarCase{"Dead", 0, 10, 0, "0/10", 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HudTest, StoryPlayOpensWithItsLabelsAndBar) {
  OpenPlay("Play");
  Step(0.5);
  ASSERT_NE(ui(), nullptr);
  ASSERT_NE(play()->bloodShow.get(), nullptr);
  // Volume 0, chapter 0 of the built-in campaign.
  EXPECT_EQ(ui()->levelTxt->text, "1-1:" + play()->myChapter->chapterName);
  const std::string hp = std::to_string(play()->bloodMax);
  // The play starts at full hit points without poison, so the same number stands on both sides and
  // no suffix follows.
  EXPECT_EQ(play()->bloodShow->BloodTex->text, hp + "/" + hp);
  for (const auto& coin : ui()->Coin) EXPECT_EQ(coin->text, "0");
}

TEST_F(HudTest, ShakeVibratesOnlyWhenAllowed) {
  OpenPlay("Infinite5");
  Step(0.5);
  BloodShow* bar = play()->bloodShow.get();
  SystemSaveMain::mySave->Vibrate_Key = true;
  bar->Shake();
  bar->Shake();  // a second shake replaces the first
  // Each call vibrates, including the one that replaces a running shake.
  EXPECT_EQ(platform().vibrations(), 2);
  Frames(1);
  // Two tweens here would mean that both shakes were moving the same node.
  EXPECT_EQ(bar->node().GetComponents<MiniItween>().size(), 1u);
  SystemSaveMain::mySave->Vibrate_Key = false;
  bar->Shake();
  EXPECT_EQ(platform().vibrations(), 2);
}

TEST_F(HudTest, PanelsStartHiddenAndShowAtTheEnd) {
  OpenPlay("Infinite5");
  Step(0.5);
  for (const auto* panel : {&ui()->win_WINOBJ, &ui()->win_LOSEOBJ, &ui()->win_ENDOBJ}) {
    ASSERT_NE(panel->get(), nullptr);
    EXPECT_FALSE((*panel)->activeInHierarchy());
  }
  play()->ShowWIN();
  EXPECT_TRUE(ui()->win_WINOBJ->activeInHierarchy());
  EXPECT_FALSE(ui()->win_LOSEOBJ->activeInHierarchy());
  play()->DieWinShow();
  EXPECT_TRUE(ui()->win_LOSEOBJ->activeInHierarchy());
  // The panel's control goes back to the menu.
  vt::Button* back = engine().ui().FindButton("HUD/Canvas/WinPanel/Box/Back");
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(back->Click()) << back->lastRefusal();
  // The scene is read after a short step rather than straight after the click.
  Step(0.2);
  EXPECT_EQ(engine().scenes().current(), "Menu");
}

TEST_F(HudTest, HeroCountersHideAtZeroAndShowTheirNumbers) {
  OpenPlay("Infinite5");
  vt::Node* hero = engine().world().CreateNode("Hero");
  vt::Node* power = engine().world().CreateNode("Power", hero);
  power->AddComponent<vt::TextMesh>();
  vt::Node* icon = engine().world().CreateNode("Icon", hero);
  vt::Node* skill = engine().world().CreateNode("Skill", icon);
  skill->AddComponent<vt::TextMesh>();
  auto* counters = hero->AddComponent<RenPowText>();
  // Paths are relative to the node given to Resolve, so "Icon/Skill" is the Skill node under Icon.
  // This hero is built by hand, so the test sets and resolves them itself.
  counters->txt.path = "Power";
  counters->Ico.path = "Icon";
  counters->Skilltxt.path = "Icon/Skill";
  counters->txt.Resolve(*hero);
  counters->Ico.Resolve(*hero);
  counters->Skilltxt.Resolve(*hero);
  // One frame is enough for the counters to hide themselves, before any number has been given.
  Frames(1);
  EXPECT_FALSE(power->activeSelf());
  EXPECT_FALSE(icon->activeSelf());

  counters->ShowText(12);
  counters->ShowSkillText(3);
  EXPECT_TRUE(power->activeSelf());
  EXPECT_EQ(counters->txt->text, "12");
  EXPECT_TRUE(icon->activeSelf());
  EXPECT_EQ(counters->Skilltxt->text, "3");
  // Zero and negative numbers both hide a counter; the skill number goes with its icon, which is
  // its parent.
  counters->ShowText(0);
  counters->ShowSkillText(-1);
  EXPECT_FALSE(power->activeSelf());
  EXPECT_FALSE(icon->activeSelf());
}

TEST_F(HudTest, EveryHeroFigureCarriesItsCounters) {
  OpenPlay("Infinite5");
  Step(0.5);
  for (size_t i = 0; i < 5; ++i) {
    ASSERT_TRUE(play()->RenGroup[i]) << i;
    auto* counters = play()->RenGroup[i]->GetComponent<RenPowText>();
    ASSERT_NE(counters, nullptr) << i;
    ASSERT_TRUE(counters->txt && counters->Ico && counters->Skilltxt) << i;
    EXPECT_FALSE(counters->txt->node().activeInHierarchy()) << i;
    EXPECT_FALSE(counters->Ico->activeInHierarchy()) << i;
  }
  auto* first = play()->RenGroup[0]->GetComponent<RenPowText>();
  first->ShowText(4);
  // Being active in the hierarchy also requires active parents, so this shows that the number is
  // really visible on the figure.
  EXPECT_TRUE(first->txt->node().activeInHierarchy());
  EXPECT_EQ(first->txt->text, "4");
}

TEST_F(HudTest, FloatingNumberDriftsAndGoes) {
  OpenPlay("Infinite5");
  vt::Node* anchor = engine().world().CreateNode("Anchor");
  anchor->SetPosition({3, 4, 5});
  play()->CrteateFXText(anchor, {0, 0, -0.2f}, "FX_KillTxt", {1, 0, 0, 1}, "-7", {0, 0.8f, 0});
  Frames(1);
  FX_KillTxt* number = engine().world().FindFirst<FX_KillTxt>();
  ASSERT_NE(number, nullptr);
  // The reference turns false once the node is destroyed, which the last check needs; the raw
  // pointer could not tell.
  vt::Ref<vt::Node> made = &number->node();
  EXPECT_EQ(made->GetComponent<vt::TextMesh>()->text, "-7");
  EXPECT_EQ(made->GetComponent<vt::TextMesh>()->color, vt::Color(1, 0, 0, 1));
  Step(1.05);
  // The anchor (3, 4, 5) plus the offset (0, 0, -0.2) gives the start (3, 4, 4.8), and the drift
  // of 0.8 in y ends at (3, 4.8, 4.8).
  const vt::Vector3 p = made->position();
  EXPECT_NEAR(p.x, 3, 1e-4f);
  EXPECT_NEAR(p.y, 4.8f, 1e-4f);
  EXPECT_NEAR(p.z, 4.8f, 1e-4f);
  Step(1);
  EXPECT_FALSE(made);
}

TEST_F(HudTest, EffectsPlacedForThreeSecondsAndMissingOnesSkippedQuietly) {
  OpenPlay("Infinite5");
  vt::Node* anchor = engine().world().CreateNode("Anchor");
  anchor->SetPosition({1, 2, 3});
  const size_t logBefore = engine().log().entries().size();
  play()->CrteateFX(anchor, -2, "FX_NoSuchEffect");
  play()->CrteateFX(nullptr, -2, "FX_My");
  play()->CrteateFXText(anchor, {0, 0, 0}, "FX_NoSuchEffect", {1, 1, 1, 1}, "+1", {2, 0, 0});
  // An unknown effect name or a null anchor must leave the log as it was, without even a warning.
  EXPECT_EQ(engine().log().entries().size(), logBefore);

  play()->CrteateFX(anchor, -2, "FX_My");
  vt::Node* fx = nullptr;
  // The search covers root nodes only, so the effect has to be placed in the world and not under
  // its anchor.
  for (const auto& root : engine().world().roots())
    if (root->name == "FX_My") fx = root.get();
  ASSERT_NE(fx, nullptr);
  // The -2 is added to the anchor's z: 3 becomes 1, while x and y stay.
  EXPECT_EQ(fx->position(), vt::Vector3(1, 2, 1));
  vt::Ref<vt::Node> placed = fx;
  // The checks at 2.9 s and 3.1 s bracket the three-second lifetime, leaving 0.1 s of slack on
  // either side.
  Step(2.9);
  EXPECT_TRUE(placed);
  Step(0.2);
  EXPECT_FALSE(placed);
}

}  // namespace
