#include "app/CombatCommands.h"

#include <utility>

#include "Script/EnemyE.h"
#include "Script/MainPlay.h"
#include "app/AutomationDriver.h"
#include "app/StateSections.h"

namespace vespertop {

std::optional<vt::Json> EnemiesState() {
  MainPlay* play = MainPlay::Self();
  if (!play) return std::nullopt;
  vt::Json slots = vt::Json::array();
  for (const vt::Ref<EnemyE>& slot : play->enemyGroup) {
    const EnemyE* e = slot.get();
    if (!e) {
      slots.push_back(nullptr);
      continue;
    }
    vt::Json j = vt::Json::object();
    j["posID"] = e->posID;
    j["bloodNow"] = vt::FieldCodec<float>::Write(e->bloodNow);
    j["bloodMax"] = vt::FieldCodec<float>::Write(e->bloodMax);
    j["shellNow"] = vt::FieldCodec<float>::Write(e->shellNow);
    j["shellMax"] = vt::FieldCodec<float>::Write(e->shellMax);
    j["waitRound"] = e->waitRound;
    j["waitRoundNow"] = e->waitRoundNow;
    j["pow"] = e->pow;
    j["Poison"] = e->Poison;
    j["PoisonTime"] = e->PoisonTime;
    j["AttackPoisonTime"] = e->AttackPoisonTime;
    j["shellOff_Key"] = e->shellOff_Key;
    slots.push_back(std::move(j));
  }
  return slots;
}

void RegisterCombatCommands(AutomationDriver& driver) {
  AddStateSection(driver, "enemies", [] { return EnemiesState(); });
}

}  // namespace vespertop
