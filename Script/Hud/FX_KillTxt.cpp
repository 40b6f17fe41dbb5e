/*
 * Plays one floating number from start to removal. Start reads the fields once, so they must be
 * set before it runs.
 */
#include "Script/Hud/FX_KillTxt.h"

#include "Engine/Engine.h"
#include "Engine/TextMesh.h"
#include "Engine/TypeRegistry.h"
#include "Script/Tween/MiniItween.h"

void FX_KillTxt::Start() {
  auto* label = node().GetComponentInChildren<vt::TextMesh>();
  if (label) {
    label->text = txt;
    label->color = col;
  }
  // The target is fixed here: from (1, 2, 0) a drift of (0, 1, 0) ends at (1, 3, 0).
  MiniItween::MoveTo(&node(), node().position() + ToPos, 1, MiniItween::EasingType::EaseOutQuad,
                     true);
  vt::Destroy(&node(), 2);
}

void FX_KillTxt::Register(vt::TypeRegistry& registry) {
  registry.Add<FX_KillTxt>("FX_KillTxt")
      .Field("txt", &FX_KillTxt::txt)
      .Field("col", &FX_KillTxt::col)
      .Field("ToPos", &FX_KillTxt::ToPos);
}
