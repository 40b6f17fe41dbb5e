/*
 * Runs the Register function of the engine's types and then of the game's classes against the one
 * registry passed in. Each class lists its own names, fields and operations in that function, so
 * this code holds no state and knows no details of them. A new component class needs both its
 * header above and its line below before it can be reached by name.
 */
#include "Script/GameTypes.h"

#include "Engine/EngineTypes.h"
#include "Engine/TypeRegistry.h"
#include "Script/Audio/FX_Sound.h"
#include "Script/Audio/Muisc_Sound.h"
#include "Script/Board/DragPreview.h"
#include "Script/Board/LineShake.h"
#include "Script/Board/MainTile.h"
#include "Script/Board/MainTouch.h"
#include "Script/Board/MoveHint.h"
#include "Script/Board/TutorialHand.h"
#include "Script/Combat/EnemyE.h"
#include "Script/Combat/EnemyFall.h"
#include "Script/Combat/MainEnemy.h"
#include "Script/Combat/PosGourp.h"
#include "Script/Data/SystemGameData.h"
#include "Script/Data/SystemSaveMain.h"
#include "Script/Hud/BloodShow.h"
#include "Script/Hud/EnemyUIBlood.h"
#include "Script/Hud/FX_KillTxt.h"
#include "Script/Hud/MainUI.h"
#include "Script/Hud/PicGroup.h"
#include "Script/Hud/RenPowText.h"
#include "Script/Hud/TileTips.h"
#include "Script/Hud/UI_SaveTip.h"
#include "Script/Menu/ADGetCoin.h"
#include "Script/Menu/LoadScenesGo.h"
#include "Script/Menu/MainMenu.h"
#include "Script/Menu/UI_FastBattle.h"
#include "Script/Menu/UI_FlangShow.h"
#include "Script/Menu/UI_Hints.h"
#include "Script/Menu/UI_InfinitePlay.h"
#include "Script/Menu/UI_RenUpPower.h"
#include "Script/Menu/UI_Show_Chapter.h"
#include "Script/Menu/UI_Show_Volume.h"
#include "Script/Menu/UI_Vibrate.h"
#include "Script/Play/BattleSpeed.h"
#include "Script/Play/MainPlay.h"
#include "Script/Stage/CameraFovAnim.h"
#include "Script/Stage/MainScene.h"
#include "Script/Stage/SceneWall.h"
#include "Script/Stage/UVMove.h"
#include "Script/Tween/MeshAnim.h"
#include "Script/Tween/MiniItween.h"

void RegisterGameTypes(vt::TypeRegistry& registry) {
  vt::RegisterEngineTypes(registry);
  SystemGameData::Register(registry);
  SystemSaveMain::Register(registry);
  // BloodShow and FX_KillTxt move their nodes through this class.
  MiniItween::Register(registry);
  ForMiniItween::MeshAnim::Register(registry);
  Muisc_Sound::Register(registry);
  BattleSpeed::Register(registry);
  UI_FastBattle::Register(registry);
  UI_Hints::Register(registry);
  ADGetCoin::Register(registry);
  LoadScenesGo::Register(registry);
  MainMenu::Register(registry);
  UI_FlangShow::Register(registry);
  UI_InfinitePlay::Register(registry);
  UI_RenUpPower::Register(registry);
  UI_SaveTip::Register(registry);
  UI_Show_Chapter::Register(registry);
  UI_Show_Volume::Register(registry);
  UI_Vibrate::Register(registry);
  MainPlay::Register(registry);
  MainTile::Register(registry);
  MainTouch::Register(registry);
  DragPreview::Register(registry);
  MoveHint::Register(registry);
  LineShake::Register(registry);
  TutorialHand::Register(registry);
  TileTips::Register(registry);
  PicGroup::Register(registry);
  EnemyE::Register(registry);
  EnemyFall::Register(registry);
  MainEnemy::Register(registry);
  PosGourp::Register(registry);
  MainScene::Register(registry);
  SceneWall::Register(registry);
  UVMove::Register(registry);
  CameraFovAnim::Register(registry);
  // MainUI's entry carries the operation "GoScene", which MainUI later starts by that name through
  // Invoke, so the scene change after a choice depends on this registration.
  MainUI::Register(registry);
  // MainUI builds the other badges from the first one's type name and dumped fields and leaves out
  // a component that has no type, so the badge class has to be known here for its copies to be
  // complete.
  EnemyUIBlood::Register(registry);
  BloodShow::Register(registry);
  RenPowText::Register(registry);
  FX_KillTxt::Register(registry);
  FX_Sound::Register(registry);
}
