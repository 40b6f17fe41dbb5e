#pragma once

// One enemy standing on the stage. The spawner (MainEnemy) places it under a position marker and
// gives it its slot number; when it starts it takes its stats (from the chapter's section in a
// story chapter, from its template grown with the stage number in endless mode) and registers
// itself in the controller's enemy slots. Each enemy phase it counts down and, when the count
// passes below zero, strikes the player (directly or with poison). Heroes hit it through
// Injured; poison ticks come through Methysis. Armour soaks whole hits until it breaks.
//
// Pictures (Ren, eight picture paths): 0 idle, 1 hit, 2 attacking, 3 poisoned; 4 to 7 the same
// with the armour broken.

#include <cstdint>
#include <string>
#include <vector>

#include "Engine/Component.h"

namespace vt {
class TypeRegistry;
}

class EnemyE : public vt::Component {
 public:
  int32_t posID = 0;
  bool shellOff_Key = false;
  int32_t pow = 0;
  int32_t Poison = 0;
  int32_t PoisonTime = 0;
  int32_t AttackPoisonTime = 0;
  float bloodNow = 0;
  float bloodMax = 0;
  float shellNow = 0;
  float shellMax = 0;
  int32_t waitRound = 0;
  int32_t waitRoundNow = 0;
  std::vector<std::string> Ren;

  void Start() override;

  // One step of the countdown; strikes the player when it passes below zero.
  void Attack();
  // One poison tick (the enemy phase has already counted PoisonTime down).
  void Methysis();
  // A hero's hit.
  void Injured(float downBlood);
  // Back to the idle picture (or the poisoned one while the poison lasts).
  void Default();

  // The picture index for a state (0 idle, 1 hit, 2 attacking, 3 poisoned), moved to the second
  // set once the armour is broken.
  int PicIndex(int state) const { return state + (shellOff_Key ? 4 : 0); }

  static void Register(vt::TypeRegistry& registry);

 private:
  void Die();
  void SetPic(int index);
  // The stats taken when the enemy starts.
  void TakeStats();
};
