/*
 * Decides once, at Start, whether its own node stays active; without a save the node is hidden.
 */
#include "Script/Menu/UI_FlangShow.h"

#include "Engine/Node.h"
#include "Engine/TypeRegistry.h"
#include "Script/Data/SystemSaveMain.h"

void UI_FlangShow::Start() {
  const SaveData* save = SystemSaveMain::mySave.get();
  node().SetActive(save && save->goLevel >= FlangID);
}

void UI_FlangShow::Register(vt::TypeRegistry& registry) {
  registry.Add<UI_FlangShow>("UI_FlangShow").Field("FlangID", &UI_FlangShow::FlangID);
}
