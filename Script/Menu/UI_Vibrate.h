#pragma once

// The vibration switch of the settings page. Its ON face shows while vibration is on, so
// pressing it turns vibration off; pressing the OFF face turns it on and vibrates once as a
// sample. The setting is saved at once.

#include "Engine/Component.h"

namespace vt {
class TypeRegistry;
}

class UI_Vibrate : public vt::Component {
 public:
  void Button_VibrateON();
  void Button_VibrateOFF();

  static void Register(vt::TypeRegistry& registry);
};
