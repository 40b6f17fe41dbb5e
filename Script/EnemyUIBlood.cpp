/*
 * Names the widget's three links in the type registry, so that scene data can fill them.
 */
#include "Script/EnemyUIBlood.h"

#include "Engine/TypeRegistry.h"

void EnemyUIBlood::Register(vt::TypeRegistry& registry) {
  registry.Add<EnemyUIBlood>("EnemyUIBlood")
      .Field("blood", &EnemyUIBlood::blood)
      .Field("shell", &EnemyUIBlood::shell)
      .Field("txt", &EnemyUIBlood::txt);
}
