/*
 * Fills the menu from the save and the campaign tables, then moves between its five pages. Start
 * shows the coins and the best endless result, sets the switch faces, builds the campaign list,
 * opens page 0 and shows the hero rows. The five tab handlers all go through SelectPage, which
 * keeps the strip, the tab sizes and the indicator picture in step. Update compares the save's
 * switches with the ones last shown and redraws only on a difference. Other components reach the
 * live menu through Self().
 */
#include "Script/Menu/MainMenu.h"

#include <string>

#include "Engine/ClassState.h"
#include "Engine/Engine.h"
#include "Engine/Image.h"
#include "Engine/Node.h"
#include "Engine/Resources.h"
#include "Engine/Text.h"
#include "Engine/TypeRegistry.h"
#include "Script/Audio/Muisc_Sound.h"
#include "Script/Data/SystemGameData.h"
#include "Script/Data/SystemSaveMain.h"
#include "Script/Hud/PicGroup.h"
#include "Script/Menu/UI_RenUpPower.h"
#include "Script/Menu/UI_Show_Chapter.h"
#include "Script/Menu/UI_Show_Volume.h"
#include "Script/Tween/MiniItween.h"

vt::Ref<MainMenu> MainMenu::_Self;

namespace {

// Where the strip stands to show each page: the pages lie 1080 reference units apart, the
// campaign in the middle, endless mode and settings to its left, upgrades and help to its right.
const vt::Vector3 kPagePositions[5] = {
    {0, 0, 0}, {1080, 0, 0}, {-1080, 0, 0}, {2160, 0, 0}, {-2160, 0, 0}};

// A label that is not linked is skipped, so a scene may leave it out.
void SetText(const SceneLink<vt::Text>& label, std::string text) {
  if (vt::Text* t = label.get()) t->text = std::move(text);
}

void Show(const SceneLink<vt::Node>& node, bool shown) {
  if (vt::Node* n = node.get()) n->SetActive(shown);
}

// Packs the three switches into one number for a cheap comparison: sound and vibration on with
// music off give 1 + 4 = 5. The result stays within 0 to 7, so it never equals the -1 that
// shownSwitches_ starts with.
int SwitchBits(const SaveData& save) {
  return (save.Sound_Key ? 1 : 0) | (save.Music_Key ? 2 : 0) | (save.Vibrate_Key ? 4 : 0);
}

}  // namespace

void MainMenu::Awake() {
  _Self = this;
}

void MainMenu::Start() {
  engine().resources().UnloadUnusedAssets();
  const SaveData* save = SystemSaveMain::mySave.get();
  if (save) {
    SetText(coin, std::to_string(save->coin));
    SetText(MaxLevel, "探索最远距离-" + std::to_string(save->InfiniteMaxLevel));
  }
  ShowSwitches();
  ReadVolumeName();
  // Must come before But_PlayMenu: SelectPage takes the indicator's picture from TileOBJPic and
  // leaves the picture alone while that is empty.
  if (vt::Image* image = TileOBJ.get()) TileOBJPic = image->GetComponent<PicGroup>();
  // Goes through SelectPage like a press on the tab, so opening the menu also plays the paper
  // sound.
  But_PlayMenu();
  SetPower();
}

void MainMenu::Update() {
  const SaveData* save = SystemSaveMain::mySave.get();
  if (save && SwitchBits(*save) != shownSwitches_) ShowSwitches();
}

// Without a save the faces stay as they are and shownSwitches_ is not updated.
void MainMenu::ShowSwitches() {
  const SaveData* save = SystemSaveMain::mySave.get();
  if (!save) return;
  Show(Button_SoundON, save->Sound_Key);
  Show(Button_SoundOFF, !save->Sound_Key);
  Show(Button_MuiscON, save->Music_Key);
  Show(Button_MuiscOFF, !save->Music_Key);
  Show(Button_VibrateON, save->Vibrate_Key);
  Show(Button_VibrateOFF, !save->Vibrate_Key);
  shownSwitches_ = SwitchBits(*save);
}

// Walks volumes and chapters in table order, while n counts chapters across the whole campaign.
// With three chapters per volume and goLevel 4 it makes volume 0 with chapters 0 to 2, then volume
// 1 with chapters 3 and 4, and stops. It adds to the list and clears nothing, so each call builds
// another set of entries.
void MainMenu::ReadVolumeName() {
  const SaveData* save = SystemSaveMain::mySave.get();
  const auto& campaign = SystemGameData::Volume;
  vt::Node* parent = VolumePosOBJ.get();
  if (!save || !campaign || !parent) return;
  vt::Resources& resources = engine().resources();
  int n = 0;
  for (size_t j = 0; j < campaign->size(); ++j) {
    const VolumeData& volume = (*campaign)[j];
    const vt::Prefab* volumeTemplate = resources.Load("UI/Volume");
    if (!volumeTemplate) continue;
    vt::Node* volumeNode = engine().Instantiate(*volumeTemplate, parent);
    auto* entry = volumeNode ? volumeNode->GetComponent<UI_Show_Volume>() : nullptr;
    if (!entry) continue;
    volumeNode->name = "Volume" + std::to_string(j);  // one path per entry, for the automation
    SetText(entry->VolumeName, volume.volumeName);
    volumes.emplace_back(entry);
    if (!volume.chapter) continue;
    for (size_t k = 0; k < volume.chapter->size(); ++k) {
      const ChapterData& chapter = (*volume.chapter)[k];
      const vt::Prefab* chapterTemplate = resources.Load("UI/Chapter");
      if (!chapterTemplate) continue;
      vt::Node* chapterNode = engine().Instantiate(*chapterTemplate, parent);
      auto* item = chapterNode ? chapterNode->GetComponent<UI_Show_Chapter>() : nullptr;
      if (!item) continue;
      chapterNode->name = "Chapter" + std::to_string(n);
      SetText(item->ChapterName, chapter.chapterName);
      SetText(item->ChapterCoin, std::to_string(chapter.coin));
      // Only the furthest open chapter keeps its reward visible; for the others the label's parent
      // is hidden, which takes everything under that parent with it.
      if (n != save->goLevel) {
        vt::Text* label = item->ChapterCoin.get();
        if (label && label->node().parent()) label->node().parent()->SetActive(false);
      }
      // goVolume and goChapter are positions in the tables, goChapter starting again at 0 in each
      // volume; nowLevel is the campaign-wide number that is compared with goLevel.
      item->goVolume = static_cast<int32_t>(j);
      item->goChapter = static_cast<int32_t>(k);
      item->nowLevel = n;
      entry->chapter.emplace_back(item);
      // Chapter entries start hidden, and their volume's entry holds them in its chapter list.
      chapterNode->SetActive(false);
      // Leaves both loops at once, so later volumes get no entry. If goLevel lies past the last
      // chapter, the loops simply run out.
      if (n == save->goLevel) return;
      ++n;
    }
  }
}

// Rows and heroes are matched by position, up to the shorter of the two lists. With five of each
// and three heroes unlocked, three rows show and so does the hint; the hint goes once every hero
// compared is unlocked.
void MainMenu::SetPower() {
  const SaveData* save = SystemSaveMain::mySave.get();
  if (!save || !save->Ren) return;
  bool everyone = true;
  for (size_t k = 0; k < UpPower.size() && k < save->Ren->size(); ++k) {
    Show(UpPower[k], (*save->Ren)[k].useKey);
    everyone = everyone && (*save->Ren)[k].useKey;
  }
  Show(UpPowerHint, !everyone);
}

void MainMenu::SelectPage(int page) {
  // A page out of range is refused before anything changes, so page_ stays within 0 to 4.
  if (page < 0 || page > 4) return;
  page_ = page;
  if (Muisc_Sound* sound = Muisc_Sound::Self()) sound->Play(SoundType::CLICK_Paper, 0);
  if (vt::Node* strip = BackImgOBJ.get())
    MiniItween::MoveTo(strip, kPagePositions[page], 0.5f, MiniItween::EasingType::EaseOutQuad,
                       false);
  // Every tab goes back to normal size first, so just one ends up enlarged and the previous page
  // need not be known.
  for (const auto& button : ButtonOBJ)
    if (vt::Node* b = button.get()) b->SetLocalScale(vt::Vector3(1, 1, 1));
  if (static_cast<size_t>(page) < ButtonOBJ.size())
    if (vt::Node* b = ButtonOBJ[static_cast<size_t>(page)].get())
      b->SetLocalScale(vt::Vector3(ButtonScale, ButtonScale, ButtonScale));
  vt::Image* image = TileOBJ.get();
  PicGroup* pictures = TileOBJPic.get();
  if (image && pictures && static_cast<size_t>(page) < pictures->Pic.size())
    image->sprite = pictures->Pic[static_cast<size_t>(page)];
}

void MainMenu::But_PlayMenu() {
  SelectPage(0);
}
void MainMenu::But_InfiniteMenu() {
  SelectPage(1);
}
void MainMenu::But_UpLevel() {
  SelectPage(2);
}
void MainMenu::But_Setting() {
  SelectPage(3);
}
void MainMenu::But_Help() {
  SelectPage(4);
}

void MainMenu::Register(vt::TypeRegistry& registry) {
  // volumes and TileOBJPic are filled at run time: the registry can read them as names, while
  // their setters hand incoming data to RefuseData.
  registry.Add<MainMenu>("MainMenu")
      .Field("coin", &MainMenu::coin)
      .Field("VolumePosOBJ", &MainMenu::VolumePosOBJ)
      .Property(
          "volumes", [](const MainMenu& m) { return RefNames(m.volumes); },
          [](MainMenu&, const vt::Json& j) { RefuseData(j); })
      .Field("BackImgOBJ", &MainMenu::BackImgOBJ)
      .Field("TileOBJ", &MainMenu::TileOBJ)
      .Property(
          "TileOBJPic", [](const MainMenu& m) { return RefName(m.TileOBJPic); },
          [](MainMenu&, const vt::Json& j) { RefuseData(j); })
      .Field("ButtonOBJ", &MainMenu::ButtonOBJ)
      .Field("ButtonScale", &MainMenu::ButtonScale)
      .Field("UpPower", &MainMenu::UpPower)
      .Field("Button_SoundON", &MainMenu::Button_SoundON)
      .Field("Button_SoundOFF", &MainMenu::Button_SoundOFF)
      .Field("Button_MuiscON", &MainMenu::Button_MuiscON)
      .Field("Button_MuiscOFF", &MainMenu::Button_MuiscOFF)
      .Field("Button_VibrateON", &MainMenu::Button_VibrateON)
      .Field("Button_VibrateOFF", &MainMenu::Button_VibrateOFF)
      .Field("MaxLevel", &MainMenu::MaxLevel)
      .Field("uiRenUp", &MainMenu::uiRenUp)
      .Field("UpPowerHint", &MainMenu::UpPowerHint)
      .Operation("But_PlayMenu", &MainMenu::But_PlayMenu)
      .Operation("But_InfiniteMenu", &MainMenu::But_InfiniteMenu)
      .Operation("But_UpLevel", &MainMenu::But_UpLevel)
      .Operation("But_Setting", &MainMenu::But_Setting)
      .Operation("But_Help", &MainMenu::But_Help)
      .Operation("ReadVolumeName", &MainMenu::ReadVolumeName)
      .Operation("SetPower", &MainMenu::SetPower);
  // Clears the static reference on a reset, so Self() gives nullptr until another menu awakes.
  vt::ClassState::OnReset("MainMenu", [] { _Self = nullptr; });
}
