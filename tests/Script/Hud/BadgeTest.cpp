// The enemies' badges on a real endless play: for every position set, ordinary and boss, with 1
// to 7 enemies, on a 9:16, a 9:20 and a 3:4 screen, every enemy stands inside the stage picture
// and every badge hangs under its own enemy, inside the picture, clear of every other badge.
// Then the placing after the player's first touch, and what a badge shows: the countdown's
// warning of a blow in the next enemy phase, the poison, the hit points.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "Engine/Camera.h"
#include "Engine/Image.h"
#include "Engine/MeshFilter.h"
#include "Engine/RectTransform.h"
#include "Script/Combat/EnemyE.h"
#include "Script/Combat/MainEnemy.h"
#include "Script/Hud/EnemyUIBlood.h"
#include "Script/Hud/MainUI.h"
#include "Script/Stage/MainScene.h"
#include "tests/Script/CombatFixture.h"

namespace {

struct Screen {
  const char* name;
  int w, h;
  friend void PrintTo(const Screen& s, std::ostream* out) {
    *out << s.name << " " << s.w << "x" << s.h;
  }
};
constexpr Screen kScreens[] = {{"9:16", 540, 960}, {"9:20", 540, 1200}, {"3:4", 720, 960}};

std::string RectText(const vt::Rect& r) {
  std::ostringstream out;
  out << "[" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << "]";
  return out.str();
}

bool Overlap(const vt::Rect& a, const vt::Rect& b) {
  return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

bool Inside(const vt::Rect& inner, const vt::Rect& outer) {
  const float e = 0.01f;
  return inner.x >= outer.x - e && inner.y >= outer.y - e && inner.xMax() <= outer.xMax() + e &&
         inner.yMax() <= outer.yMax() + e;
}

class BadgeTest : public CombatFixture, public ::testing::WithParamInterface<Screen> {
 protected:
  void Open() {
    platform().SetScreenSize(GetParam().w, GetParam().h);
    OpenPlay("Infinite5", Strong);
    ASSERT_TRUE(ReachFirstStage());
  }
  vt::Camera* stageCamera() { return play()->mainScene->sceneCamera.get(); }

  // The stage's set goes (as at a stage end) and the set for `count` enemies takes its place;
  // its enemies stand and their badges are placed as a stage's are.
  void Respawn(int32_t count, bool boss) {
    ClearEnemies();
    vt::Destroy(spawner()->enemyPosOBJ.get());
    spawner()->enemyPosOBJ = nullptr;
    Frames(1);
    spawner()->CreatePos(count, boss);
    Step(1.3);  // the field of view's change, the enemies' arrival and the redraw after them
  }

  // Every enemy's figure (its mesh's corners) lies inside the stage picture.
  void ExpectEnemiesInsideThePicture(const std::string& what) {
    const vt::Rect picture = stageCamera()->pixelRect();
    for (int slot = 0; slot < 7; ++slot) {
      EnemyE* e = Enemy(slot);
      if (!e) continue;
      const auto* filter = e->node().GetComponent<vt::MeshFilter>();
      ASSERT_TRUE(filter && filter->sharedMesh) << what;
      for (const vt::Vector3& corner : filter->sharedMesh->vertices()) {
        const vt::Vector3 s = stageCamera()->WorldToScreenPoint(e->node().TransformPoint(corner));
        EXPECT_TRUE(s.x >= picture.x && s.x <= picture.xMax() && s.y >= picture.y &&
                    s.y <= picture.yMax())
            << what << ": enemy " << slot << " reaches " << s.x << "," << s.y
            << " outside the picture " << RectText(picture);
      }
      const vt::Vector2 point = MainUI::ScreenPoint(*stageCamera(), *e);
      EXPECT_TRUE(picture.Contains(point)) << what << ": enemy " << slot << "'s screen point";
    }
  }

  // Every enemy's badge is shown, under its enemy's screen point (the point well inside it from
  // side to side, its top edge at most one badge height below the point and not above it),
  // inside the stage picture, and clear of every other badge.
  void ExpectBadgesReadable(const std::string& what) {
    const vt::Rect picture = stageCamera()->pixelRect();
    std::vector<std::pair<int, vt::Rect>> shown;
    for (int slot = 0; slot < 7; ++slot) {
      EnemyE* e = Enemy(slot);
      vt::Rect r;
      const bool has = ui()->BadgeRect(static_cast<size_t>(slot), r);
      if (!e) {
        EXPECT_FALSE(has) << what << ": badge " << slot << " shown with no enemy";
        continue;
      }
      ASSERT_TRUE(has) << what << ": enemy " << slot << " has no badge";
      const vt::Vector2 p = MainUI::ScreenPoint(*stageCamera(), *e);
      const std::string at = what + ": badge " + std::to_string(slot) + " " + RectText(r) +
                             ", enemy point " + std::to_string(p.x) + "," + std::to_string(p.y);
      EXPECT_GE(p.x, r.x + r.width * 0.2f) << at;
      EXPECT_LE(p.x, r.xMax() - r.width * 0.2f) << at;
      EXPECT_LE(r.yMax(), p.y) << at;
      EXPECT_GE(r.yMax(), p.y - r.height) << at;
      EXPECT_TRUE(Inside(r, picture)) << at << " leaves the picture " << RectText(picture);
      EXPECT_GT(r.width, 0) << at;
      for (const auto& [other, o] : shown)
        EXPECT_FALSE(Overlap(r, o)) << at << " overlaps badge " << other << " " << RectText(o);
      shown.emplace_back(slot, r);
    }
  }
};

TEST_P(BadgeTest, EveryPositionSetShowsEveryEnemyAndItsOwnBadge) {
  Open();
  for (bool boss : {false, true}) {
    for (int32_t n = 1; n <= 7; ++n) {
      const std::string what =
          std::string(GetParam().name) + (boss ? " Pos_Boss/Pos" : " Pos/Pos") + std::to_string(n);
      Respawn(n, boss);
      ASSERT_EQ(EnemyCount(), n) << what;
      ExpectEnemiesInsideThePicture(what);
      ExpectBadgesReadable(what);
    }
  }
}

// Once the player has touched the board the settling is over, but a stage whose enemies arrive
// after that still gets its badges placed under them (not left where the last stage's were, or
// all on the spot they were made on).
TEST_P(BadgeTest, ABadgeIsPlacedForItsEnemyEvenAfterTheFirstTouch) {
  Open();
  Tap({2, 2});  // a touch on a tile that moves nothing: the settling is over, no one dies
  ASSERT_TRUE(WaitGate());
  ASSERT_FALSE(play()->oneStartReadyKey);
  for (int32_t n : {3, 7, 2}) {
    Respawn(n, false);
    ASSERT_EQ(EnemyCount(), n);
    ExpectBadgesReadable(std::string(GetParam().name) + " after a touch, " + std::to_string(n));
  }
}

// A window that changes its shape during a stage gets the badges placed again for it.
TEST_P(BadgeTest, BadgesFollowTheScreenWhenItChangesItsSize) {
  Open();
  Respawn(7, false);
  for (const auto& other : kScreens) {
    platform().SetScreenSize(other.w, other.h);
    Frames(1);
    ExpectEnemiesInsideThePicture(std::string(GetParam().name) + " then " + other.name);
    ExpectBadgesReadable(std::string(GetParam().name) + " then " + other.name);
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, BadgeTest, ::testing::ValuesIn(kScreens), [](const auto& info) {
  std::string n = info.param.name;
  return n.replace(n.find(':'), 1, "by");
});

// What one badge shows, on a 9:16 play.
class BadgeShowsTest : public CombatFixture {
 protected:
  void SetUp() override {
    CombatFixture::SetUp();
    OpenPlay("Infinite5", Strong);
    ASSERT_TRUE(ReachFirstStage());
  }
  EnemyUIBlood* Badge(size_t slot) { return ui()->bloodOBJ[slot]->GetComponent<EnemyUIBlood>(); }
  void Refresh() {
    play()->ShowEnemyAllBlood();
    Step(0.15);
  }
  static float TokenSize(EnemyUIBlood* b) {
    return b->round->node().GetComponent<vt::RectTransform>()->sizeDelta.x;
  }
};

// The countdown warns of the blow in the next enemy phase (the countdown at 0): its token turns
// to the strike colour and beats; at any other count it is calm, at its authored size.
TEST_F(BadgeShowsTest, TheCountdownWarnsOfTheNextBlowByColourAndBeat) {
  EnemyE* e = Enemy(0);
  EnemyUIBlood* b = Badge(0);
  ASSERT_TRUE(b && b->round && b->txt);
  e->waitRoundNow = 2;
  Refresh();
  const float calm = TokenSize(b);
  EXPECT_EQ(b->txt->text, "2");
  EXPECT_EQ(b->round->color, b->roundColor);
  EXPECT_EQ(b->txt->color, b->txtColor);
  EXPECT_NE(b->roundColor, b->strikeColor);
  for (int i = 0; i < 20; ++i) {
    Frames(1);
    EXPECT_FLOAT_EQ(TokenSize(b), calm);
  }

  e->waitRoundNow = 0;
  Refresh();
  EXPECT_EQ(b->txt->text, "0");
  EXPECT_EQ(b->round->color, b->strikeColor);
  EXPECT_EQ(b->txt->color, b->strikeTxtColor);
  float least = TokenSize(b), most = least;
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    least = std::min(least, TokenSize(b));
    most = std::max(most, TokenSize(b));
  }
  EXPECT_GE(least, calm - 0.01f);
  EXPECT_GT(most, calm * 1.1f) << "the token beats";

  // The enemy strikes and its countdown starts again: calm once more, at its own size.
  e->waitRoundNow = 3;
  Refresh();
  EXPECT_EQ(b->round->color, b->roundColor);
  EXPECT_FLOAT_EQ(TokenSize(b), calm);
}

TEST_F(BadgeShowsTest, PoisonShowsItsTokenAndTurnsTheBarGreenWhileItLasts) {
  EnemyE* e = Enemy(0);
  EnemyUIBlood* b = Badge(0);
  ASSERT_TRUE(b && b->poison && b->poisonTxt && b->blood && b->bloodTxt);
  e->bloodNow = 2.5f;
  Refresh();
  EXPECT_FALSE(b->poison->activeSelf());
  EXPECT_EQ(b->blood->fillColor, b->bloodColor);
  EXPECT_EQ(b->bloodTxt->text, "2") << "hit points print rounded down";

  e->Poison = 3;
  e->PoisonTime = 2;
  Refresh();
  EXPECT_TRUE(b->poison->activeInHierarchy());
  EXPECT_EQ(b->poisonTxt->text, "3");
  EXPECT_EQ(b->blood->fillColor, b->poisonedBloodColor);

  e->PoisonTime = 0;  // the last tick is gone
  Refresh();
  EXPECT_FALSE(b->poison->activeSelf());
  EXPECT_EQ(b->blood->fillColor, b->bloodColor);
}

}  // namespace
