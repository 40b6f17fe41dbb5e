#pragma once

// One short line on screen when the game could not save, so that the player knows; it goes away
// after ShowTime seconds. Every scene holds one (the prefab "Common/SaveTip"). What happened is
// kept by SystemSaveMain, so a save that fails just before a scene change is still told in the
// next scene.

#include <cstdint>
#include <string>

#include "Engine/Component.h"
#include "Script/Data/SceneLink.h"
#include "Script/Data/SystemSaveMain.h"

namespace vt {
class Node;
class Text;
class TypeRegistry;
}  // namespace vt

class UI_SaveTip : public vt::Component {
 public:
  SceneLink<vt::Node> Panel;  // the strip, shown while the line is up
  SceneLink<vt::Text> Txt;    // the line
  float ShowTime = 4;         // seconds of real time the line stays

  // The line for each kind of event ("" for none).
  static std::string TextFor(SystemSaveMain::NoticeKind kind);

  void Update() override;

  static void Register(vt::TypeRegistry& registry);

 private:
  int shown_ = -1;  // 1 while the strip is shown, 0 while hidden, -1 before the first frame
  uint64_t serial_ = 0;
};
