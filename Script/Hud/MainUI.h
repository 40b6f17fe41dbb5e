#pragma once
// The play HUD: the victory, defeat and end panels (hidden until the play ends), the labels
// that count kills or show the chapter reward, the level label, and one bar per enemy slot.
// The scene supplies the first enemy bar; the HUD copies it for the other six slots when it
// starts, and ShowEnemyBlood redraws all seven from the controller's enemy slots.
//
// Each enemy's bar is a badge (EnemyUIBlood) hung under it from its screen point, the badges of
// a stage laid out together (BadgeLayout) so that none covers another or leaves the stage
// picture. They are placed while the board settles (after a stage's enemies arrive, before the
// player's first touch), and also when an enemy arrives in a slot after the player has touched
// the board: a stage's badges are always placed for its own enemies. Never while the scene
// camera's view is still changing: the end of that change redraws them for the new view. A
// screen that changes its size (a window made taller or wider) gets them placed again.
// Later redraws change values and visibility only.
//
// When the play ends (the player falls, the chapter is won) the HUD's own buttons, the top bar's
// quit among them, stop taking presses; only the end panel's buttons take them, and the panel,
// once shown, stays.

#include <array>
#include <string>
#include <vector>

#include "Engine/Component.h"
#include "Engine/FieldCodec.h"
#include "Engine/Node.h"
#include "Engine/Object.h"
#include "Engine/Rect.h"
#include "Engine/Slider.h"
#include "Engine/Text.h"
#include "Script/Data/SceneLink.h"

namespace vt {
class Camera;
class TypeRegistry;
}  // namespace vt

class EnemyE;
class EnemyUIBlood;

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
  void Update() override;

  // Redraws the seven enemy bars.
  void ShowEnemyBlood();

  // The play is over: every button of the HUD outside the end panels stops taking presses.
  void EndPlay();
  // Shows an end panel (and ends the play, if that was not done yet).
  void ShowPanel(vt::Node* panel);
  // One of the end panels is shown.
  bool PanelShown() const;

  // An enemy's screen point: where the floor at its feet, (x, 0.1, z) of its world position,
  // lies on the screen through the scene camera (pixels from the bottom left).
  static vt::Vector2 ScreenPoint(const vt::Camera& camera, const EnemyE& enemy);
  // The screen rectangle of slot i's badge, while it is shown.
  bool BadgeRect(size_t slot, vt::Rect& rect) const;

  static void Register(vt::TypeRegistry& registry);

 private:
  // A copy of a live node (its transform, components with their fields, and children) under
  // `parent`.
  vt::Node* Copy(const vt::Node& original, vt::Node* parent, const std::string& name);
  bool OnPanel(const vt::Node& node) const;
  // Lays out the badges of the enemies standing now.
  void PlaceBadges(const vt::Camera& camera);

  std::array<vt::Ref<EnemyUIBlood>, kSlots> badge_{};
  std::array<vt::Ref<EnemyE>, kSlots> placedFor_{};  // the enemy each badge was placed for
  int placedW_ = 0, placedH_ = 0;                    // the screen they were placed on
};
