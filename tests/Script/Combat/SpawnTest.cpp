// Placing a stage's enemies: one position set per stage, the missing-set message, the endless
// count and boss rules, and which template stands in which slot.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Engine/Camera.h"
#include "Engine/MeshRenderer.h"
#include "Engine/Random.h"
#include "Script/Combat/EnemyE.h"
#include "Script/Combat/MainEnemy.h"
#include "Script/Combat/PosGourp.h"
#include "Script/Stage/MainScene.h"
#include "tests/Script/CombatFixture.h"

namespace {

// Checks how a stage's enemies are chosen and placed. EndlessStage draws a count and a boss flag
// from the generator it is given, so it is tested alone over fixed seeds, which keeps the result
// repeatable. The other tests pass such a pair to CreatePos, which picks a position set and fills
// its markers with enemies from the templates. A standing set makes CreatePos ignore the request,
// so Respawn removes the old set and runs a frame before it asks for another.
TEST(EndlessStageRule, CountsAndBossStagesGrowWithTheStage) {
  for (int32_t L = 0; L <= 40; ++L) {
    SCOPED_TRACE(L);
    std::set<int32_t> counts;
    std::set<bool> bosses;
    for (uint32_t seed = 1; seed <= 300; ++seed) {
      vt::Random random(seed);
      const MainEnemy::StageAsk ask = MainEnemy::EndlessStage(L, random);
      counts.insert(ask.count);
      bosses.insert(ask.boss);
    }
    // The cap follows one behind the stage: 1 up to stage 2, 2 at stage 3, and 7 from stage 8 on.
    const int32_t most = L <= 1 ? 1 : std::min(L - 1, 7);
    EXPECT_EQ(*counts.begin(), 1);
    EXPECT_EQ(*counts.rbegin(), most) << "every count from 1 to the cap turns up";
    EXPECT_EQ(static_cast<int32_t>(counts.size()), most);
    if (L < 4)
      EXPECT_EQ(bosses, std::set<bool>{false});
    else
      EXPECT_EQ(bosses, (std::set<bool>{false, true}));
  }
}

// Both generators share a seed, so their next bits agree only if the two calls drew nothing. A
// needless draw would shift every later result taken from the same generator.
TEST(EndlessStageRule, DrawsNothingWhereARangeHoldsOneValue) {
  vt::Random a(5), b(5);
  MainEnemy::EndlessStage(0, a);
  MainEnemy::EndlessStage(1, a);
  EXPECT_EQ(a.NextBits(), b.NextBits());
}

class SpawnTest : public CombatFixture {
 protected:
  void Open() {
    OpenPlay("Infinite5", Strong);
    ASSERT_TRUE(ReachFirstStage());
  }
  // Takes the stage's set away (as the stage end does) and asks for a new one.
  void Respawn(int32_t count, bool boss) {
    ClearEnemies();
    vt::Destroy(spawner()->enemyPosOBJ.get());
    // Cleared by hand so that CreatePos finds no set standing.
    spawner()->enemyPosOBJ = nullptr;
    Frames(1);
    spawner()->CreatePos(count, boss);
    Step(1.05);
  }
  // An empty slot gives an empty name, which fails a comparison with a template name instead of
  // dereferencing null.
  std::string TemplateIn(int slot) {
    EnemyE* e = Enemy(slot);
    return e ? e->node().name : "";
  }
};

TEST_F(SpawnTest, FirstEndlessStageHasOneOrdinaryEnemyInTheSetForOne) {
  Open();
  EXPECT_EQ(EnemyCount(), 1);
  EXPECT_EQ(TemplateIn(0), "Enemy1");
  EXPECT_EQ(spawner()->enemyPosOBJ->name, "Pos1");
  EXPECT_EQ(spawner()->num, 1);
  EXPECT_FALSE(spawner()->boss_Key);
  EXPECT_EQ(spawner()->enemyPosOBJ->parent(), &spawner()->node());
  for (const auto& marker : spawner()->posGourp->pos)
    EXPECT_FALSE(marker->GetComponent<vt::MeshRenderer>()->enabled()) << "markers hidden";
  // The enemy hangs under the marker of its own slot, so removing the set takes its enemies' nodes
  // along.
  EXPECT_EQ(Enemy(0)->node().parent(), spawner()->posGourp->pos[0].get());
  Step(0.1);  // the view change has ended
  const vt::Camera* cam = play()->mainScene->sceneCamera.get();
  ASSERT_NE(cam, nullptr);
  EXPECT_FLOAT_EQ(cam->fieldOfView, spawner()->posGourp->cameraFOV);
}

TEST_F(SpawnTest, OneSetPerStage) {
  Open();
  vt::Node* set = spawner()->enemyPosOBJ.get();
  // Count and boss flag both differ from the standing stage's, so a request that got through would
  // show in num, boss_Key or the enemy count.
  spawner()->CreatePos(5, true);
  Step(1.1);
  EXPECT_EQ(spawner()->enemyPosOBJ.get(), set);
  EXPECT_EQ(spawner()->num, 1);
  EXPECT_FALSE(spawner()->boss_Key);
  EXPECT_EQ(EnemyCount(), 1);
}

TEST_F(SpawnTest, MissingSetIsLoggedAndLeavesTheBoardAsItWas) {
  Open();
  // Placing a set opens the board, so it is closed first; still closed afterwards, it shows that
  // the failed request did not open it.
  touch()->touch_Key = false;
  Respawn(8, false);
  EXPECT_TRUE(LogHas("敌人坐标Pos/Pos8丢失"));
  EXPECT_EQ(spawner()->enemyPosOBJ.get(), nullptr);
  EXPECT_EQ(EnemyCount(), 0);
  EXPECT_FALSE(gateOpen());
  // Boss sets are looked up in a folder of their own, as the different path in the message shows.
  Respawn(9, true);
  EXPECT_TRUE(LogHas("敌人坐标Pos_Boss/Pos9丢失"));
}

TEST_F(SpawnTest, BossSlotsTakeTheBossTemplate) {
  Open();
  struct Case {
    int32_t count;
    std::vector<std::string> templates;
  };
  // The number of boss slots does not grow with the count: sets of 2 and 4 have two, sets of 1, 3
  // and 7 have one. Boss slots come first.
  const Case cases[] = {
      {1, {"Enemy3"}},
      {2, {"Enemy3", "Enemy3"}},
      {3, {"Enemy3", "Enemy1", "Enemy1"}},
      {4, {"Enemy3", "Enemy3", "Enemy1", "Enemy1"}},
      {7, {"Enemy3", "Enemy1", "Enemy1", "Enemy1", "Enemy1", "Enemy1", "Enemy1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    Respawn(c.count, true);
    EXPECT_EQ(spawner()->enemyPosOBJ->name, "Pos" + std::to_string(c.count));
    EXPECT_EQ(EnemyCount(), c.count);
    for (int i = 0; i < c.count; ++i) {
      EXPECT_EQ(TemplateIn(i), c.templates[static_cast<size_t>(i)]) << i;
      EXPECT_EQ(Enemy(i)->posID, i);
    }
  }
}

TEST_F(SpawnTest, TheSecondKindAppearsFromStageSevenOn) {
  Open();
  // Level is set before Respawn because the templates are drawn while the set is being filled.
  play()->Level = 6;  // draws, but never the second kind yet
  Respawn(7, false);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(TemplateIn(i), "Enemy1");
  play()->Level = 40;  // each slot is the second kind with a chance of 34 in 40
  int second = 0;
  for (int round = 0; round < 4; ++round) {
    Respawn(7, false);
    for (int i = 0; i < 7; ++i) second += TemplateIn(i) == "Enemy2" ? 1 : 0;
  }
  // Four rounds of seven slots give 28 draws, about 24 of them expected to be the second kind at
  // 34 in 40. Asking for more than half leaves ample room for chance.
  EXPECT_GT(second, 14);
}

TEST_F(SpawnTest, MissingTemplateLeavesItsSlotEmptySilently) {
  Open();
  engine().resources().Hide("Enemy/Enemy3");
  engine().log().TakeNew();
  // In a boss set of three, slot 0 takes the hidden template, while slots 1 and 2 must still be
  // filled. Unlike a missing set, a missing template is not logged.
  Respawn(3, true);
  EXPECT_EQ(Enemy(0), nullptr);
  EXPECT_EQ(TemplateIn(1), "Enemy1");
  EXPECT_EQ(TemplateIn(2), "Enemy1");
  for (const std::string& line : engine().log().TakeNew().lines)
    EXPECT_EQ(line.find("Enemy3"), std::string::npos) << line;
}

}  // namespace
