/*
 * Keeps one health bar widget per enemy slot in step with the board's enemies. Start registers the
 * object with MainPlay, clones the first bar into the remaining slots and caches each bar's blood,
 * shell and wait-round parts. ShowEnemyBlood then reads MainPlay's enemy group and pushes
 * positions and values into those cached parts, so it shows nothing useful until Start has run.
 * Slot i of every array here belongs to slot i of the enemy group.
 */
#include "Script/MainUI.h"

#include <cctype>
#include <string>

#include "Engine/Camera.h"
#include "Engine/Engine.h"
#include "Engine/Resources.h"
#include "Engine/TypeRegistry.h"
#include "Script/EnemyE.h"
#include "Script/EnemyUIBlood.h"
#include "Script/MainPlay.h"
#include "Script/MainScene.h"

namespace {

// Recurses through the children to turn a live node into prefab data. Components without a
// registered type, and anything already marked for destruction, are left out, so a copy never
// revives them.
vt::Json TemplateOf(const vt::Node& node) {
  vt::Json t = vt::Json::object();
  t["name"] = node.name;
  t["active"] = node.activeSelf();
  t["position"] = vt::FieldCodec<vt::Vector3>::Write(node.localPosition());
  t["rotation"] = vt::FieldCodec<vt::Quaternion>::Write(node.localRotation());
  t["scale"] = vt::FieldCodec<vt::Vector3>::Write(node.localScale());
  vt::Json components = vt::Json::array();
  for (const auto& c : node.components()) {
    const vt::TypeInfo* type = c->type();
    if (!type || c->IsDestroyRequested()) continue;
    vt::Json cj = vt::Json::object();
    cj["type"] = type->name;
    cj["enabled"] = c->enabled();
    cj["fields"] = type->DumpFields(*c);
    components.push_back(std::move(cj));
  }
  t["components"] = std::move(components);
  vt::Json children = vt::Json::array();
  for (const auto& child : node.children())
    if (!child->IsDestroyRequested()) children.push_back(TemplateOf(*child));
  t["children"] = std::move(children);
  return t;
}

// "EnemyBar0" -> "EnemyBar".
std::string BaseName(std::string name) {
  while (!name.empty() && std::isdigit(static_cast<unsigned char>(name.back()))) name.pop_back();
  return name;
}

// Switches the whole node that carries the component, not just the component; a null one is
// ignored.
void SetShown(vt::Component* c, bool shown) {
  if (c) c->node().SetActive(shown);
}

}  // namespace

// Only the root takes the new name; the children keep the names they have in the original.
vt::Node* MainUI::Copy(const vt::Node& original, vt::Node* parent, const std::string& name) {
  vt::Prefab copy{"", TemplateOf(original)};
  copy.data["name"] = name;
  return engine().Instantiate(copy, parent);
}

void MainUI::Start() {
  if (MainPlay* play = MainPlay::Self()) play->mainUI = this;

  // Without a first bar there is nothing to clone, and the other slots stay as they were.
  if (vt::Node* first = bloodOBJ[0].get()) {
    const std::string base = BaseName(first->name);
    for (size_t i = 1; i < kSlots; ++i) {
      vt::Node* made = Copy(*first, first->parent(), base + std::to_string(i));
      bloodOBJ[i].Set(made);
      // Read back under the copy's own name, beside the first bar.
      if (made && bloodOBJ[i].path.empty()) bloodOBJ[i].path = bloodOBJ[0].path.Sibling(made->name);
    }
  }
  // Runs after the cloning so that each slot finds the parts of its own copy; an empty slot gets
  // nulls.
  for (size_t i = 0; i < kSlots; ++i) {
    vt::Node* widget = bloodOBJ[i].get();
    const EnemyUIBlood* bar = widget ? widget->GetComponent<EnemyUIBlood>() : nullptr;
    blood[i] = bar ? bar->blood.get() : nullptr;
    shell[i] = bar ? bar->shell.get() : nullptr;
    waitTime[i] = bar ? bar->txt.get() : nullptr;
  }
}

vt::Vector2 MainUI::BarPosition(const vt::Camera& camera, const vt::Vector3& world, int screenW,
                                int screenH) {
  // The height is fixed at 0.1, so an enemy's own y does not shift its bar.
  const vt::Vector3 screen = camera.WorldToScreenPoint(vt::Vector3(world.x, 0.1f, world.z));
  // Measured from mid-width and from 40% of the height: on a 1000 x 2000 screen, the point (700,
  // 1000) gives (300, 200).
  return {(screen.x - static_cast<float>(screenW) * 0.5f) * 1.5f,
          screen.y - static_cast<float>(screenH) * 0.4f};
}

void MainUI::ShowEnemyBlood() {
  const MainPlay* play = MainPlay::Self();
  if (!play) return;
  const vt::Camera* camera = play->mainScene ? play->mainScene->sceneCamera.get() : nullptr;
  const int screenW = engine().platform().screenWidth();
  const int screenH = engine().platform().screenHeight();

  for (size_t i = 0; i < kSlots; ++i) {
    vt::Node* widget = bloodOBJ[i].get();
    if (!widget) continue;
    const EnemyE* enemy = play->enemyGroup[i].get();
    if (!enemy) {
      widget->SetActive(false);
      continue;
    }
    widget->SetActive(true);

    // Until this flag is set the bar is shown but keeps its old position.
    if (play->oneStartReadyKey && camera) {
      const vt::Vector2 at = BarPosition(*camera, enemy->node().position(), screenW, screenH);
      widget->SetLocalPosition(vt::Vector3(at.x, at.y, 0));
    }

    if (enemy->shellNow > 0) {
      SetShown(shell[i].get(), true);
      if (shell[i])
        shell[i]->value = enemy->shellMax > 0 ? enemy->shellNow / enemy->shellMax : 1.0f;
    } else {
      SetShown(shell[i].get(), false);
    }

    // At zero blood the widget is hidden again, undoing the activation above in the same call.
    if (enemy->bloodNow > 0) {
      if (blood[i])
        blood[i]->value = enemy->bloodMax > 0 ? enemy->bloodNow / enemy->bloodMax : 0.0f;
      if (waitTime[i]) waitTime[i]->text = std::to_string(enemy->waitRoundNow);
    } else {
      widget->SetActive(false);
    }
  }
}

void MainUI::Register(vt::TypeRegistry& registry) {
  registry.Add<MainUI>("MainUI")
      .Field("win_WINOBJ", &MainUI::win_WINOBJ)
      .Field("win_LOSEOBJ", &MainUI::win_LOSEOBJ)
      .Field("win_ENDOBJ", &MainUI::win_ENDOBJ)
      .Field("Coin", &MainUI::Coin)
      .Field("bloodOBJ", &MainUI::bloodOBJ)
      .Field("blood", &MainUI::blood)
      .Field("shell", &MainUI::shell)
      .Field("waitTime", &MainUI::waitTime)
      .Field("levelTxt", &MainUI::levelTxt)
      .Operation("ShowEnemyBlood", &MainUI::ShowEnemyBlood);
}
