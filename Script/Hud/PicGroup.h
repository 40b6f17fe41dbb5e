#pragma once
// An ordered list of pictures (resource paths such as "Pic/Ren1_0"), set with the scene. Hero
// figures keep their four pictures here: 0 ready, 1 beaten, 2 resting or out of the party,
// 3 doubled by hero 3's skill.

#include <string>
#include <vector>

#include "Engine/Component.h"

namespace vt {
class TypeRegistry;
}

class PicGroup : public vt::Component {
 public:
  std::vector<std::string> Pic;

  static void Register(vt::TypeRegistry& registry);
};
