#include "Script/EnemyUIBlood.h"

#include "Engine/TypeRegistry.h"

void EnemyUIBlood::Awake() {
  blood.Resolve(node());
  shell.Resolve(node());
  txt.Resolve(node());
}

void EnemyUIBlood::Register(vt::TypeRegistry& registry) {
  registry.Add<EnemyUIBlood>("EnemyUIBlood")
      .Field("blood", &EnemyUIBlood::blood)
      .Field("shell", &EnemyUIBlood::shell)
      .Field("txt", &EnemyUIBlood::txt);
}
