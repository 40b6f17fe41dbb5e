#pragma once

// A progress marker: its node shows once the furthest open chapter has reached FlangID.

#include <cstdint>

#include "Engine/Component.h"

namespace vt {
class TypeRegistry;
}

class UI_FlangShow : public vt::Component {
 public:
  int32_t FlangID = 0;

  void Start() override;

  static void Register(vt::TypeRegistry& registry);
};
