#pragma once
// Small helpers shared by the files of the play controller (MainPlay*.cpp): the enemy slots,
// the heroes' counters, the player's bar, the charges, the save and the coin labels. Only those
// files include it.

#include <exception>
#include <string>

#include "Engine/Log.h"
#include "Engine/Math.h"
#include "Engine/Node.h"
#include "Engine/Text.h"
#include "Script/Combat/EnemyE.h"
#include "Script/Data/SystemSaveMain.h"
#include "Script/Hud/BloodShow.h"
#include "Script/Hud/MainUI.h"
#include "Script/Hud/RenPowText.h"
#include "Script/Play/MainPlay.h"

namespace playparts {

inline const vt::Vector3 kFloatOffset{0, 0, -0.2f};
inline const vt::Color kHealColour{1, 0.5f, 0.9f, 1};
inline const vt::Color kHitColour{1, 0, 0, 1};
inline const vt::Color kPoisonColour{0, 1, 0, 1};

inline bool AnyEnemy(const MainPlay& play) {
  for (const vt::Ref<EnemyE>& slot : play.enemyGroup)
    if (slot) return true;
  return false;
}

// The first living enemy in slot order, then each later one that replaces the one held.
template <class Replaces>
EnemyE* SearchEnemies(const MainPlay& play, Replaces replaces) {
  EnemyE* candidate = nullptr;
  for (const vt::Ref<EnemyE>& slot : play.enemyGroup) {
    EnemyE* e = slot.get();
    if (!e) continue;
    if (!candidate || replaces(*candidate, *e)) candidate = e;
  }
  return candidate;
}

// The counters on hero figure i, if it stands.
inline RenPowText* PowText(const MainPlay& play, size_t i) {
  vt::Node* figure = play.RenGroup[i].get();
  return figure ? figure->GetComponent<RenPowText>() : nullptr;
}

inline vt::Node* BarNode(const MainPlay& play) {
  return play.bloodShow ? &play.bloodShow->node() : nullptr;
}

// Hides every power counter, spends every charge and every skill count but hero 3's.
inline void ClearCharges(MainPlay& play) {
  for (size_t i = 0; i < 5; ++i) {
    if (RenPowText* text = PowText(play, i)) text->ShowText(0);
    play.playerPower[i] = 0;
    if (i != 2) play.playerSkill[i] = 0;
  }
}

// Writes the save file. A failed write is told on screen and play goes on (the panels still
// come), so a full disk never leaves the player stuck at the end of a chapter; the record is
// kept and written at the next save that succeeds.
inline void SaveNow(vt::Log&) {
  SystemSaveMain::TrySave();
}

// The same text on every coin label of the HUD.
inline void ShowCoinLabels(const MainPlay& play, const std::string& text) {
  if (MainUI* ui = play.mainUI.get())
    for (const SceneLink<vt::Text>& label : ui->Coin)
      if (label) label->text = text;
}

}  // namespace playparts
