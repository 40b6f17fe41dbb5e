#pragma once
// A floating number: shows its text in its colour, drifts by ToPos over one second (easing out)
// and is gone after two.

#include <string>

#include "Engine/Component.h"
#include "Engine/Math.h"

namespace vt {
class TypeRegistry;
}  // namespace vt

class FX_KillTxt : public vt::Component {
 public:
  std::string txt;
  vt::Color col = vt::Color::White();
  vt::Vector3 ToPos{0, 0, 0};  // the drift, in world units

  void Start() override;

  static void Register(vt::TypeRegistry& registry);
};
