#pragma once
// The play HUD: the victory, defeat and end panels (hidden until the play ends), the labels
// that count kills or show the chapter reward, the level label, and one bar per enemy slot.
// The scene supplies the first enemy bar; the HUD copies it for the other six slots when it
// starts, and ShowEnemyBlood redraws all seven from the controller's enemy slots.
//
// The bars are placed under their enemies only while the board settles (after a stage's enemies
// arrive, before the player's first touch); later redraws change values and visibility only.

#include <array>
#include <string>
#include <vector>

#include "Engine/Component.h"
#include "Engine/FieldCodec.h"
#include "Engine/Node.h"
#include "Engine/Object.h"
#include "Engine/Slider.h"
#include "Engine/Text.h"
#include "Script/SceneLink.h"

namespace vt {
class Camera;
class TypeRegistry;
}  // namespace vt

class MainUI : public vt::Component {
 public:
  static constexpr size_t kSlots = 7;

  SceneLink<vt::Node> win_WINOBJ;   // chapter won
  SceneLink<vt::Node> win_LOSEOBJ;  // story defeat
  SceneLink<vt::Node> win_ENDOBJ;   // endless run over
  std::vector<SceneLink<vt::Text>> Coin;
  std::array<SceneLink<vt::Node>, kSlots> bloodOBJ;  // entry 0 from the scene, the rest copied
  std::array<vt::Ref<vt::Slider>, kSlots> blood{};
  std::array<vt::Ref<vt::Slider>, kSlots> shell{};
  std::array<vt::Ref<vt::Text>, kSlots> waitTime{};
  SceneLink<vt::Text> levelTxt;

  void Start() override;

  // Redraws the seven enemy bars.
  void ShowEnemyBlood();

  // Where an enemy bar goes for an enemy standing at `world`, seen by `camera` on a screen of
  // that size: from the screen point of the enemy's feet, ((x - w/2) * 1.5, y - 0.4 h) in the
  // units of the bars' canvas. The play HUD gives the bars a canvas of their own whose unit is
  // two thirds of a pixel on the 720x1280 screen, so the bars sit right under their enemies.
  static vt::Vector2 BarPosition(const vt::Camera& camera, const vt::Vector3& world, int screenW,
                                 int screenH);

  static void Register(vt::TypeRegistry& registry);

 private:
  // A copy of a live node (its transform, components with their fields, and children) under
  // `parent`.
  vt::Node* Copy(const vt::Node& original, vt::Node* parent, const std::string& name);
};
