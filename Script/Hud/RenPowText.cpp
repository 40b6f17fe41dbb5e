/*
 * Each counter is redrawn from the number handed in, so a caller hides one by passing 0 and needs
 * no separate hide call.
 */
#include "Script/Hud/RenPowText.h"

#include <string>

#include "Engine/TypeRegistry.h"

void RenPowText::Start() {
  if (txt) txt->node().SetActive(false);
  if (Ico) Ico->SetActive(false);
}

void RenPowText::ShowText(int Pow) {
  if (!txt) return;
  if (Pow <= 0) {
    txt->node().SetActive(false);
    return;
  }
  txt->node().SetActive(true);
  txt->text = std::to_string(Pow);
}

// The icon carries the counter: without it nothing is drawn, while an icon without its label still
// shows.
void RenPowText::ShowSkillText(int Pow) {
  if (!Ico) return;
  if (Pow <= 0) {
    Ico->SetActive(false);
    return;
  }
  Ico->SetActive(true);
  if (Skilltxt) Skilltxt->text = std::to_string(Pow);
}

void RenPowText::Register(vt::TypeRegistry& registry) {
  registry.Add<RenPowText>("RenPowText")
      .Field("txt", &RenPowText::txt)
      .Field("Ico", &RenPowText::Ico)
      .Field("Skilltxt", &RenPowText::Skilltxt);
}
