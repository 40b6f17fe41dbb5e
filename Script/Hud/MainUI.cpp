/*
 * Keeps the play scene's HUD in step with MainPlay and runs the result and quit panels. Start
 * announces this HUD to the controller, copies the first badge into the other slots and caches
 * their parts; ShowEnemyBlood then writes enemy state into them and, with the camera at rest, has
 * PlaceBadges lay them out. placedFor_ remembers which enemy a slot was placed for, and Update
 * clears it when the screen size changes. The button handlers share heldButtons_, the buttons
 * switched off behind the quit question, and sceneToLoad_, which blocks a second choice once a
 * scene is on its way.
 */
#include "Script/Hud/MainUI.h"

#include <cctype>
#include <functional>
#include <string>

#include "Engine/Button.h"
#include "Engine/Camera.h"
#include "Engine/Engine.h"
#include "Engine/RectTransform.h"
#include "Engine/Resources.h"
#include "Engine/TypeRegistry.h"
#include "Script/Audio/Muisc_Sound.h"
#include "Script/Combat/EnemyE.h"
#include "Script/Data/SystemGameData.h"
#include "Script/Data/SystemSaveMain.h"
#include "Script/Hud/BadgeLayout.h"
#include "Script/Hud/EnemyUIBlood.h"
#include "Script/Play/BattleSpeed.h"
#include "Script/Play/MainPlay.h"
#include "Script/Stage/CameraFovAnim.h"
#include "Script/Stage/MainScene.h"

namespace {

// Writes a live node and its subtree as prefab data, calling itself for the children. The values
// are those of this moment, not the authored ones, so a copy takes over any change made so far.
// Components without a registered type, and parts already due for destruction, are left out.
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
  // Only digits at the end go, so a name without any comes back unchanged.
  return name;
}

void SetShown(vt::Component* c, bool shown) {
  if (c) c->node().SetActive(shown);
}

}  // namespace

// Goes through a prefab made on the spot, so the copy is built by the same Instantiate as any
// other prefab. The root's name is replaced before that; the children keep theirs.
vt::Node* MainUI::Copy(const vt::Node& original, vt::Node* parent, const std::string& name) {
  vt::Prefab copy{"", TemplateOf(original)};
  copy.data["name"] = name;
  return engine().Instantiate(copy, parent);
}

void MainUI::Start() {
  if (MainPlay* play = MainPlay::Self()) play->mainUI = this;

  // Without a first badge nothing is copied, and the other slots keep the links they had.
  if (vt::Node* first = bloodOBJ[0].get()) {
    const std::string base = BaseName(first->name);
    for (size_t i = 1; i < kSlots; ++i) {
      vt::Node* made = Copy(*first, first->parent(), base + std::to_string(i));
      bloodOBJ[i].Set(made);
      // Read back under the copy's own name, beside the first bar.
      if (made && bloodOBJ[i].path.empty()) bloodOBJ[i].path = bloodOBJ[0].path.Sibling(made->name);
    }
  }
  // This has to follow the copying, since it resolves the links inside the new badges. A slot
  // without a widget gets null parts, which the drawing code skips.
  for (size_t i = 0; i < kSlots; ++i) {
    vt::Node* widget = bloodOBJ[i].get();
    EnemyUIBlood* bar = widget ? widget->GetComponent<EnemyUIBlood>() : nullptr;
    badge_[i] = bar;
    blood[i] = bar ? bar->blood.get() : nullptr;
    shell[i] = bar ? bar->shell.get() : nullptr;
    waitTime[i] = bar ? bar->txt.get() : nullptr;
  }
}

vt::Vector2 MainUI::ScreenPoint(const vt::Camera& camera, const EnemyE& enemy) {
  const vt::Vector3 at = enemy.node().position();
  // The height is fixed at 0.1 whatever the enemy's own height is, so a badge is placed by the
  // spot on the floor, even for an enemy in the air.
  const vt::Vector3 screen = camera.WorldToScreenPoint(vt::Vector3(at.x, 0.1f, at.z));
  return {screen.x, screen.y};
}

bool MainUI::BadgeRect(size_t slot, vt::Rect& rect) const {
  // The slot is checked before the array is touched. On false, `rect` keeps what the caller had in
  // it.
  const vt::Node* widget = slot < kSlots ? bloodOBJ[slot].get() : nullptr;
  if (!widget || !widget->activeInHierarchy()) return false;
  rect = badge_layout::ScreenRectOf(*widget);
  return true;
}

void MainUI::Update() {
  const int w = engine().platform().screenWidth(), h = engine().platform().screenHeight();
  // A recorded width of 0 means nothing has been placed yet, and the first placement is left to
  // ShowEnemyBlood. The size is recorded only in PlaceBadges, so after a resize this repeats each
  // frame until a placement really happens.
  if (placedW_ == 0 || (w == placedW_ && h == placedH_)) return;
  placedFor_.fill(nullptr);  // every badge is placed again for the new screen
  ShowEnemyBlood();
}

// Expects a live controller, which ShowEnemyBlood has checked, and the widgets already switched on
// or off for their enemies.
void MainUI::PlaceBadges(const vt::Camera& camera) {
  const MainPlay* play = MainPlay::Self();
  placedW_ = engine().platform().screenWidth();
  placedH_ = engine().platform().screenHeight();
  std::vector<size_t> slots;
  std::vector<vt::Vector2> points;
  vt::Vector2 size{0, 0};
  for (size_t i = 0; i < kSlots; ++i) {
    const EnemyE* enemy = play->enemyGroup[i].get();
    vt::Node* widget = bloodOBJ[i].get();
    // Cleared first, so a slot passed over below counts as not placed, and an enemy still in it
    // counts as arrived at the next refresh.
    placedFor_[i] = nullptr;
    if (!enemy || !widget || enemy->bloodNow <= 0) continue;
    slots.push_back(i);
    points.push_back(ScreenPoint(camera, *enemy));
    const vt::Rect r = badge_layout::ScreenRectOf(*widget);
    // LayOut takes one size for all badges, so the largest width and height are used.
    size = {std::max(size.x, r.width), std::max(size.y, r.height)};
  }
  const std::vector<vt::Rect> places = badge_layout::LayOut(points, size, camera.pixelRect());
  for (size_t k = 0; k < slots.size(); ++k) {
    const size_t i = slots[k];
    vt::Node* widget = bloodOBJ[i].get();
    placedFor_[i] = play->enemyGroup[i].get();
    // Move the widget by what its drawn rectangle is off from its place, in its canvas's units
    // (the node's own position places it, as for any UI node).
    const vt::Rect now = badge_layout::ScreenRectOf(*widget);
    // The offset is in screen pixels and the node moves in canvas units: 30 pixels at a scale of
    // 1.5 are 20 units. The lower bound keeps a scale of 0 from dividing by zero.
    const vt::Vector2 by = (vt::Vector2(places[k].x, places[k].y) - vt::Vector2(now.x, now.y)) /
                           std::max(vt::UIScaleOf(*widget), 1e-6f);
    widget->SetLocalPosition(widget->localPosition() + vt::Vector3(by.x, by.y, 0));
  }
}

void MainUI::ShowEnemyBlood() {
  const MainPlay* play = MainPlay::Self();
  if (!play) return;
  const vt::Camera* camera = play->mainScene ? play->mainScene->sceneCamera.get() : nullptr;
  // The view is still changing while a field-of-view change runs on the scenery.
  bool cameraAtRest = camera != nullptr;
  // Places measured during the change would be wrong once it ends. Until then the newcomers stay
  // unmarked in placedFor_, so a later refresh still finds them and places them.
  if (cameraAtRest)
    for (const auto& c : play->mainScene->node().components())
      if (dynamic_cast<const CameraFovAnim*>(c.get()) && !c->IsDestroyRequested())
        cameraAtRest = false;
  bool arrived = false;
  for (size_t i = 0; i < kSlots; ++i)
    if (const EnemyE* enemy = play->enemyGroup[i].get(); enemy && placedFor_[i].get() != enemy)
      arrived = true;

  for (size_t i = 0; i < kSlots; ++i) {
    vt::Node* widget = bloodOBJ[i].get();
    if (!widget) continue;
    const EnemyE* enemy = play->enemyGroup[i].get();
    // This comes before any placement, because an enemy without hit points has its badge hidden
    // and is left out of the row.
    widget->SetActive(enemy && enemy->bloodNow > 0);
    if (!enemy) continue;

    if (enemy->shellNow > 0) {
      SetShown(shell[i].get(), true);
      // Armour with no maximum counts as full; otherwise 3 of 6 gives 0.5.
      if (shell[i])
        shell[i]->value = enemy->shellMax > 0 ? enemy->shellNow / enemy->shellMax : 1.0f;
    } else {
      SetShown(shell[i].get(), false);
    }

    if (enemy->bloodNow > 0) {
      if (blood[i])
        blood[i]->value = enemy->bloodMax > 0 ? enemy->bloodNow / enemy->bloodMax : 0.0f;
      if (waitTime[i]) waitTime[i]->text = std::to_string(enemy->waitRoundNow);
      if (EnemyUIBlood* b = badge_[i].get()) {
        // Poison counts only while PoisonTime is running, so a strength left over from before does
        // not turn the bar green.
        b->ShowHitPoints(enemy->bloodNow, enemy->PoisonTime > 0 ? enemy->Poison : 0);
        // The countdown falls by one each enemy phase and the blow comes when it passes below 0.
        b->ShowCountdown(enemy->waitRoundNow, enemy->waitRoundNow <= 0);
      }
    }
  }
  // Outside the controller's ready step only a newcomer causes a new layout, so the other badges
  // do not slide about just because one enemy falls.
  if (cameraAtRest && (play->oneStartReadyKey || arrived)) PlaceBadges(*camera);
}

bool MainUI::OnPanel(const vt::Node& node) const {
  // The walk starts at the node itself, so a panel counts as being on itself. A panel that is not
  // linked is null and matches nothing.
  for (const vt::Node* n = &node; n; n = n->parent())
    if (n == win_WINOBJ.get() || n == win_LOSEOBJ.get() || n == win_ENDOBJ.get() ||
        n == win_QUITOBJ.get())
      return true;
  return false;
}

namespace {

BattleSpeed* SpeedOf(const MainPlay* play) {
  return play ? play->node().GetComponent<BattleSpeed>() : nullptr;
}

void Click() {
  if (Muisc_Sound* sound = Muisc_Sound::Self()) sound->Play(SoundType::CLICK, 0);
}

void SetText(const SceneLink<vt::Text>& label, const std::string& text) {
  if (vt::Text* t = label.get()) t->text = text;
}

}  // namespace

// Gives the chapter's number counted through all volumes from 0, or -1 when no story chapter is
// being played or the position is not in the data. With volumes of 5 and 4 chapters, volume 1,
// chapter 2 is 5 + 2 = 7. A volume without a chapter list adds 0.
int32_t MainUI::PlayedChapter() const {
  const MainPlay* play = MainPlay::Self();
  if (!play || !play->Story_Key) return -1;
  int32_t global = 0;
  if (!SystemGameData::Volume) return -1;
  const std::vector<VolumeData>& volumes = *SystemGameData::Volume;
  for (size_t v = 0; v < volumes.size(); ++v) {
    const auto& chapters = volumes[v].chapter;
    const int32_t count = chapters ? static_cast<int32_t>(chapters->size()) : 0;
    if (static_cast<int32_t>(v) == play->VolumeID)
      return play->ChapterID >= 0 && play->ChapterID < count ? global + play->ChapterID : -1;
    global += count;
  }
  return -1;
}

// Turns the next global number back into volume and chapter. With volumes of 5 and 4 chapters,
// after number 4 comes 5, which is volume 1, chapter 0. The outputs count only when the answer is
// true: `global` may be written before a refusal.
bool MainUI::NextChapter(int32_t& volume, int32_t& chapter, int32_t& global) const {
  const int32_t played = PlayedChapter();
  const auto& save = SystemSaveMain::mySave;
  if (played < 0 || !save) return false;
  global = played + 1;
  // A chapter past the last one, or beyond the progress in goLevel, is not offered.
  if (global >= SystemGameData::ChapterCount() || global > save->goLevel) return false;
  if (!SystemGameData::Volume) return false;
  const std::vector<VolumeData>& volumes = *SystemGameData::Volume;
  int32_t first = 0;
  for (size_t v = 0; v < volumes.size(); ++v) {
    const auto& chapters = volumes[v].chapter;
    const int32_t count = chapters ? static_cast<int32_t>(chapters->size()) : 0;
    if (global < first + count) {
      volume = static_cast<int32_t>(v);
      chapter = global - first;
      return true;
    }
    first += count;
  }
  return false;
}

void MainUI::ShowVictory(const std::string& reward) {
  for (const SceneLink<vt::Text>& label : Coin)
    if (label) label->text = reward;
  int32_t volume = 0, chapter = 0, global = 0;
  // goLevel is read at this moment, so a win that opens a chapter must be recorded there before
  // this call, or the button stays hidden.
  const bool next = NextChapter(volume, chapter, global);
  if (vt::Node* button = nextChapter.get()) button->SetActive(next);
  // Alone, the menu's button stands in the middle.
  if (vt::Node* back = winBack.get())
    if (auto* rect = back->GetComponent<vt::RectTransform>())
      if (!next) rect->anchoredPosition.x = 0;
}

void MainUI::ShowEndCounts(int32_t level, int32_t kills, uint64_t coins, bool newRecord) {
  SetText(endLevel, std::to_string(level));
  SetText(endKill, std::to_string(kills));
  SetText(endCoin, std::string("+") + std::to_string(coins));
  const auto& save = SystemSaveMain::mySave;
  // For a new record the stored number is not printed; without a save record the best level reads
  // 0.
  SetText(endRecord,
          newRecord ? "新纪录！" : "最远记录 " + std::to_string(save ? save->InfiniteMaxLevel : 0));
  if (vt::Text* t = endRecord.get())
    t->color = newRecord ? vt::Color{1, 0.86f, 0.35f, 1} : vt::Color{0.75f, 0.8f, 0.95f, 1};
}

// Switches off the buttons behind the quit question, or gives them back. Only buttons that were on
// are remembered, so one that was off for another reason stays off on release, and holding twice
// adds nothing to the list.
void MainUI::HoldButtons(bool hold) {
  if (!hold) {
    // A button may have been destroyed while held, so each reference is tested first.
    for (const vt::Ref<vt::Button>& b : heldButtons_)
      if (b) b->interactable = true;
    heldButtons_.clear();
    return;
  }
  std::function<void(vt::Node&)> walk = [&](vt::Node& n) {
    // Panels are skipped with all their children, which leaves the quit panel's own buttons
    // working.
    if (OnPanel(n)) return;
    for (vt::Button* b : n.GetComponents<vt::Button>())
      if (b->interactable) {
        b->interactable = false;
        heldButtons_.emplace_back(b);
      }
    for (const auto& child : n.children()) walk(*child);
  };
  walk(node());
}

// The panel's own active flag is the only record of the question being open.
bool MainUI::Asking() const {
  const vt::Node* panel = win_QUITOBJ.get();
  return panel && panel->activeSelf();
}

void MainUI::But_Quit() {
  MainPlay* play = MainPlay::Self();
  // Refused while the question is open, once a result panel is up, or when the play is over, so
  // the clock is not paused over an ending.
  if (Asking() || PanelShown() || (play && play->playOver())) return;
  Click();
  vt::Node* panel = win_QUITOBJ.get();
  if (!panel) {  // no panel to ask with: leave as the exit always did
    if (play) play->GoMenuAndSave();
    return;
  }
  if (play) {
    // One coin per kill, so the same number stands twice in the text; a negative count shows as 0.
    const std::string kills = std::to_string(std::max(play->Kill, 0));
    SetText(quitTxt, "击杀 " + kills + " 只，带走 " + kills + " 金币");
  }
  HoldButtons(true);
  panel->SetActive(true);
  if (BattleSpeed* speed = SpeedOf(play)) speed->SetPaused(true);
}

void MainUI::But_QuitContinue() {
  // The test also guarantees that the panel exists, so it is used below without another check.
  if (!Asking()) return;
  Click();
  win_QUITOBJ->SetActive(false);
  HoldButtons(false);
  if (BattleSpeed* speed = SpeedOf(MainPlay::Self())) speed->SetPaused(false);
}

// Unlike continuing, this leaves the panel open and the held buttons off while the controller
// saves and goes to the menu.
void MainUI::But_QuitLeave() {
  if (!Asking()) return;
  Click();
  MainPlay* play = MainPlay::Self();
  // The clock runs again, so that the way back to the menu is not paused too.
  if (BattleSpeed* speed = SpeedOf(play)) speed->SetPaused(false);
  // Nothing else takes a press on the way out.
  for (const vt::Ref<vt::Button>& b : heldButtons_)
    if (b) b->interactable = false;
  // There is no OnPanel test in this walk, because the panel's own buttons are the ones to switch
  // off.
  std::function<void(vt::Node&)> walk = [&](vt::Node& n) {
    for (vt::Button* b : n.GetComponents<vt::Button>()) b->interactable = false;
    for (const auto& child : n.children()) walk(*child);
  };
  if (vt::Node* panel = win_QUITOBJ.get()) walk(*panel);
  if (play) play->GoMenuAndSave();
}

void MainUI::GoScene() {
  if (!sceneToLoad_.empty()) engine().scenes().LoadScene(sceneToLoad_);
}

// The stored name is also the sign that a choice has been made: while it is not empty, the
// next-chapter and retry handlers refuse. Invoke finds GoScene by its registered name, so the two
// must stay the same.
void MainUI::LoadSceneSoon(const char* scene) {
  sceneToLoad_ = scene;
  Invoke("GoScene", 0.5f);
}

void MainUI::But_NextChapter() {
  int32_t volume = 0, chapter = 0, global = 0;
  // The chapter is worked out again at the press instead of being kept from ShowVictory. Success
  // also means the save record exists, so it is used below without a test.
  if (!sceneToLoad_.empty() || !NextChapter(volume, chapter, global)) return;
  Click();
  const auto& save = SystemSaveMain::mySave;
  save->goVolume = volume;
  save->goChapter = chapter;
  save->nowLevel = global;
  SystemSaveMain::TrySave();  // the next scene reads the record from the file
  LoadSceneSoon("Play");
}

void MainUI::But_Retry() {
  // Outside story play there is no chapter number and the press does nothing. The chapter chosen
  // in the save record is left as it is.
  if (!sceneToLoad_.empty() || PlayedChapter() < 0) return;
  Click();
  LoadSceneSoon("Play");
}

// Works like HoldButtons but remembers nothing, so the buttons it switches off are not given back
// by a later release.
void MainUI::EndPlay() {
  std::function<void(vt::Node&)> walk = [&](vt::Node& n) {
    if (OnPanel(n)) return;
    for (vt::Button* b : n.GetComponents<vt::Button>()) b->interactable = false;
    for (const auto& child : n.children()) walk(*child);
  };
  walk(node());
}

void MainUI::ShowPanel(vt::Node* panel) {
  // The play's buttons go off even when the panel is missing.
  EndPlay();
  if (panel) panel->SetActive(true);
}

bool MainUI::PanelShown() const {
  // The quit panel is not among these; Asking answers for that one.
  for (const vt::Node* panel : {win_WINOBJ.get(), win_LOSEOBJ.get(), win_ENDOBJ.get()})
    if (panel && panel->activeSelf()) return true;
  return false;
}

// Delayed calls and scene data use these names as text, so renaming a method here also means
// changing its users, such as the "GoScene" in LoadSceneSoon.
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
      .Field("win_QUITOBJ", &MainUI::win_QUITOBJ)
      .Field("quitTxt", &MainUI::quitTxt)
      .Field("nextChapter", &MainUI::nextChapter)
      .Field("winBack", &MainUI::winBack)
      .Field("endLevel", &MainUI::endLevel)
      .Field("endKill", &MainUI::endKill)
      .Field("endCoin", &MainUI::endCoin)
      .Field("endRecord", &MainUI::endRecord)
      .Operation("ShowEnemyBlood", &MainUI::ShowEnemyBlood)
      .Operation("But_Quit", &MainUI::But_Quit)
      .Operation("But_QuitContinue", &MainUI::But_QuitContinue)
      .Operation("But_QuitLeave", &MainUI::But_QuitLeave)
      .Operation("But_NextChapter", &MainUI::But_NextChapter)
      .Operation("But_Retry", &MainUI::But_Retry)
      .Operation("GoScene", &MainUI::GoScene)
      .Operation("EndPlay", &MainUI::EndPlay);
}
