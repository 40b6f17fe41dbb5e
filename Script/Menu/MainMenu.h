#pragma once

// The menu controller of the scene "Menu": one wide strip of five pages (campaign, endless
// mode, hero upgrades, settings, help) that slides sideways when a tab button is pressed, the
// campaign list of volumes and their chapters up to the furthest open one, the coin count, the
// best endless result and the faces of the three settings switches.

#include <string>
#include <vector>

#include "Engine/Component.h"
#include "Engine/Object.h"
#include "Script/Data/SceneLink.h"

namespace vt {
class Image;
class Node;
class Text;
class TypeRegistry;
}  // namespace vt
class PicGroup;
class UI_RenUpPower;
class UI_Show_Volume;

class MainMenu : public vt::Component {
 public:
  SceneLink<vt::Text> coin;                      // the coin count
  SceneLink<vt::Node> VolumePosOBJ;              // parent of every volume and chapter entry
  std::vector<vt::Ref<UI_Show_Volume>> volumes;  // the volume entries, in table order
  SceneLink<vt::Node> BackImgOBJ;                // the strip of the five pages
  SceneLink<vt::Image> TileOBJ;                  // the tab indicator picture
  vt::Ref<PicGroup> TileOBJPic;                  // its pictures, one per page (found at start)
  std::vector<SceneLink<vt::Node>> ButtonOBJ;    // the five tab buttons, in page order
  float ButtonScale = 1.2f;                      // scale of the selected tab button
  std::vector<SceneLink<vt::Node>> UpPower;      // the upgrade rows of heroes 1 to 5
  SceneLink<vt::Node> Button_SoundON;
  SceneLink<vt::Node> Button_SoundOFF;
  SceneLink<vt::Node> Button_MuiscON;
  SceneLink<vt::Node> Button_MuiscOFF;
  SceneLink<vt::Node> Button_VibrateON;
  SceneLink<vt::Node> Button_VibrateOFF;
  SceneLink<vt::Text> MaxLevel;      // the best endless result
  SceneLink<UI_RenUpPower> uiRenUp;  // the upgrade panel
  SceneLink<vt::Node> UpPowerHint;   // how heroes join: shown while one has not joined yet

  // The live menu, or nullptr when there is none.
  static MainMenu* Self() { return _Self.get(); }

  // The five tabs: select page 0 to 4.
  void But_PlayMenu();
  void But_InfiniteMenu();
  void But_UpLevel();
  void But_Setting();
  void But_Help();
  // Selects page `page` (0..4): paper sound, slide the strip, grow the tab, set the indicator.
  void SelectPage(int page);

  // Builds the campaign list: the volumes and their chapters up to the furthest open chapter.
  void ReadVolumeName();
  // Shows the upgrade rows of the unlocked heroes only, and the hint on how heroes join while
  // one of them has not.
  void SetPower();
  // Shows the ON or OFF face of each settings switch as the record says.
  void ShowSwitches();

  // The page selected last (0..4).
  int page() const { return page_; }

  void Awake() override;
  void Start() override;
  // Keeps the switch faces in step with the settings whenever a switch changes them.
  void Update() override;

  static void Register(vt::TypeRegistry& registry);

 private:
  static vt::Ref<MainMenu> _Self;
  int page_ = 0;
  int shownSwitches_ = -1;  // the settings the faces show, as bits; -1 before the first showing
};
