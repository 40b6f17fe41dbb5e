#pragma once

// A delayed scene change for any control: loadScenes() loads `sceneName` `goTime` seconds
// later. It does not save.

#include <string>

#include "Engine/Component.h"

namespace vt {
class TypeRegistry;
}

class LoadScenesGo : public vt::Component {
 public:
  std::string sceneName;
  float goTime = 0.1f;

  void loadScenes();
  void go();

  static void Register(vt::TypeRegistry& registry);
};
