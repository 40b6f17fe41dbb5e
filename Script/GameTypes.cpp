#include "Script/GameTypes.h"

#include "Engine/EngineTypes.h"
#include "Engine/TypeRegistry.h"
#include "Script/ADGetCoin.h"
#include "Script/BloodShow.h"
#include "Script/CameraFovAnim.h"
#include "Script/EnemyE.h"
#include "Script/EnemyUIBlood.h"
#include "Script/FX_KillTxt.h"
#include "Script/FX_Sound.h"
#include "Script/LoadScenesGo.h"
#include "Script/MainEnemy.h"
#include "Script/MainMenu.h"
#include "Script/MainPlay.h"
#include "Script/MainScene.h"
#include "Script/MainTile.h"
#include "Script/MainTouch.h"
#include "Script/MainUI.h"
#include "Script/MeshAnim.h"
#include "Script/MiniItween.h"
#include "Script/Muisc_Sound.h"
#include "Script/PicGroup.h"
#include "Script/PosGourp.h"
#include "Script/RenPowText.h"
#include "Script/SceneWall.h"
#include "Script/SystemGameData.h"
#include "Script/SystemSaveMain.h"
#include "Script/UI_FlangShow.h"
#include "Script/UI_InfinitePlay.h"
#include "Script/UI_RenUpPower.h"
#include "Script/UI_SaveTip.h"
#include "Script/UI_Show_Chapter.h"
#include "Script/UI_Show_Volume.h"
#include "Script/UI_Vibrate.h"
#include "Script/UVMove.h"

void RegisterGameTypes(vt::TypeRegistry& registry) {
  vt::RegisterEngineTypes(registry);
  SystemGameData::Register(registry);
  SystemSaveMain::Register(registry);
  MiniItween::Register(registry);
  ForMiniItween::MeshAnim::Register(registry);
  Muisc_Sound::Register(registry);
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
  PicGroup::Register(registry);
  EnemyE::Register(registry);
  MainEnemy::Register(registry);
  PosGourp::Register(registry);
  MainScene::Register(registry);
  SceneWall::Register(registry);
  UVMove::Register(registry);
  CameraFovAnim::Register(registry);
  MainUI::Register(registry);
  EnemyUIBlood::Register(registry);
  BloodShow::Register(registry);
  RenPowText::Register(registry);
  FX_KillTxt::Register(registry);
  FX_Sound::Register(registry);
}
