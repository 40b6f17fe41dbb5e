/*
 * Reports and replaces the enemies of the running play scene. EnemiesState reads the slots of the
 * live MainPlay on each call, and the "enemies" section hands that out. The "spawn" handler
 * empties those same slots and has the scene's own spawner place a new set.
 */
#include "app/CombatCommands.h"

#include <utility>

#include "Engine/Engine.h"
#include "Engine/Node.h"
#include "Script/Combat/EnemyE.h"
#include "Script/Combat/MainEnemy.h"
#include "Script/Hud/MainUI.h"
#include "Script/Play/MainPlay.h"
#include "Script/Stage/MainScene.h"
#include "app/AutomationDriver.h"
#include "app/StateSections.h"

namespace vespertop {

std::optional<vt::Json> EnemiesState() {
  MainPlay* play = MainPlay::Self();
  if (!play) return std::nullopt;
  // Stays null without a main scene or camera; the entries then simply lack "screen".
  const vt::Camera* camera = play->mainScene ? play->mainScene->sceneCamera.get() : nullptr;
  const MainUI* ui = play->mainUI.get();
  vt::Json slots = vt::Json::array();
  for (const vt::Ref<EnemyE>& slot : play->enemyGroup) {
    const EnemyE* e = slot.get();
    if (!e) {
      // An empty slot still takes its place, so an index in the array equals the index in
      // enemyGroup.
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
    // Where it stands on the screen and where its badge is (pixels from the bottom left).
    if (camera) {
      const vt::Vector2 at = MainUI::ScreenPoint(*camera, *e);
      j["screen"] = vt::Json::array({at.x, at.y});
    }
    // The badge is looked up by posID, not by the slot's index, and the member is left out when
    // there is no UI or BadgeRect returns false.
    if (vt::Rect r; ui && ui->BadgeRect(static_cast<size_t>(e->posID), r))
      j["badge"] = vt::Json::array({r.x, r.y, r.width, r.height});
    slots.push_back(std::move(j));
  }
  return slots;
}

void RegisterCombatCommands(AutomationDriver& driver) {
  // Every refusal is thrown before the first Destroy, so an error reply leaves the stage's enemies
  // as they were.
  driver.Register("spawn", [](const vt::Json& req) {
    const double count = RequireNumber(req, "count");
    if (count != static_cast<int>(count) || count < 1 || count > 7)
      throw CommandError("\"count\" must be a whole number from 1 to 7");
    bool boss = false;
    if (auto it = req.find("boss"); it != req.end()) {
      if (!it->is_boolean()) throw CommandError("\"boss\" must be true or false");
      boss = it->get<bool>();
    }
    MainPlay* play = MainPlay::Self();
    if (!play) throw CommandError("no play scene is loaded");
    if (play->Story_Key) throw CommandError("spawn needs an endless play scene");
    MainEnemy* spawner = play->mainEnemy.get();
    if (!spawner) throw CommandError("the play scene has no enemy spawner");
    // The stage's enemies leave without a death (no kill, no stage end), their set with them.
    for (vt::Ref<EnemyE>& slot : play->enemyGroup) {
      if (EnemyE* e = slot.get()) vt::Destroy(&e->node());
      slot = nullptr;
    }
    // The old position set goes, and both spawner references to it are cleared, before CreatePos
    // places the new one.
    vt::Destroy(spawner->enemyPosOBJ.get());
    spawner->enemyPosOBJ = nullptr;
    spawner->posGourp = nullptr;
    // Runs while all slots are empty, so it finds none of the removed enemies there.
    play->ShowEnemyAllBlood();
    spawner->CreatePos(static_cast<int>(count), boss);
    // Merged next to "ok": a count of 3 without "boss" answers with ok true, count 3 and boss
    // false.
    return vt::Json{{"count", static_cast<int>(count)}, {"boss", boss}};
  });

  AddStateSection(driver, "enemies", [] { return EnemiesState(); });
}

}  // namespace vespertop
