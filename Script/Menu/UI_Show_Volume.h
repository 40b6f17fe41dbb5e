#pragma once

// One volume entry of the campaign list (made from the template "UI/Volume"): the volume's name
// and, below it, the entries of its chapters, which its button shows and hides.

#include <vector>

#include "Engine/Component.h"
#include "Engine/Object.h"
#include "Script/Data/SceneLink.h"

namespace vt {
class Text;
class TypeRegistry;
}  // namespace vt
class UI_Show_Chapter;

class UI_Show_Volume : public vt::Component {
 public:
  SceneLink<vt::Text> VolumeName;
  bool OpenKey = false;  // this volume's chapter list was last opened by its own button
  std::vector<vt::Ref<UI_Show_Chapter>> chapter;  // this volume's chapter entries, in order

  // The volume's button: closes every chapter list of the menu, then opens or closes this one.
  void Open();
  // Hides this volume's chapter list (OpenKey stays as it is).
  void Colse();
  // Click sound, then shows (true) or hides (false) every chapter entry of this volume.
  void setONOFF(bool key);

  static void Register(vt::TypeRegistry& registry);
};
