/*
 * Exposes to scene data the length and fog colour that MainScene::CreateScene reads.
 */
#include "Script/Stage/SceneWall.h"

#include "Engine/TypeRegistry.h"

void SceneWall::Register(vt::TypeRegistry& registry) {
  registry.Add<SceneWall>("SceneWall")
      .Field("WallLong", &SceneWall::WallLong)
      .Field("fogColor", &SceneWall::fogColor);
}
