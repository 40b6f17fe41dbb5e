#include "Script/MainPlay.h"

#include <algorithm>
#include <cmath>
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
#include "Script/EnemyE.h"
#include "Script/FX_KillTxt.h"
#include "Script/MainTile.h"
#include "Script/MainTouch.h"
#include "Script/MainUI.h"
#include "Script/MiniItween.h"
#include "Script/PicGroup.h"
#include "Script/SystemGameData.h"
#include "Script/SystemSaveMain.h"

vt::Ref<MainPlay> MainPlay::_Self;

namespace {

constexpr vt::Color kBoardOpen{1, 1, 1, 1};
constexpr vt::Color kBoardBusy{0.3f, 0.3f, 0.3f, 1};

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
  oneStartReadyKey = true;
}

void MainPlay::Start() {
  TileG.clear();
  Kill = 0;

  const auto save = SystemSaveMain::mySave;
  if (save) {
    VolumeID = save->goVolume;
    ChapterID = save->goChapter;
  }
  myChapter = SystemGameData::FindChapter(VolumeID, ChapterID);
  Level = 0;

  if (Story_Key) {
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
  Invoke("ReadeStart", 0.1f);
}

void MainPlay::OnDestroy() {}

void MainPlay::ShowLevelLabel() {
  if (levelLabelShown_ || !Story_Key || !myChapter) return;
  // Filled by the stage engineer's HUD: the label reads volume-chapter:name, e.g. "1-3:N".
}

void MainPlay::ReadeStart() {
  const auto save = SystemSaveMain::mySave;
  if (save && save->Ren) {
    for (size_t i = 0; i < 5 && i < save->Ren->size(); ++i) {
      playerPower_Base[i] = static_cast<float>((*save->Ren)[i].basePower);
      playerSkill_Base[i] = static_cast<float>((*save->Ren)[i].baseSkill);
    }
  }
  SetTileBase();
  if (save) bloodNow = bloodMax = save->blood;
  ShowLevelLabel();
  CreateRen();
  Invoke("CreateTile", moveTime + createStageTime + createEnemyTime);
}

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
  if (party <= 2) N_A.push_back(-1);
}

void MainPlay::RandomRen(int Num) {
  for (int i = 0; i < 5; ++i) {
    UseKey[i] = false;
    SetRenPic(i, 2);
  }
  std::vector<int> heroes{0, 1, 2, 3, 4};
  for (int n = 0; n < Num && !heroes.empty(); ++n) {
    const int index = engine().random().Range(0, static_cast<int>(heroes.size()));
    UseKey[heroes[index]] = true;
    heroes.erase(heroes.begin() + index);
  }
}

void MainPlay::CreateBack() {
  const vt::Vector3 o = origin();
  int c = 0;
  for (int i = 0; i < 5; ++i) {
    for (int j = 0; j < 5; ++j) {
      const std::string path = c % 2 == 0 ? "Tile/Back1" : "Tile/Back2";
      const vt::Prefab* prefab = engine().resources().Load(path);
      if (!prefab) {
        engine().log().Warning("背景" + path + "丢失");
        continue;
      }
      vt::Node* cell =
          engine().Instantiate(*prefab, o + vt::Vector3(j, i, 1), vt::IdentityRotation(), &node());
      if (!cell) continue;
      BackTileG.push_back(cell);
      ++c;
    }
  }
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
    RenGroup[i] = engine().Instantiate(*prefab, o + vt::Vector3(i, 5.3f, -1),
                                       vt::IdentityRotation(), &node());
  }
  for (int i = 0; i < 5; ++i) {
    vt::Node* figure = RenGroup[i].get();
    if (!UseKey[i] || !figure) continue;
    auto* pics = figure->GetComponent<PicGroup>();
    auto* renderer = figure->GetComponent<vt::MeshRenderer>();
    if (pics && renderer && !pics->Pic.empty()) renderer->material()->SetMainTexture(pics->Pic[0]);
  }
}

void MainPlay::BackAllSetOnOff(bool Key) {
  for (const auto& cell : BackTileG) SetNodeColour(cell.get(), Key ? kBoardOpen : kBoardBusy);
}

void MainPlay::touchOn() {
  if (mainTouch) mainTouch->touch_Key = true;
  BackAllSetOnOff(true);
}

// ---- The board: refill, drop and compaction ----

int32_t MainPlay::DrawColour() {
  if (N_A.empty()) N_Key = true;
  bool fromB = false;
  if (N_B.empty()) {
    N_Key = false;
  } else {
    fromB = N_Key;
  }
  std::vector<int32_t>& from = fromB ? N_B : N_A;
  std::vector<int32_t>& to = fromB ? N_A : N_B;
  if (from.empty()) return 0;  // no pool at all: the cell stays empty
  const int index = engine().random().Range(0, static_cast<int>(from.size()));
  const int32_t v = from[index];
  to.push_back(v);
  from.erase(from.begin() + index);
  return v;
}

void MainPlay::CreateTile() {
  if (TileG.size() < 25) {
    const vt::Vector3 o = origin();
    for (int y = 0; y < 5; ++y) {
      for (int x = 0; x < 5; ++x) {
        if (TileDATA[x][y] != 0) continue;
        const int32_t v = DrawColour();
        if (v == 0) continue;
        TileDATA[x][y] = v;
        const std::string path = "Tile/Tile" + std::to_string(v);
        const vt::Prefab* prefab = engine().resources().Load(path);
        if (!prefab) {
          engine().log().Warning("块Tile" + std::to_string(v) + "丢失");
          continue;
        }
        vt::Node* made = engine().Instantiate(*prefab, o + vt::Vector3(x, 5.3f, 0),
                                              vt::IdentityRotation(), &node());
        if (!made) continue;
        if (auto* tile = made->GetComponent<MainTile>()) {
          tile->TilePos = {x, y};
          tile->TileStart_Key = true;
          tile->Value = v;
        }
      }
    }
    Invoke("TileDown", 0.1f);
  } else if (!oneStartReadyKey) {
    float power = 0;
    for (float p : playerPower) power += p;
    if (power > 0) {
      playerAttackID = 0;
      if (playerSkill[2] > 0) {
        for (int i = 0; i < 5; ++i)
          if (UseKey[i]) playerPower[i] *= 2;
      }
      playerSkill[4] *= playerSkill_Base[4];
      SetRenPicAll();
      ShowPow();
      Invoke("Attack", 0.5f);
    } else {
      PoisonGo();
    }
  }
  ShowSkillPow();
}

void MainPlay::TileDown() {
  const auto tiles = TileG;
  for (const auto& t : tiles)
    if (t) t->Down();
  Invoke("Retrieval", oneStartReadyKey ? 0.1f : DownTime);
}

void MainPlay::MoveData() {
  for (int i = 0; i < 5; ++i) {
    for (int x = 0; x < 5; ++x) {
      for (int k = 0; k < i; ++k) {
        if (TileDATA[x][k] != 0 || TileDATA[x][i] == 0) continue;
        TileDATA[x][k] = TileDATA[x][i];
        TileDATA[x][i] = 0;
        for (const auto& t : TileG)
          if (t && t->TilePos == TileCell{x, i}) t->TilePos = {x, k};
      }
    }
  }
  Invoke("CreateTile", 0.1f);
}

void MainPlay::TileListAdd(MainTile* aEnemy) {
  if (aEnemy) TileG.push_back(aEnemy);
}

void MainPlay::TileListRemove(MainTile* aEnemy) {
  if (!aEnemy) return;
  for (const auto& m : MoveTileG) {
    if (m.get() == aEnemy) {
      movedCellsGone_.push_back(aEnemy->TilePos);
      break;
    }
  }
  std::erase_if(TileG, [aEnemy](const vt::Ref<MainTile>& t) { return !t || t.get() == aEnemy; });
}

void MainPlay::ClearMoveTiles() {
  MoveTileG.clear();
  movedCellsGone_.clear();
}

bool MainPlay::CountsAsMoved(const TileCell& cell) const {
  for (const auto& m : MoveTileG)
    if (m && m->TilePos == cell) return true;
  return std::find(movedCellsGone_.begin(), movedCellsGone_.end(), cell) != movedCellsGone_.end();
}

// ---- Matching and clearing ----

void MainPlay::Retrieval() {
  const auto tiles = TileG;
  for (const auto& t : tiles)
    if (t) t->Retrieval();
  Invoke("Delete", 0.1f);
}

void MainPlay::Delete() {
  const auto tiles = TileG;
  for (const auto& t : tiles)
    if (t) t->Delete();
  Invoke("MoveData", oneStartReadyKey ? 0.1f : DelTime);
}

void MainPlay::DeleteMaxTile(int x, int y, vt::Node* obj, bool fromTap) {
  if (std::any_of(UseKey.begin(), UseKey.end(), [](bool k) { return k; })) {
    int cursor = -1;
    for (int charge = 0; charge < 5; ++charge) {
      for (int step = 0; step < 5; ++step) {
        cursor = (cursor + 1) % 5;
        if (UseKey[cursor]) break;
      }
      playerPower[cursor] += 1;
      playerSkill[cursor] += 1;
    }
  }
  vt::Destroy(obj);
  if (x >= 0 && x < 5 && y >= 0 && y < 5) TileDATA[x][y] = 0;
  if (fromTap) Invoke("MoveData", 0.1f);
  ShowSkillPow();
}

// ---- Heroes and the attack chain ----
// Filled by the combat engineer: until then these do nothing.

void MainPlay::Attack() {}
void MainPlay::ShowPow() {}
void MainPlay::ShowSkillPow() {}
void MainPlay::SetRenPic(int, int) {}
void MainPlay::SetRenPicAll() {}
void MainPlay::SkillClear() {}
EnemyE* MainPlay::EnenyGetAllMax() {
  return nullptr;
}
EnemyE* MainPlay::EnenyGetMinRound() {
  return nullptr;
}
EnemyE* MainPlay::EnenyGetMaxBlood() {
  return nullptr;
}
EnemyE* MainPlay::EnenyGetMinBlood() {
  return nullptr;
}
void MainPlay::ID0_AttackAnimShow(EnemyE*) {}
void MainPlay::ID2_AttackAnimShow() {}
void MainPlay::ID3_AttackAnimShow(EnemyE*) {}
vt::Routine MainPlay::ID4_AttackAnimShow() {
  co_return;
}
void MainPlay::ReplaceRen() {}

// ---- Enemy phase and stage end ----
// Filled by the combat engineer: until then these do nothing.

void MainPlay::PoisonGo() {}
void MainPlay::EnemyAttack() {}
void MainPlay::Methysis() {}
void MainPlay::Injured(float) {}
void MainPlay::Die() {}
void MainPlay::EnemyAllDie() {}
void MainPlay::enemyalldie() {}
void MainPlay::EnemyOver() {}
void MainPlay::ShowWIN() {}
void MainPlay::DieWinShow() {}
void MainPlay::GoMenuAndSave() {}
void MainPlay::GoMenu() {}

// ---- end of combat ----

// ---- Effects and HUD ----

// An effect lives 3 s where it is placed. A missing effect, or an anchor that is not there (a
// stage without its stage piece), places nothing and says nothing: the combat step goes on.
void MainPlay::CrteateFX(vt::Node* OBJ, float Z, const std::string& FXName) {
  if (!OBJ) return;
  const vt::Prefab* fx = engine().resources().Load("FX/" + FXName);
  if (!fx) return;
  vt::Node* made =
      engine().Instantiate(*fx, OBJ->position() + vt::Vector3(0, 0, Z), vt::IdentityRotation());
  vt::Destroy(made, 3);
}

// A floating number: the effect's FX_KillTxt shows the text, drifts and removes it.
void MainPlay::CrteateFXText(vt::Node* OBJ, const vt::Vector3& OffsetPos,
                             const std::string& FXName, const vt::Color& col,
                             const std::string& showTex, const vt::Vector3& moveToPos) {
  if (!OBJ) return;
  const vt::Prefab* fx = engine().resources().Load("FX/" + FXName);
  if (!fx) return;
  vt::Node* made = engine().Instantiate(*fx, OBJ->position() + OffsetPos, vt::IdentityRotation());
  if (!made) return;
  if (auto* text = made->GetComponent<FX_KillTxt>()) {
    text->txt = showTex;
    text->col = col;
    text->ToPos = moveToPos;
  }
}

void MainPlay::ShowEnemyAllBlood() { Invoke("showenemyallblood", 0.1f); }

void MainPlay::showenemyallblood() {
  if (mainUI) mainUI->ShowEnemyBlood();
}

// ---- end of effects ----

// ---- Registration ----

void MainPlay::Register(vt::TypeRegistry& registry) {
  vt::ClassState::OnReset("MainPlay", [] { MainPlay::_Self = nullptr; });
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
      .Field("bloodNow", &MainPlay::bloodNow)
      .Field("bloodMax", &MainPlay::bloodMax)
      .Field("poison", &MainPlay::poison)
      .Field("poisonTime", &MainPlay::poisonTime)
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
      .Operation("GoMenuAndSave", &MainPlay::GoMenuAndSave)
      .Operation("GoMenu", &MainPlay::GoMenu)
      .Operation("ShowEnemyAllBlood", &MainPlay::ShowEnemyAllBlood)
      .Operation("showenemyallblood", &MainPlay::showenemyallblood);
}
