/*
 * Turns the controller's current stage into enemies in two steps that share num, boss_Key and the
 * placed set. CreateStageEnemies decides the count and the boss flag and hands them to CreatePos,
 * which loads the matching set and stores it. CreateEnemy runs a second later and reads those
 * fields back, so they must not change in between. Invoke names it by the same string that
 * Register lists, and the two must stay alike.
 */
#include "Script/Combat/MainEnemy.h"

#include <algorithm>
#include <string>

#include "Engine/Engine.h"
#include "Engine/FieldCodec.h"
#include "Engine/MeshRenderer.h"
#include "Engine/Node.h"
#include "Engine/TypeRegistry.h"
#include "Script/Board/MainTouch.h"
#include "Script/Combat/CombatRules.h"
#include "Script/Combat/EnemyE.h"
#include "Script/Combat/PosGourp.h"
#include "Script/Data/SystemGameData.h"
#include "Script/Play/MainPlay.h"
#include "Script/Stage/MainScene.h"

void MainEnemy::Start() {
  if (MainPlay* play = MainPlay::Self()) play->mainEnemy = this;
}

MainEnemy::StageAsk MainEnemy::EndlessStage(int32_t L, vt::Random& random) {
  StageAsk ask;
  // At L = 10, B is 5 and a is 0 to 4, so just a 0 gives an ordinary stage; b is 1 to 9, and 7, 8
  // and 9 all become 7 enemies.
  const int32_t B = static_cast<int32_t>(static_cast<float>(L) * 0.5f);
  const int32_t a = B > 0 ? random.Range(0, B) : 0;
  const int32_t b = L > 1 ? random.Range(1, L) : 1;
  ask.count = std::min(b, 7);
  ask.boss = a != 0;
  return ask;
}

void MainEnemy::CreateStageEnemies() {
  MainPlay* play = MainPlay::Self();
  if (!play) return;
  if (play->Story_Key) {
    const SectionData* section = combat::StorySection(play->myChapter, play->Level);
    if (!section) return;
    const int32_t count = section->enemy ? static_cast<int32_t>(section->enemy->size()) : 0;
    CreatePos(count, section->boosUseKey);
  } else {
    const StageAsk ask = EndlessStage(play->Level, engine().random());
    CreatePos(ask.count, ask.boss);
  }
}

void MainEnemy::CreatePos(int32_t EnemyNum, bool Boss_Key) {
  if (enemyPosOBJ) return;  // one set per stage
  num = EnemyNum;
  boss_Key = Boss_Key;
  const std::string path = (Boss_Key ? "Pos_Boss/Pos" : "Pos/Pos") + std::to_string(EnemyNum);
  const vt::Prefab* prefab = engine().resources().Load(path);
  // Returning here leaves enemyPosOBJ empty, so a later request can still place a set.
  if (!prefab) {
    engine().log().Error("敌人坐标" + path + "丢失");
    return;
  }
  vt::Node* set = engine().Instantiate(*prefab, node().position(), vt::IdentityRotation());
  if (!set) return;
  enemyPosOBJ = set;
  posGourp = set->GetComponent<PosGourp>();
  MainPlay* play = MainPlay::Self();
  if (PosGourp* group = posGourp.get()) {
    // The markers are only seen while a set is laid out.
    for (const SceneLink<vt::Node>& marker : group->pos)
      if (marker)
        if (auto* renderer = marker->GetComponent<vt::MeshRenderer>()) renderer->SetEnabled(false);
    if (play && play->mainScene) play->mainScene->cameraFOVAmin(group->cameraFOV);
  }
  set->SetParent(&node(), true);
  if (play) play->touchOn();  // the board takes moves again once it has settled
  Invoke("CreateEnemy", 1);
}

void MainEnemy::CreateEnemy() {
  MainPlay* play = MainPlay::Self();
  PosGourp* group = posGourp.get();
  // The reference is checked again because the set may have been removed during the one-second
  // wait; then nothing is placed.
  if (!play || !group) return;
  for (int32_t i = 0; i < num; ++i) {
    std::string path;
    if (play->Story_Key) {
      const EnemyData* data = combat::StoryEnemy(play->myChapter, play->Level, i);
      if (!data) continue;
      path = "Enemy/Enemy" + std::to_string(data->id);
    } else {
      path = "Enemy/Enemy1";
      // The level test comes first, so lower levels draw nothing here. At Level 12 the draw is 0
      // to 11 and half of its values reach 6.
      if (play->Level >= 6 && engine().random().Range(0, play->Level) >= 6) path = "Enemy/Enemy2";
      // This comes after the draw above and overrides it, so boss slots use up a random number as
      // well. With 4 enemies slots 0 and 1 are bosses, with 5 just slot 0.
      if (boss_Key && (i == 0 || (i == 1 && num % 2 == 0))) path = "Enemy/Enemy3";
    }
    const vt::Prefab* prefab = engine().resources().Load(path);
    if (!prefab) continue;  // a missing template leaves its slot empty
    if (static_cast<size_t>(i) >= group->pos.size() || !group->pos[static_cast<size_t>(i)])
      continue;
    vt::Node* enemy = engine().Instantiate(*prefab, group->pos[static_cast<size_t>(i)].get());
    if (!enemy) continue;
    enemy->SetLocalScale(vt::Vector3(1, 1, 1));
    // Skipped slots still advance i, so posID matches the marker's index: if slot 1 stays empty,
    // the next enemy gets 2.
    if (auto* e = enemy->GetComponent<EnemyE>()) e->posID = i;
  }
}

void MainEnemy::Register(vt::TypeRegistry& registry) {
  registry.Add<MainEnemy>("MainEnemy")
      .Field("num", &MainEnemy::num)
      .Field("boss_Key", &MainEnemy::boss_Key)
      .Field("enemyPosOBJ", &MainEnemy::enemyPosOBJ)
      .Field("posGourp", &MainEnemy::posGourp)
      .Operation("CreateEnemy", &MainEnemy::CreateEnemy);
}
