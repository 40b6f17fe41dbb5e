#include "Script/Play/MainPlay.h"

#include <cmath>
#include <string>

#include "Engine/Engine.h"
#include "Engine/Material.h"
#include "Engine/MeshRenderer.h"
#include "Engine/Node.h"
#include "Engine/Random.h"
#include "Script/Board/MainTile.h"
#include "Script/Combat/CombatRules.h"
#include "Script/Combat/EnemyE.h"
#include "Script/Hud/BloodShow.h"
#include "Script/Hud/FX_KillTxt.h"
#include "Script/Hud/PicGroup.h"
#include "Script/Hud/RenPowText.h"
#include "Script/Play/MainPlayParts.h"
#include "Script/Stage/MainScene.h"

// The play controller's heroes: their counters and pictures, and the attack chain.

using namespace playparts;

void MainPlay::ShowPow() {
  for (size_t i = 0; i < 5; ++i) {
    if (!UseKey[i]) continue;
    if (RenPowText* text = PowText(*this, i))
      text->ShowText(combat::FloorToInt(playerPower[i] * playerPower_Base[i]));
  }
  ShowSkillPow();
}

void MainPlay::ShowSkillPow() {
  for (size_t i = 0; i < 5; ++i) {
    if (!UseKey[i]) continue;
    RenPowText* text = PowText(*this, i);
    if (!text) continue;
    // Heroes 1 and 4 show their skill times its level; the others the count itself.
    const float shown = (i == 0 || i == 3) ? playerSkill[i] * playerSkill_Base[i] : playerSkill[i];
    text->ShowSkillText(combat::FloorToInt(shown));
  }
}

void MainPlay::SetRenPic(int RenID, int PicID) {
  if (RenID < 0 || RenID >= 5) return;
  vt::Node* figure = RenGroup[static_cast<size_t>(RenID)].get();
  if (!figure) return;
  auto* pics = figure->GetComponent<PicGroup>();
  auto* renderer = figure->GetComponent<vt::MeshRenderer>();
  if (!pics || !renderer || PicID < 0 || static_cast<size_t>(PicID) >= pics->Pic.size()) return;
  renderer->material()->SetMainTexture(pics->Pic[static_cast<size_t>(PicID)]);
}

void MainPlay::SetRenPicAll() {
  for (int i = 0; i < 5; ++i) {
    if (!UseKey[static_cast<size_t>(i)])
      SetRenPic(i, 2);
    else
      SetRenPic(i, playerSkill[2] > 0 ? 3 : 0);
    // A hero outside the party stands back in the shade; one in it, rested or not, in full.
    if (vt::Node* figure = RenGroup[static_cast<size_t>(i)].get())
      if (auto* renderer = figure->GetComponent<vt::MeshRenderer>())
        renderer->material()->SetColor(UseKey[static_cast<size_t>(i)]
                                           ? vt::Color{1, 1, 1, 1}
                                           : vt::Color{0.42f, 0.42f, 0.5f, 0.55f});
  }
}

void MainPlay::SkillClear() {
  playerSkill[0] = 0;
  playerSkill[1] = 0;
  playerSkill[3] = 0;
  playerSkill[4] = 0;
  ShowSkillPow();
}

EnemyE* MainPlay::EnenyGetAllMax() {
  return SearchEnemies(*this, [](const EnemyE& c, const EnemyE& e) {
    return c.bloodNow + c.shellNow <= e.bloodNow + e.shellNow;
  });
}

EnemyE* MainPlay::EnenyGetMinRound() {
  return SearchEnemies(
      *this, [](const EnemyE& c, const EnemyE& e) { return c.waitRoundNow >= e.waitRoundNow; });
}

EnemyE* MainPlay::EnenyGetMaxBlood() {
  return SearchEnemies(*this,
                       [](const EnemyE& c, const EnemyE& e) { return c.bloodNow <= e.bloodNow; });
}

EnemyE* MainPlay::EnenyGetMinBlood() {
  return SearchEnemies(*this,
                       [](const EnemyE& c, const EnemyE& e) { return c.bloodNow > e.bloodNow; });
}

// ---- The attack chain ----
//
// playerAttackID names the hero whose step comes next (0..4), 5 once the chain has handed over
// to the enemy phase, -1 once the stage has ended (a pending "Attack" then does nothing). Each
// hero's step is one entry of the table below; a hero that does not act (no power, or nobody to
// aim at) passes on at once, in the same step, and the chain always leaves hero 5 for the enemy
// phase the same way.

const std::array<MainPlay::HeroStep (MainPlay::*)(), 5> MainPlay::kHeroSteps{
    &MainPlay::Hero1Strike, &MainPlay::Hero2Heal, &MainPlay::Hero3Blast, &MainPlay::Hero4Poison,
    &MainPlay::Hero5Volley};

void MainPlay::Attack() {
  ShowSkillPow();
  SetRenPicAll();
  if (playerAttackID >= 0 && playerAttackID < 5) {
    const int32_t hero = playerAttackID;
    PassOn((this->*kHeroSteps[static_cast<size_t>(hero)])());
  }
  ShowSkillPow();
}

void MainPlay::PassOn(const HeroStep& step) {
  if (step.next >= 5) {  // the chain is over: the enemy phase follows
    playerAttackID = 5;
    SkillClear();
    Schedule("PoisonGo", 1);
    return;
  }
  playerAttackID = step.next;
  if (step.wait < 0)
    Attack();
  else
    Schedule("Attack", step.wait);
  if (step.rests >= 0) SetRenPic(step.rests, 2);
}

// Hero 1: one strike at the sturdiest enemy, its power raised to its skill.
MainPlay::HeroStep MainPlay::Hero1Strike() {
  if (playerPower[0] <= 0) return HeroStep::Skip(1);
  playerPower[0] = std::pow(playerPower[0], playerSkill[0] * playerSkill_Base[0] + 1.0f);
  EnemyE* target = EnenyGetAllMax();
  if (!target) return HeroStep::Skip(1);
  ID0_AttackAnimShow(target);
  ShowPow();
  playerPower[0] = 0;
  playerSkill[0] = 0;
  return {1, 1};
}

// Hero 2: heals the player, and with skill cures the poison.
MainPlay::HeroStep MainPlay::Hero2Heal() {
  if (playerPower[1] <= 0) return HeroStep::Skip(2);
  SetRenPic(1, 2);
  std::string effect = "FX_BloodAdd";
  if (playerSkill[1] > 0 && poison >= 1) {
    poison = 0;
    poisonTime = 0;
    effect = "FX_BloodPurify";
  }
  vt::Node* bar = BarNode(*this);
  CrteateFX(bar, -2, effect);
  playerPower[1] = playerPower[1] * (playerSkill[1] + 1);
  const int32_t heal = combat::FloorToInt(playerPower[1] * playerPower_Base[1]);
  // Held at the maximum below, so the sum never needs more than 32 bits.
  bloodNow = combat::SaturatingAdd(bloodNow, heal);
  CrteateFXText(bar, kFloatOffset, "FX_KillTxt", kHealColour,
                combat::Signed('+', std::to_string(heal)), vt::Vector3(2, 0, 0));
  if (bloodNow > bloodMax) bloodNow = bloodMax;
  if (bloodShow) bloodShow->Blood();
  ShowPow();
  playerPower[1] = 0;
  playerSkill[1] = 0;
  return {2, 1};
}

// Hero 3: one blast on every enemy (its skill, the doubling, runs down in the enemy phase).
MainPlay::HeroStep MainPlay::Hero3Blast() {
  if (playerPower[2] <= 0) return HeroStep::Skip(3);
  if (mainScene && mainScene->Stage) CrteateFX(mainScene->Stage.get(), -0.2f, "FX_BombAll");
  for (const vt::Ref<EnemyE>& slot : enemyGroup)
    if (EnemyE* e = slot.get()) CrteateFX(&e->node(), -0.2f, "FX_Bomb");
  SetRenPic(2, 2);
  ID2_AttackAnimShow();
  ShowPow();
  playerPower[2] = 0;
  return {3, 1};
}

// Hero 4: poisons one enemy: with skill the one that strikes soonest, else the sturdiest.
MainPlay::HeroStep MainPlay::Hero4Poison() {
  if (playerPower[3] <= 0) return HeroStep::Skip(4);
  EnemyE* target = playerSkill[3] > 0 ? EnenyGetMinRound() : EnenyGetAllMax();
  if (!target) return {4, -1, 3};  // nobody to poison: the figure still rests
  CrteateFX(&target->node(), -0.2f, "FX_Poison");
  ID3_AttackAnimShow(target);
  ShowPow();
  playerPower[3] = 0;
  playerSkill[3] = 0;
  SetRenPic(3, 2);
  return {4, 1};
}

// Hero 5: a volley at every enemy, then another for each count of skill.
MainPlay::HeroStep MainPlay::Hero5Volley() {
  if (playerPower[4] <= 0) return HeroStep::Skip(5);
  SetRenPic(4, 2);
  if (playerSkill[4] <= -1) {
    playerPower[4] = 0;
    playerSkill[4] = 0;
    return HeroStep::Skip(5);
  }
  StartRoutine(ID4_AttackAnimShow());
  playerSkill[4] -= 1;
  ShowPow();
  return {4, 2};
}

void MainPlay::ID0_AttackAnimShow(EnemyE* enemy) {
  if (!enemy) return;
  CrteateFX(&enemy->node(), -0.2f, "FX_Katana");
  SetRenPic(0, 2);
  enemy->Injured(playerPower[0] * playerPower_Base[0]);
  ShowSkillPow();
}

void MainPlay::ID2_AttackAnimShow() {
  // Slot by slot: an enemy that falls empties its slot, the later ones are still hit.
  for (const vt::Ref<EnemyE>& slot : enemyGroup)
    if (EnemyE* e = slot.get()) e->Injured(playerPower[2] * playerPower_Base[2]);
  ShowSkillPow();
}

void MainPlay::ID3_AttackAnimShow(EnemyE* enemy) {
  if (!enemy) return;
  enemy->Poison = combat::SaturatingAdd(enemy->Poison,
                                        combat::FloorToInt(playerPower[3] * playerPower_Base[3]));
  // A new dose restarts the duration at the skill level.
  enemy->PoisonTime = combat::FloorToInt(playerSkill_Base[3]);
  enemy->waitRoundNow = combat::SaturatingAdd(
      enemy->waitRoundNow, combat::FloorToInt(playerSkill[3] * playerSkill_Base[3]));
  enemy->Injured(0);
  ShowSkillPow();
}

vt::Routine MainPlay::ID4_AttackAnimShow() {
  for (size_t i = 0; i < enemyGroup.size(); ++i) {
    if (!enemyGroup[i]) continue;
    co_await vt::WaitForSeconds(engine().random().Range(0.0f, 0.2f));
    if (EnemyE* e = enemyGroup[i].get()) {
      CrteateFX(&e->node(), -0.2f, "FX_Kunai");
      e->Injured(playerPower[4] * playerPower_Base[4]);
    }
  }
  ShowSkillPow();
}

void MainPlay::ReplaceRen() {
  SetTileBase();
  auto leaves = [this](int32_t value) {
    if (value == -1) return true;  // blank tiles go with every change of party
    if (value < 1 || value == 6) return false;
    const int32_t colour = value % 10;
    return colour >= 1 && colour <= 5 && !UseKey[static_cast<size_t>(colour - 1)];
  };
  // Tiles leave TileG as they are destroyed, so walk a copy.
  const std::vector<vt::Ref<MainTile>> tiles = TileG;
  for (const vt::Ref<MainTile>& tile : tiles)
    if (MainTile* t = tile.get(); t && leaves(t->Value)) vt::Destroy(&t->node());
  for (auto& column : TileDATA)
    for (int32_t& cell : column)
      if (leaves(cell)) cell = 0;
  Schedule("CreateTile", moveTime + UpTime);
}
