/*
 * Reads the live play controller's HUD afresh for each "state" request and offers it as a section.
 * Without a controller or its HUD the section is left out; a single missing part shows up as false
 * or null inside it.
 */
#include "app/StageCommands.h"

#include <string>

#include "Engine/Node.h"
#include "Engine/Text.h"
#include "Engine/TextMesh.h"
#include "Script/Hud/BloodShow.h"
#include "Script/Hud/MainUI.h"
#include "Script/Play/MainPlay.h"
#include "app/AutomationDriver.h"
#include "app/StateSections.h"

namespace vespertop {
namespace {

vt::Json Panel(const SceneLink<vt::Node>& panel) {
  vt::Json j = vt::Json::object();
  // An unset link counts as not shown, so this is always a boolean.
  j["shown"] = panel && panel->activeInHierarchy();
  return j;
}

vt::Json Label(const vt::Text* label) {
  return label ? vt::Json(label->text) : vt::Json(nullptr);
}

}  // namespace

std::optional<vt::Json> HudState() {
  const MainPlay* play = MainPlay::Self();
  const MainUI* ui = play ? play->mainUI.get() : nullptr;
  if (!ui) return std::nullopt;
  vt::Json hud = vt::Json::object();
  hud["win_WINOBJ"] = Panel(ui->win_WINOBJ);
  hud["win_LOSEOBJ"] = Panel(ui->win_LOSEOBJ);
  hud["win_ENDOBJ"] = Panel(ui->win_ENDOBJ);
  hud["levelTxt"] = Label(ui->levelTxt.get());
  vt::Json coin = vt::Json::array();
  // An unset label becomes null and is not skipped, so the others keep their index: with the
  // second of three unset the list is [text, null, text].
  for (const auto& label : ui->Coin) coin.push_back(Label(label.get()));
  hud["Coin"] = std::move(coin);
  const BloodShow* bar = play->bloodShow.get();
  hud["blood"] = bar && bar->BloodTex ? vt::Json(bar->BloodTex->text) : vt::Json(nullptr);
  return hud;
}

void RegisterStageCommands(AutomationDriver& driver) {
  AddStateSection(driver, "hud", [] { return HudState(); });
}

}  // namespace vespertop
