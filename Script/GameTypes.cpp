#include "Script/GameTypes.h"

#include "Engine/EngineTypes.h"
#include "Engine/TypeRegistry.h"
#include "Script/MeshAnim.h"
#include "Script/MiniItween.h"
#include "Script/Muisc_Sound.h"
#include "Script/SystemGameData.h"
#include "Script/SystemSaveMain.h"

void RegisterGameTypes(vt::TypeRegistry& registry) {
  vt::RegisterEngineTypes(registry);
  SystemGameData::Register(registry);
  SystemSaveMain::Register(registry);
  MiniItween::Register(registry);
  ForMiniItween::MeshAnim::Register(registry);
  Muisc_Sound::Register(registry);
}
