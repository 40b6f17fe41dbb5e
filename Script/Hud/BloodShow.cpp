/*
 * Shows the hit points and poison held by MainPlay. Start gives the controller a pointer to this
 * bar; after that Blood pulls the current values and Shake plays the hit, each only when called,
 * so a change of hit points needs a call to Blood to become visible.
 */
#include "Script/Hud/BloodShow.h"

#include <string>

#include "Engine/Engine.h"
#include "Engine/Material.h"
#include "Engine/TypeRegistry.h"
#include "Script/Data/SystemSaveMain.h"
#include "Script/Play/MainPlay.h"
#include "Script/Tween/MiniItween.h"

void BloodShow::Start() {
  if (MainPlay* play = MainPlay::Self()) play->bloodShow = this;
}

void BloodShow::Blood() {
  const MainPlay* play = MainPlay::Self();
  if (!play) return;
  const bool poisoned = play->poison >= 1;
  std::string text = std::to_string(play->bloodNow) + "/" + std::to_string(play->bloodMax);
  if (poisoned) text += "(-" + std::to_string(play->poison) + ")";
  if (BloodTex) BloodTex->text = text;

  // A bar with no maximum shows empty rather than a division by zero.
  const float share = play->bloodMax != 0
                          ? static_cast<float>(play->bloodNow) / static_cast<float>(play->bloodMax)
                          : 0.0f;
  // Only the x scale carries the share: 7 of 10 gives 0.7, with y and z left at 1.
  if (BloodOBJ) BloodOBJ->SetLocalScale(vt::Vector3(share, 1, 1));

  const size_t pic = poisoned ? 1 : 0;
  // With no poisoned picture in the list the bar keeps the one it has.
  if (bloodColorOBJ && pic < T2D.size()) bloodColorOBJ->material()->SetMainTexture(T2D[pic]);
}

void BloodShow::Shake() {
  // The old shake has to go first, or two would move the node at once.
  MiniItween::DeleteType(&node(), MiniItween::Type::Shake);
  MiniItween::Shake(&node(), vt::Vector3(0.1f, 0.1f, 0.1f), 1, MiniItween::EasingType::EaseOutBack);
  // Without a loaded save record there is no permission to read, so the device stays still.
  if (SystemSaveMain::mySave && SystemSaveMain::mySave->Vibrate_Key) engine().platform().Vibrate();
}

void BloodShow::Register(vt::TypeRegistry& registry) {
  registry.Add<BloodShow>("BloodShow")
      .Field("BloodOBJ", &BloodShow::BloodOBJ)
      .Field("BloodTex", &BloodShow::BloodTex)
      .Field("bloodColorOBJ", &BloodShow::bloodColorOBJ)
      .Field("T2D", &BloodShow::T2D)
      .Operation("Blood", &BloodShow::Blood)
      .Operation("Shake", &BloodShow::Shake);
}
