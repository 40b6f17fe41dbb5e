/*
 * Loads the scene in sceneName after a delay of goTime seconds. The name is read when go() runs,
 * so a change made during the delay counts.
 */
#include "Script/Menu/LoadScenesGo.h"

#include "Engine/Engine.h"
#include "Engine/TypeRegistry.h"

void LoadScenesGo::loadScenes() {
  Invoke("go", goTime);
}

void LoadScenesGo::go() {
  engine().scenes().LoadScene(sceneName);
}

void LoadScenesGo::Register(vt::TypeRegistry& registry) {
  registry.Add<LoadScenesGo>("LoadScenesGo")
      .Field("sceneName", &LoadScenesGo::sceneName)
      .Field("goTime", &LoadScenesGo::goTime)
      .Operation("loadScenes", &LoadScenesGo::loadScenes)
      .Operation("go", &LoadScenesGo::go);
}
