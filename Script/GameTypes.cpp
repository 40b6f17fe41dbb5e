#include "Script/GameTypes.h"

#include "Engine/EngineTypes.h"
#include "Engine/TypeRegistry.h"
#include "Script/MainPlay.h"
#include "Script/MainTile.h"
#include "Script/MainTouch.h"
#include "Script/MeshAnim.h"
#include "Script/MiniItween.h"
#include "Script/Muisc_Sound.h"
#include "Script/PicGroup.h"
#include "Script/SystemGameData.h"
#include "Script/SystemSaveMain.h"

void RegisterGameTypes(vt::TypeRegistry& registry) {
  vt::RegisterEngineTypes(registry);
  SystemGameData::Register(registry);
  SystemSaveMain::Register(registry);
  MiniItween::Register(registry);
  ForMiniItween::MeshAnim::Register(registry);
  Muisc_Sound::Register(registry);
  MainPlay::Register(registry);
  MainTile::Register(registry);
  MainTouch::Register(registry);
  PicGroup::Register(registry);
}
