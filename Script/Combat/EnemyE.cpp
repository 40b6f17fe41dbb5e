/*
 * Runs one enemy through its stage: stats, turns, damage and death. TakeStats fills the stats and
 * enters the enemy in the controller's enemyGroup slot posID. Attack counts down to a blow on the
 * player, while Injured and Methysis take a hit or poison and go on to Die when no blood is left.
 * Each event sets a picture, and a delayed Default brings back the resting one if the enemy lives.
 */
#include "Script/Combat/EnemyE.h"

#include <cmath>
#include <string>

#include "Engine/Engine.h"
#include "Engine/FieldCodec.h"
#include "Engine/MeshRenderer.h"
#include "Engine/Node.h"
#include "Engine/TypeRegistry.h"
#include "Script/Audio/Muisc_Sound.h"
#include "Script/Combat/CombatRules.h"
#include "Script/Combat/EnemyFall.h"
#include "Script/Data/SystemGameData.h"
#include "Script/Hud/MainUI.h"
#include "Script/Play/MainPlay.h"
#include "Script/Tween/MiniItween.h"

namespace {

const vt::Color kRed{1, 0, 0, 1};
const vt::Color kGreen{0, 1, 0, 1};
const vt::Vector3 kTextOffset{0, 0, -0.2f};
const vt::Vector3 kTextDrift{0, 0.8f, 0};

// Without a sound manager the call does nothing.
void PlaySound(const std::string& name, float delay) {
  if (Muisc_Sound* sound = Muisc_Sound::Self()) sound->Play(name, delay);
}

// The kill count on every coin label of the HUD.
void ShowKillLabels(MainPlay* play) {
  MainUI* ui = play->mainUI.get();
  if (!ui) return;
  const std::string kills = std::to_string(play->Kill);
  for (const SceneLink<vt::Text>& label : ui->Coin)
    if (label) label->text = kills;
}

}  // namespace

void EnemyE::Start() {
  TakeStats();
}

// A story stage without a record for this slot keeps the fields as they were set. The endless
// branch scales the fields in place, so it must run once per enemy; a second call would grow
// values already grown.
void EnemyE::TakeStats() {
  MainPlay* play = MainPlay::Self();
  if (!play) return;
  if (play->Story_Key) {
    if (const EnemyData* data = combat::StoryEnemy(play->myChapter, play->Level, posID)) {
      pow = data->power;
      AttackPoisonTime = data->poisonTime;
      bloodMax = static_cast<float>(data->blood);
      shellMax = static_cast<float>(data->shell);
      waitRound = data->round;
      waitRoundNow = data->startRound;
    }
  } else {
    // Endless: the template grows with the stage number, each step in single precision.
    const float L = static_cast<float>(play->Level);
    // At Level 12 blood gains 6, the shell is multiplied by 7, pow gains 2 and waitRound 1. A
    // template with no shell stays without one.
    bloodMax = bloodMax + std::floor(L * 0.5f);
    shellMax = shellMax * std::floor(L * 0.5f + 1.0f);
    pow = pow + static_cast<int32_t>(std::floor(L * 0.2f));
    waitRound = waitRound + static_cast<int32_t>(std::floor(L * 0.1f));
    // The drawn start lets enemies with the same waitRound strike on different turns. With
    // waitRound 0 nothing is drawn and the first Attack call strikes.
    waitRoundNow = waitRound > 0 ? engine().random().Range(0, waitRound) : 0;
  }
  if (posID >= 0 && posID < static_cast<int32_t>(play->enemyGroup.size()))
    play->enemyGroup[static_cast<size_t>(posID)] = this;
  // Copied after both branches, so the enemy starts full at its final maximum.
  bloodNow = bloodMax;
  shellNow = shellMax;
}

// Each call uses up one turn, and the blow falls when the count drops below zero: with waitRound 2
// the enemy strikes on every third call.
void EnemyE::Attack() {
  MainPlay* play = MainPlay::Self();
  waitRoundNow = waitRoundNow - 1;
  if (waitRoundNow < 0 && play) {
    waitRoundNow = waitRound;
    SetPic(PicIndex(2));
    Invoke("Default", 1);
    // A poisoning enemy deals no direct hit. Its strength and duration are added to the poison
    // already on the player, and Methysis is called after both sums are raised.
    if (AttackPoisonTime >= 1) {
      play->poison = combat::SaturatingAdd(play->poison, pow);
      play->poisonTime = combat::SaturatingAdd(play->poisonTime, AttackPoisonTime);
      play->Methysis();
    } else {
      play->Injured(static_cast<float>(pow));
    }
  }
  if (play) play->ShowEnemyAllBlood();
}

// The label rounds down while the stats lose the exact amount: a hit of 7.8 shows -7.
void EnemyE::Injured(float downBlood) {
  MainPlay* play = MainPlay::Self();
  if (play)
    play->CrteateFXText(&node(), kTextOffset, "FX_KillTxt", kRed,
                        combat::Signed('-', combat::WholeText(downBlood)), kTextDrift);
  if (shellNow > 0) {
    // The armour takes the whole hit, however much of it is left.
    PlaySound(SoundType::ENEMY_InjuredArmour, 0.1f);
    // A hit of 10 on a shell of 3 leaves -7 and the blood untouched; the next hit then goes to the
    // blood.
    shellNow -= downBlood;
    if (shellNow <= 0) shellOff_Key = true;
  } else {
    PlaySound(SoundType::ENEMY_Injured, 0.3f);
    bloodNow -= downBlood;
  }
  MiniItween::Shake(&node(), vt::Vector3(0.1f, 0.1f, 0.1f), 0.5f,
                    MiniItween::EasingType::EaseInOutBack);
  SetPic(PicIndex(1));
  if (bloodNow > 0)
    Invoke("Default", 1);
  else
    Die();
  if (play) play->ShowEnemyAllBlood();
}

// Takes off Poison once per call and leaves PoisonTime alone.
void EnemyE::Methysis() {
  MainPlay* play = MainPlay::Self();
  PlaySound(SoundType::ENEMY_Injured, 0.1f);
  if (play) play->CrteateFX(&node(), -0.2f, "FX_EnemyPoison");
  bloodNow -= static_cast<float>(Poison);  // poison goes past the armour
  if (play)
    play->CrteateFXText(&node(), kTextOffset, "FX_KillTxt", kGreen,
                        combat::Signed('-', std::to_string(Poison)), kTextDrift);
  MiniItween::Shake(&node(), vt::Vector3(0.1f, 0.1f, 0.1f), 0.5f,
                    MiniItween::EasingType::EaseInOutBack);
  SetPic(PicIndex(3));
  if (bloodNow > 0)
    Invoke("Default", 1);
  else
    Die();
  if (play) play->ShowEnemyAllBlood();
}

void EnemyE::Die() {
  PlaySound(SoundType::ENEMY_Die, 0.3f);  // with the blow that fells it
  MainPlay* play = MainPlay::Self();
  if (play) {
    // A kill while hero 5 throws earns it one more volley.
    if (play->playerAttackID == 4) {
      play->playerSkill[4] += 1;
      play->ShowSkillPow();
    }
    play->Kill += 1;
    ShowKillLabels(play);
    // Called while this enemy still stands in its slot; the slot is emptied only afterwards.
    play->EnemyAllDie();
    // The slot is cleared only if it still holds this enemy, so another one entered there is kept.
    if (posID >= 0 && posID < static_cast<int32_t>(play->enemyGroup.size()) &&
        play->enemyGroup[static_cast<size_t>(posID)].get() == this)
      play->enemyGroup[static_cast<size_t>(posID)] = nullptr;
  }
  // Felled: it topples and fades through the second before its node goes.
  if (!node().GetComponent<EnemyFall>()) node().AddComponent<EnemyFall>();
  vt::Destroy(&node(), 1);
}

// An enemy still under poison goes back to the poisoned picture instead of the normal one.
void EnemyE::Default() {
  SetPic(PicIndex(PoisonTime > 0 ? 3 : 0));
}

// An index beyond the Ren list leaves the current picture in place, so an enemy with fewer
// pictures still works. Callers pass PicIndex 0 at rest, 1 when hit, 2 when striking and 3 for
// poison.
void EnemyE::SetPic(int index) {
  if (index < 0 || static_cast<size_t>(index) >= Ren.size()) return;
  vt::MeshRenderer* renderer = node().GetComponentInChildren<vt::MeshRenderer>();
  if (!renderer) return;
  renderer->material()->SetMainTexture(Ren[static_cast<size_t>(index)]);
}

void EnemyE::Register(vt::TypeRegistry& registry) {
  // The operation name is the same string the Invoke calls pass, so a rename has to change them
  // together.
  registry.Add<EnemyE>("EnemyE")
      .Field("posID", &EnemyE::posID)
      .Field("shellOff_Key", &EnemyE::shellOff_Key)
      .Field("pow", &EnemyE::pow)
      .Field("Poison", &EnemyE::Poison)
      .Field("PoisonTime", &EnemyE::PoisonTime)
      .Field("AttackPoisonTime", &EnemyE::AttackPoisonTime)
      .Field("bloodNow", &EnemyE::bloodNow)
      .Field("bloodMax", &EnemyE::bloodMax)
      .Field("shellNow", &EnemyE::shellNow)
      .Field("shellMax", &EnemyE::shellMax)
      .Field("waitRound", &EnemyE::waitRound)
      .Field("waitRoundNow", &EnemyE::waitRoundNow)
      .Field("Ren", &EnemyE::Ren)
      .Operation("Default", &EnemyE::Default);
}
