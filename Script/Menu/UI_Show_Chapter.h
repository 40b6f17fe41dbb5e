#pragma once

// One chapter entry of the campaign list (made from the template "UI/Chapter"): its name, its
// coin reward on the badge, and its button that starts the chapter.

#include <cstdint>

#include "Engine/Component.h"
#include "Script/Data/SceneLink.h"

namespace vt {
class Text;
class TypeRegistry;
}  // namespace vt

class UI_Show_Chapter : public vt::Component {
 public:
  int32_t nowLevel = 0;   // global chapter index
  int32_t goVolume = 0;   // its volume
  int32_t goChapter = 0;  // its chapter within the volume
  SceneLink<vt::Text> ChapterName;
  SceneLink<vt::Text> ChapterCoin;  // the reward; the label's parent is the coin badge

  // Starts this chapter: click, the record names the chapter, save, then "Play" 0.5 s later.
  void But_GoPlay();
  // Loads the scene "Play".
  void GoPlay();

  static void Register(vt::TypeRegistry& registry);
};
