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
//
// The end panels: the victory shows the coins won and offers the next chapter (the one after the
// chapter played; hidden when that was the last) as well as the menu; the story defeat offers to
// try the chapter again; the endless end shows the stage reached, the kills, the coins they paid
// and whether that stage is a new record. Their numbers are the ones the play wrote to the save.
//
// The top bar's quit asks first: a confirm panel (continue or leave) pauses the play, time scale
// 0 (BattleSpeed), and while it shows only its own two buttons take presses and the board takes
// no move. Leaving takes the kills home and saves (MainPlay::GoMenuAndSave).

#include <array>
#include <cstdint>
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

namespace vt {
class Button;
}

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
  SceneLink<vt::Node> win_QUITOBJ;  // the exit's confirm panel
  SceneLink<vt::Text> quitTxt;      // what leaving takes home
  SceneLink<vt::Node> nextChapter;  // the victory's next-chapter button
  SceneLink<vt::Node> winBack;      // the victory's menu button
  SceneLink<vt::Text> endLevel;     // the endless end: the stage reached,
  SceneLink<vt::Text> endKill;      // the kills,
  SceneLink<vt::Text> endCoin;      // the coins they paid,
  SceneLink<vt::Text> endRecord;    // and the record line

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

  // The victory's panel: the coins the win paid, and whether a next chapter is open.
  void ShowVictory(const std::string& reward);
  // The endless end's numbers: the stage reached, the kills, the coins they paid, and whether the
  // stage beat the record held before.
  void ShowEndCounts(int32_t level, int32_t kills, uint64_t coins, bool newRecord);
  // The chapter after the one being played, as a volume and chapter; false when it was the last
  // or is not open.
  bool NextChapter(int32_t& volume, int32_t& chapter, int32_t& global) const;

  // --- The panels' buttons ---------------------------------------------------------------------
  void But_Quit();          // the top bar's exit: asks first
  void But_QuitContinue();  // the play goes on
  void But_QuitLeave();     // back to the menu, the kills taken home
  void But_NextChapter();   // the victory's next chapter
  void But_Retry();         // the defeat's try again: the same chapter anew
  // The confirm panel shows.
  bool Asking() const;
  void GoScene();  // loads the scene a button chose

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

  // While the confirm panel shows, every other HUD button that took presses takes none; then
  // they take them again.
  void HoldButtons(bool hold);
  // The chapter (of the save) being played, as a global index; -1 when none.
  int32_t PlayedChapter() const;
  void LoadSceneSoon(const char* scene);

  std::vector<vt::Ref<vt::Button>> heldButtons_;  // the buttons the confirm panel took over
  std::string sceneToLoad_;
  std::array<vt::Ref<EnemyUIBlood>, kSlots> badge_{};
  std::array<vt::Ref<EnemyE>, kSlots> placedFor_{};  // the enemy each badge was placed for
  int placedW_ = 0, placedH_ = 0;                    // the screen they were placed on
};
