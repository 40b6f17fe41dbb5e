#include "Script/Play/MainPlay.h"

#include <string>

#include "Engine/Engine.h"
#include "Engine/Node.h"
#include "Engine/Resources.h"
#include "Script/Combat/EnemyE.h"
#include "Script/Hud/FX_KillTxt.h"
#include "Script/Hud/MainUI.h"

// The play controller's effects and floating numbers, and the enemy bars' refresh.

// ---- Effects and HUD ----

// An effect lives 3 s where it is placed. A missing effect, or an anchor that is not there (a
// stage without its stage piece), places nothing and says nothing: the combat step goes on.
void MainPlay::CrteateFX(vt::Node* OBJ, float Z, const std::string& FXName) {
  if (!OBJ) return;
  const vt::Prefab* fx = engine().resources().Load("FX/" + FXName);
  if (!fx) return;
  vt::Node* made =
      engine().Instantiate(*fx, OBJ->position() + vt::Vector3(0, 0, Z), vt::IdentityRotation());
  vt::Destroy(made, 3);
}

// A floating number: the effect's FX_KillTxt shows the text, drifts and removes it.
void MainPlay::CrteateFXText(vt::Node* OBJ, const vt::Vector3& OffsetPos, const std::string& FXName,
                             const vt::Color& col, const std::string& showTex,
                             const vt::Vector3& moveToPos) {
  if (!OBJ) return;
  const vt::Prefab* fx = engine().resources().Load("FX/" + FXName);
  if (!fx) return;
  vt::Node* made = engine().Instantiate(*fx, OBJ->position() + OffsetPos, vt::IdentityRotation());
  if (!made) return;
  if (auto* text = made->GetComponent<FX_KillTxt>()) {
    text->txt = showTex;
    text->col = col;
    text->ToPos = moveToPos;
  }
}

void MainPlay::ShowEnemyAllBlood() {
  Invoke("showenemyallblood", 0.1f);
}

void MainPlay::showenemyallblood() {
  if (mainUI) mainUI->ShowEnemyBlood();
}
