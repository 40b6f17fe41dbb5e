#include "Script/Play/MainPlay.h"

#include <algorithm>
#include <string>

#include "Engine/Engine.h"
#include "Engine/Log.h"
#include "Engine/Node.h"
#include "Script/Board/MainTile.h"
#include "Script/Combat/CombatRules.h"
#include "Script/Combat/EnemyE.h"
#include "Script/Combat/MainEnemy.h"
#include "Script/Data/SystemSaveMain.h"
#include "Script/Hud/BloodShow.h"
#include "Script/Hud/FX_KillTxt.h"
#include "Script/Hud/MainUI.h"
#include "Script/Play/MainPlayParts.h"
#include "Script/Stage/MainScene.h"

// The play controller's enemy phase: poison, the enemies' strikes, the player's hit
// points, and the end of a stage, a chapter or a life.

using namespace playparts;

namespace {

// From the blow that fells the player in endless mode to its end panel: the bar's shake.
constexpr float kEndPanelDelay = 1;

}  // namespace

// ---- Enemy phase and stage end ----

void MainPlay::PoisonGo() {
  if (playerSkill[2] > 0) playerSkill[2] -= 1;  // hero 3's doubling runs down one per phase
  SetRenPicAll();
  ClearCharges(*this);
  if (AnyEnemy(*this)) {
    Methysis();
    for (const vt::Ref<EnemyE>& slot : enemyGroup) {
      EnemyE* e = slot.get();
      if (!e) continue;
      if (e->PoisonTime <= 0) {
        e->Poison = 0;
        e->PoisonTime = 0;
      } else {
        e->PoisonTime -= 1;
        e->Methysis();
      }
    }
    ShowEnemyAllBlood();
  } else {
    Schedule("EnemyOver", 1);
  }
  ShowSkillPow();
  Schedule("EnemyAttack", 0.1f);
}

void MainPlay::EnemyAttack() {
  if (!AnyEnemy(*this)) {
    Schedule("EnemyOver", 1);
    return;
  }
  // Every strike lands in this one step, slot by slot.
  for (const vt::Ref<EnemyE>& slot : enemyGroup)
    if (EnemyE* e = slot.get()) e->Attack();
  Schedule("touchOn", 0.1f);
}

void MainPlay::Methysis() {
  if (poison <= 0) return;
  vt::Node* bar = BarNode(*this);
  CrteateFX(bar, -2, "FX_BloodPoison");
  CrteateFXText(bar, kFloatOffset, "FX_KillTxt", kPoisonColour,
                combat::Signed('-', std::to_string(poison)), vt::Vector3(-2, 0, 0));
  poisonTime -= 1;
  if (poisonTime < 0) {  // run out: this tick only shows, and the bar loses its poison mark
    poison = 0;
    poisonTime = 0;
    if (bloodShow) bloodShow->Blood();
    return;
  }
  HurtPlayer(poison);
}

void MainPlay::Injured(float blood) {
  vt::Node* bar = BarNode(*this);
  CrteateFX(bar, -2, "FX_My");
  CrteateFXText(bar, kFloatOffset, "FX_KillTxt", kHitColour,
                combat::Signed('-', combat::WholeText(blood)), vt::Vector3(-2, 0, 0));
  HurtPlayer(combat::TruncToInt(blood));
}

// The bar shows the blow (down to 0, shaking) before a fall is handled.
void MainPlay::HurtPlayer(int32_t amount) {
  bloodNow = combat::SaturatingAdd(bloodNow, -amount);
  if (bloodNow < 0) bloodNow = 0;
  if (bloodShow) {
    bloodShow->Shake();
    bloodShow->Blood();
  }
  if (bloodNow == 0) Die();
}

void MainPlay::Die() {
  // A second strike in the same step, or a tick after the killing blow, finds the player
  // fallen already: the death is shown, paid and saved once.
  if (dieKey_) return;
  dieKey_ = true;
  // From here the play is over: the board stays shut (the reopening still on its way finds it
  // so), no stage end follows, and the top bar's buttons stop taking presses. The panel comes
  // once the player has seen the blow: the bar at 0, shaking.
  if (mainUI) mainUI->EndPlay();
  if (Story_Key) {
    for (int i = 0; i < 5; ++i)
      if (UseKey[static_cast<size_t>(i)]) SetRenPic(i, 1);
    Invoke("DieWinShow", 2);
    return;
  }
  if (const auto save = SystemSaveMain::mySave) {
    const uint64_t coins = save->coin;
    const bool record = Level > save->InfiniteMaxLevel;
    save->AddCoin(static_cast<uint64_t>(std::max(Kill, 0)));
    if (record) save->InfiniteMaxLevel = Level;
    // The end panel shows what was paid, as the save holds it.
    if (mainUI) mainUI->ShowEndCounts(Level, Kill, save->coin - coins, record);
    SaveNow(engine().log());
  }
  Invoke("DieEndShow", kEndPanelDelay);
}

void MainPlay::EnemyAllDie() {
  Schedule("enemyalldie", 0.1f);
}

void MainPlay::enemyalldie() {
  if (!AnyEnemy(*this)) Schedule("EnemyOver", 1);
}

void MainPlay::EnemyOver() {
  if (oneStartReadyKey) return;  // this stage has ended already
  if (dieKey_) return;           // the player fell first: nothing is won after that
  oneStartReadyKey = true;
  SetRenPicAll();
  ClearCharges(*this);
  ShowEnemyAllBlood();
  playerAttackID = -1;  // a pending "Attack" of the chain does nothing now
  if (MainEnemy* spawner = mainEnemy.get()) {
    vt::Destroy(spawner->enemyPosOBJ.get());
    spawner->enemyPosOBJ = nullptr;
    spawner->posGourp = nullptr;
  }
  Level += 1;

  if (!Story_Key) {
    if (mainUI && mainUI->levelTxt) mainUI->levelTxt->text = "击杀-" + std::to_string(Kill);
    if (!All_Key) {
      RandomRen(3);
      ReplaceRen();
      Invoke("SetRenPicAll", 1);
    }
    SkillClear();
    if (mainScene) mainScene->NextStage();
    return;
  }

  const int32_t sections =
      myChapter && myChapter->section ? static_cast<int32_t>(myChapter->section->size()) : 0;
  if (Level != sections) {
    if (mainScene) mainScene->NextStage();
    return;
  }

  // The chapter is won.
  wonKey_ = true;
  if (mainUI) mainUI->EndPlay();
  const auto save = SystemSaveMain::mySave;
  if (save) {
    std::string reward = "0";
    if (save->goLevel == save->nowLevel) {  // the frontier chapter, cleared for the first time
      const int32_t coins = myChapter ? myChapter->coin : 0;
      save->AddCoin(static_cast<uint64_t>(std::max(coins, 0)));
      reward = std::to_string(coins);
    }
    if (save->goLevel < save->nowLevel + 1) save->goLevel = save->nowLevel + 1;
    if (mainUI)
      mainUI->ShowVictory(reward);  // after the unlock: the next chapter is open now
    else
      ShowCoinLabels(*this, reward);
    if (save->Ren)
      for (size_t i = 0; i < 5 && i < save->Ren->size(); ++i)
        if (UseKey[i]) (*save->Ren)[i].useKey = true;
  }
  // The tiles stop being tiles; their figures stay on the board.
  const std::vector<vt::Ref<MainTile>> tiles = TileG;
  for (const vt::Ref<MainTile>& tile : tiles) vt::Destroy(tile.get());
  TileG.clear();
  if (save) SaveNow(engine().log());
  Invoke("ShowWIN", 1);
}

void MainPlay::ShowWIN() {
  if (mainUI) mainUI->ShowPanel(mainUI->win_WINOBJ.get());
}

void MainPlay::DieWinShow() {
  if (mainUI) mainUI->ShowPanel(mainUI->win_LOSEOBJ.get());
}

void MainPlay::DieEndShow() {
  if (mainUI) mainUI->ShowPanel(mainUI->win_ENDOBJ.get());
}

void MainPlay::GoMenuAndSave() {
  if (const auto save = SystemSaveMain::mySave) {
    // Leaving in the middle of a play takes the kills home. Once the play is over its end has
    // paid what it pays (a chapter's reward, an endless run's kills; a defeat nothing).
    if (!playOver()) save->AddCoin(static_cast<uint64_t>(std::max(Kill, 0)));
    SaveNow(engine().log());
  }
  Invoke("GoMenu", 0.1f);
}

void MainPlay::GoMenu() {
  engine().scenes().LoadScene("Menu");
}
