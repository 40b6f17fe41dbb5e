/*
 * Prepares a play from the save record and brings it to the first refill of the board. Start
 * settles the chapter and the party and lays the dimmed background; ReadeStart follows 0.1 s later
 * with hero levels, hit points, the colour pool and the hero figures, then schedules CreateTile.
 * UseKey ties the steps together: Start has to settle it before SetTileBase and CreateRen read it.
 * Once turns run, touchOn passes the reopening of the input to MainTouch.
 */
#include "Script/Play/MainPlay.h"

#include <string>

#include "Engine/ClassState.h"
#include "Engine/Engine.h"
#include "Engine/Log.h"
#include "Engine/Material.h"
#include "Engine/MeshRenderer.h"
#include "Engine/Node.h"
#include "Engine/Random.h"
#include "Engine/Resources.h"
#include "Engine/TypeRegistry.h"
#include "Script/Board/MainTile.h"
#include "Script/Board/MainTouch.h"
#include "Script/Combat/EnemyE.h"
#include "Script/Combat/MainEnemy.h"
#include "Script/Data/SystemGameData.h"
#include "Script/Data/SystemSaveMain.h"
#include "Script/Hud/BloodShow.h"
#include "Script/Hud/MainUI.h"
#include "Script/Hud/PicGroup.h"
#include "Script/Stage/MainScene.h"

// The play controller: its opening, the input gate and its registration. The board, the
// heroes, the enemy phase and the effects live in the other MainPlay*.cpp files.

vt::Ref<MainPlay> MainPlay::_Self;

namespace {

// These tints go to the background cells only; tiles change their look through SetLit.
constexpr vt::Color kBoardOpen{1, 1, 1, 1};
constexpr vt::Color kBoardBusy{0.3f, 0.3f, 0.3f, 1};

// Accepts null, because callers pass what a reference yields and the node may be gone. A node
// without a renderer is left as it is.
void SetNodeColour(vt::Node* node, const vt::Color& colour) {
  if (!node) return;
  if (auto* renderer = node->GetComponent<vt::MeshRenderer>())
    renderer->material()->SetColor(colour);
}

}  // namespace

vt::Vector3 MainPlay::origin() const {
  return node().position();
}

// ---- Opening of the play and the input gate ----

void MainPlay::Awake() {
  _Self = this;
  // Set before any tile exists, so the opening fill settles without charging a hero.
  oneStartReadyKey = true;
}

void MainPlay::Start() {
  TileG.clear();
  Kill = 0;

  const auto save = SystemSaveMain::mySave;
  // Without a record both indexes keep the values they already have, and the lookup below uses
  // those.
  if (save) {
    VolumeID = save->goVolume;
    ChapterID = save->goChapter;
  }
  // The result can be null, so it is tested before each use here.
  myChapter = SystemGameData::FindChapter(VolumeID, ChapterID);
  Level = 0;

  if (Story_Key) {
    // The chapter dictates the party. If none was found, UseKey stays as it was and no label is
    // written.
    if (myChapter) {
      UseKey = {myChapter->renUseKey0, myChapter->renUseKey1, myChapter->renUseKey2,
                myChapter->renUseKey3, myChapter->renUseKey4};
    }
    ShowLevelLabel();
  } else if (All_Key) {
    UseKey = {true, true, true, true, true};
  } else {
    RandomRen(3);
  }

  CreateBack();
  Schedule("ReadeStart", 0.1f);
}

void MainPlay::OnDestroy() {}

void MainPlay::ShowLevelLabel() {
  // Called from both Start and ReadeStart, so a HUD that is late for the first call gets its label
  // on the second; the flag keeps the text from being written twice.
  if (levelLabelShown_ || !Story_Key || !myChapter) return;
  // The label reads volume-chapter:name, e.g. "1-3:N"; it waits for the HUD if need be.
  if (!mainUI || !mainUI->levelTxt) return;
  mainUI->levelTxt->text = std::to_string(VolumeID + 1) + "-" + std::to_string(ChapterID + 1) +
                           ":" + myChapter->chapterName;
  levelLabelShown_ = true;
}

void MainPlay::ReadeStart() {
  const auto save = SystemSaveMain::mySave;
  if (save && save->Ren) {
    // Bounded by the five heroes and by the record's own size; a hero the record lacks keeps the
    // base values already set, 1 by default.
    for (size_t i = 0; i < 5 && i < save->Ren->size(); ++i) {
      playerPower_Base[i] = static_cast<float>((*save->Ren)[i].basePower);
      playerSkill_Base[i] = static_cast<float>((*save->Ren)[i].baseSkill);
    }
  }
  SetTileBase();
  // Each play begins with full hit points. Both numbers are set before the display is refreshed on
  // the next line, which would otherwise show the old ones.
  if (save) bloodNow = bloodMax = save->blood;
  if (bloodShow) bloodShow->Blood();
  ShowLevelLabel();
  CreateRen();
  // The board is filled only after the scenery's walk and the waits for stage and enemies: 3 + 1 +
  // 1 = 5 s with the default times.
  Schedule("CreateTile", moveTime + createStageTime + createEnemyTime);
}

// Rebuilds the colour pool from the party. Pool values are hero numbers from 1, while UseKey
// counts from 0. With heroes 1 and 4 the draw side becomes 1, 4, -1; with heroes 1, 2 and 3 it is
// just 1, 2, 3.
void MainPlay::SetTileBase() {
  N_A.clear();
  N_B.clear();
  int party = 0;
  for (int i = 0; i < 5; ++i) {
    if (UseKey[i]) {
      N_A.push_back(i + 1);
      ++party;
    }
  }
  // A party of one or two would leave too few colours, so -1 joins as an extra one that belongs to
  // no hero.
  if (party <= 2) N_A.push_back(-1);
}

// Draws Num different heroes, after clearing the previous party and its pictures. A Num above 5
// simply takes all five, since the loop ends when the list is empty.
void MainPlay::RandomRen(int Num) {
  for (int i = 0; i < 5; ++i) {
    UseKey[i] = false;
    SetRenPic(i, 2);
  }
  std::vector<int> heroes{0, 1, 2, 3, 4};
  for (int n = 0; n < Num && !heroes.empty(); ++n) {
    const int index = engine().random().Range(0, static_cast<int>(heroes.size()));
    UseKey[heroes[index]] = true;
    // Removing the drawn entry prevents duplicates. If the first draw is position 1, hero index 1
    // leaves and 0, 2, 3, 4 remain, so position 1 would next give hero index 2.
    heroes.erase(heroes.begin() + index);
  }
}

void MainPlay::CreateBack() {
  const vt::Vector3 o = origin();
  int c = 0;
  for (int i = 0; i < 5; ++i) {
    for (int j = 0; j < 5; ++j) {
      // Alternating by a running count gives a checkerboard because a row has five cells, an odd
      // number: row 0 starts at count 0 with Back1, row 1 at count 5 with Back2.
      const std::string path = c % 2 == 0 ? "Tile/Back1" : "Tile/Back2";
      const vt::Prefab* prefab = engine().resources().Load(path);
      if (!prefab) {
        engine().log().Warning("背景" + path + "丢失");
        continue;
      }
      // The inner index is the column and the outer one the row; depth 1 puts the cell behind the
      // tiles.
      vt::Node* cell =
          engine().Instantiate(*prefab, o + vt::Vector3(j, i, 1), vt::IdentityRotation(), &node());
      if (!cell) continue;
      BackTileG.push_back(cell);
      ++c;
    }
  }
  // The board starts dimmed. TileG was emptied in Start, so only the background is affected here.
  BackAllSetOnOff(false);
}

void MainPlay::CreateRen() {
  const vt::Vector3 o = origin();
  for (int i = 0; i < 5; ++i) {
    const std::string path = "Tile/Ren" + std::to_string(i);
    const vt::Prefab* prefab = engine().resources().Load(path);
    if (!prefab) {
      engine().log().Warning("背景" + path + "丢失");
      continue;
    }
    // The figures stand in a row above the board, one per column: the top cells end at height 4.5
    // and the figures are centred at 5.3. Depth -1 brings them nearer the viewer than the tiles.
    RenGroup[i] = engine().Instantiate(*prefab, o + vt::Vector3(i, 5.3f, -1),
                                       vt::IdentityRotation(), &node());
  }
  // All five figures are created, but only heroes in the party get the first picture of their
  // group; the checks also skip a figure whose prefab was missing or whose picture list is empty.
  for (int i = 0; i < 5; ++i) {
    vt::Node* figure = RenGroup[i].get();
    if (!UseKey[i] || !figure) continue;
    auto* pics = figure->GetComponent<PicGroup>();
    auto* renderer = figure->GetComponent<vt::MeshRenderer>();
    if (pics && renderer && !pics->Pic.empty()) renderer->material()->SetMainTexture(pics->Pic[0]);
  }
  SetRenPicAll();
}

void MainPlay::BackAllSetOnOff(bool Key) {
  for (const auto& cell : BackTileG) SetNodeColour(cell.get(), Key ? kBoardOpen : kBoardBusy);
  // The tiles light up with the board, so the open board reads at a glance.
  for (const auto& tile : TileG)
    if (tile) tile->SetLit(Key);
}

// The input opens, and the board lights, once the board can take a move.
void MainPlay::touchOn() {
  // The gate is not opened directly: MainTouch decides the moment, so calling this while the board
  // is still moving does not let a move in early.
  if (mainTouch) mainTouch->OpenWhenReady();
}

// ---- Registration ----

void MainPlay::Register(vt::TypeRegistry& registry) {
  // The static reference outlives a single controller, so a class-state reset has to clear it
  // explicitly.
  vt::ClassState::OnReset("MainPlay", [] { MainPlay::_Self = nullptr; });
  // Delayed calls find their target by these operation names. Renaming one means changing the
  // matching strings too, such as "ReadeStart" and "CreateTile" above.
  registry.Add<MainPlay>("MainPlay")
      .Field("Story_Key", &MainPlay::Story_Key)
      .Field("All_Key", &MainPlay::All_Key)
      .Field("UseKey", &MainPlay::UseKey)
      .Field("Level", &MainPlay::Level)
      .Field("Kill", &MainPlay::Kill)
      .Field("oneStartReadyKey", &MainPlay::oneStartReadyKey)
      .Field("playerAttackID", &MainPlay::playerAttackID)
      .Field("playerPower_Base", &MainPlay::playerPower_Base)
      .Field("playerPower", &MainPlay::playerPower)
      .Field("playerSkill_Base", &MainPlay::playerSkill_Base)
      .Field("playerSkill", &MainPlay::playerSkill)
      .Field("RenGroup", &MainPlay::RenGroup)
      .Field("TileDATA", &MainPlay::TileDATA)
      .Field("moveTime", &MainPlay::moveTime)
      .Field("createStageTime", &MainPlay::createStageTime)
      .Field("createEnemyTime", &MainPlay::createEnemyTime)
      .Field("AddScale", &MainPlay::AddScale)
      .Field("DownTime", &MainPlay::DownTime)
      .Field("UpTime", &MainPlay::UpTime)
      .Field("DelTime", &MainPlay::DelTime)
      .Field("mainTouch", &MainPlay::mainTouch)
      .Field("bloodShow", &MainPlay::bloodShow)
      .Field("bloodNow", &MainPlay::bloodNow)
      .Field("bloodMax", &MainPlay::bloodMax)
      .Field("poison", &MainPlay::poison)
      .Field("poisonTime", &MainPlay::poisonTime)
      .Field("mainScene", &MainPlay::mainScene)
      .Field("mainEnemy", &MainPlay::mainEnemy)
      .Field("mainUI", &MainPlay::mainUI)
      .Field("enemyGroup", &MainPlay::enemyGroup)
      .Field("MoveTileG", &MainPlay::MoveTileG)
      .Field("BackTileG", &MainPlay::BackTileG)
      .Field("N_A", &MainPlay::N_A)
      .Field("N_B", &MainPlay::N_B)
      .Field("VolumeID", &MainPlay::VolumeID)
      .Field("ChapterID", &MainPlay::ChapterID)
      .Field("myChapter", &MainPlay::myChapter)
      .Field("N_Key", &MainPlay::N_Key)
      .Field("TileG", &MainPlay::TileG)
      .Operation("ReadeStart", &MainPlay::ReadeStart)
      .Operation("SetTileBase", &MainPlay::SetTileBase)
      .Operation("CreateBack", &MainPlay::CreateBack)
      .Operation("CreateRen", &MainPlay::CreateRen)
      .Operation("touchOn", &MainPlay::touchOn)
      .Operation("CreateTile", &MainPlay::CreateTile)
      .Operation("TileDown", &MainPlay::TileDown)
      .Operation("MoveData", &MainPlay::MoveData)
      .Operation("Retrieval", &MainPlay::Retrieval)
      .Operation("Delete", &MainPlay::Delete)
      .Operation("Attack", &MainPlay::Attack)
      .Operation("ShowPow", &MainPlay::ShowPow)
      .Operation("ShowSkillPow", &MainPlay::ShowSkillPow)
      .Operation("SetRenPicAll", &MainPlay::SetRenPicAll)
      .Operation("SkillClear", &MainPlay::SkillClear)
      .Operation("ID2_AttackAnimShow", &MainPlay::ID2_AttackAnimShow)
      .Operation("ReplaceRen", &MainPlay::ReplaceRen)
      .Operation("PoisonGo", &MainPlay::PoisonGo)
      .Operation("EnemyAttack", &MainPlay::EnemyAttack)
      .Operation("Methysis", &MainPlay::Methysis)
      .Operation("Die", &MainPlay::Die)
      .Operation("EnemyAllDie", &MainPlay::EnemyAllDie)
      .Operation("enemyalldie", &MainPlay::enemyalldie)
      .Operation("EnemyOver", &MainPlay::EnemyOver)
      .Operation("ShowWIN", &MainPlay::ShowWIN)
      .Operation("DieWinShow", &MainPlay::DieWinShow)
      .Operation("DieEndShow", &MainPlay::DieEndShow)
      .Operation("GoMenuAndSave", &MainPlay::GoMenuAndSave)
      .Operation("GoMenu", &MainPlay::GoMenu)
      .Operation("ShowEnemyAllBlood", &MainPlay::ShowEnemyAllBlood)
      .Operation("showenemyallblood", &MainPlay::showenemyallblood);
}
