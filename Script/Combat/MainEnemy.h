#pragma once

// The enemy spawner of a play scene. When the scenery has built a stage it asks for that stage's
// enemies: CreatePos places a position set (the markers the enemies stand on and the camera's
// view for them) under this node, opens the board for the player, and one second later
// CreateEnemy places one enemy template on each marker. Only one set stands per stage: further
// requests are ignored until the stage end removes it.
//
// Resources: "Pos/Pos" + n and "Pos_Boss/Pos" + n (n enemies, an ordinary or a boss stage);
// enemies "Enemy/Enemy" + id in a story chapter; in endless mode "Enemy/Enemy1", from stage 7 on
// sometimes "Enemy/Enemy2", and "Enemy/Enemy3" in the boss slots.

#include <cstdint>

#include "Engine/Component.h"
#include "Engine/Object.h"

namespace vt {
class Node;
class Random;
class TypeRegistry;
}  // namespace vt

class PosGourp;

class MainEnemy : public vt::Component {
 public:
  int32_t num = 0;                // enemies of the current stage
  bool boss_Key = false;          // the current stage is a boss stage
  vt::Ref<vt::Node> enemyPosOBJ;  // the position set in place, or empty
  vt::Ref<PosGourp> posGourp;     // its PosGourp

  void Start() override;

  // Places the position set for EnemyNum enemies and schedules "CreateEnemy" (see above).
  void CreatePos(int32_t EnemyNum, bool Boss_Key);
  // Places the enemies of the set in place.
  void CreateEnemy();

  // What the stage the controller is on asks for: in a story chapter the section's enemy count
  // and boss flag, in endless mode the growing random rule (EndlessStage); then CreatePos.
  void CreateStageEnemies();

  // The endless rule for stage L: count = a draw in [1, L) (1 up to stage 1), at most 7; a boss
  // stage when a draw in [0, L / 2) is not 0 (never before stage 4). Draws the boss number
  // first, and draws nothing where a range holds a single value.
  struct StageAsk {
    int32_t count = 1;
    bool boss = false;
  };
  static StageAsk EndlessStage(int32_t L, vt::Random& random);

  static void Register(vt::TypeRegistry& registry);
};
