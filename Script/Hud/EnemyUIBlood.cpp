/*
 * Draws one enemy's state as MainUI hands it over. ShowHitPoints and ShowCountdown write labels
 * and colours when called, while Update animates the countdown token in between, steered by the
 * strike flag and the start time that ShowCountdown leaves behind. Awake must have measured the
 * token before either resizes it, since both work from that size.
 */
#include "Script/Hud/EnemyUIBlood.h"

#include <cmath>
#include <string>

#include "Engine/Engine.h"
#include "Engine/RectTransform.h"
#include "Engine/TypeRegistry.h"

namespace {

vt::RectTransform* RectOf(vt::Component* c) {
  return c ? c->node().GetComponent<vt::RectTransform>() : nullptr;
}

}  // namespace

void EnemyUIBlood::Awake() {
  if (vt::RectTransform* r = RectOf(round.get())) roundSize_ = r->sizeDelta;
}

void EnemyUIBlood::ShowHitPoints(float bloodNow, int32_t poisonPerPhase) {
  const bool poisoned = poisonPerPhase > 0;
  // Negative hit points print as 0 and fractions are dropped: 2.7 shows "2", and an enemy with 0.5
  // left shows "0" though it still stands.
  if (bloodTxt)
    bloodTxt->text = std::to_string(static_cast<long long>(std::floor(std::max(bloodNow, 0.0f))));
  if (blood) blood->fillColor = poisoned ? poisonedBloodColor : bloodColor;
  if (poison) poison->SetActive(poisoned);
  if (poisonTxt && poisoned) poisonTxt->text = std::to_string(poisonPerPhase);
}

void EnemyUIBlood::ShowCountdown(int32_t waitRoundNow, bool strikesNext) {
  if (txt) {
    txt->text = std::to_string(waitRoundNow);
    txt->color = strikesNext ? strikeTxtColor : txtColor;
  }
  if (round) round->color = strikesNext ? strikeColor : roundColor;
  // The beat starts only on the change to striking, so repeated refreshes during the same wait do
  // not set it back.
  if (strikesNext && !strikesNext_) pulseStart_ = engine().time().time();
  strikesNext_ = strikesNext;
  // Update stops as soon as the flag falls, perhaps in mid-beat, so the token's size is put back
  // here.
  if (!strikesNext)
    if (vt::RectTransform* r = RectOf(round.get())) r->sizeDelta = roundSize_;
}

void EnemyUIBlood::Update() {
  // The test of pulseTime also keeps the division below from dividing by zero.
  if (!strikesNext_ || pulseTime <= 0) return;
  vt::RectTransform* r = RectOf(round.get());
  if (!r) return;
  // One beat per pulseTime: up to pulseScale and back, smoothly.
  const float phase = std::fmod(engine().time().time() - pulseStart_, pulseTime) / pulseTime;
  // The cosine starts the beat at the authored size without a jump: phase 0 gives 0, a quarter
  // 0.5, a half 1. With pulseScale 1.16 the size factor at a quarter is 1.08.
  const float swell = 0.5f - 0.5f * std::cos(phase * 6.2831853f);
  r->sizeDelta = roundSize_ * (1 + (pulseScale - 1) * swell);
}

// The strike flag, start time and measured size are not registered, so a copied badge starts at
// rest and measures its own token.
void EnemyUIBlood::Register(vt::TypeRegistry& registry) {
  registry.Add<EnemyUIBlood>("EnemyUIBlood")
      .Field("blood", &EnemyUIBlood::blood)
      .Field("shell", &EnemyUIBlood::shell)
      .Field("txt", &EnemyUIBlood::txt)
      .Field("round", &EnemyUIBlood::round)
      .Field("bloodTxt", &EnemyUIBlood::bloodTxt)
      .Field("poison", &EnemyUIBlood::poison)
      .Field("poisonTxt", &EnemyUIBlood::poisonTxt)
      .Field("roundColor", &EnemyUIBlood::roundColor)
      .Field("txtColor", &EnemyUIBlood::txtColor)
      .Field("strikeColor", &EnemyUIBlood::strikeColor)
      .Field("strikeTxtColor", &EnemyUIBlood::strikeTxtColor)
      .Field("bloodColor", &EnemyUIBlood::bloodColor)
      .Field("poisonedBloodColor", &EnemyUIBlood::poisonedBloodColor)
      .Field("pulseScale", &EnemyUIBlood::pulseScale)
      .Field("pulseTime", &EnemyUIBlood::pulseTime);
}
