/*
 * Runs a play as a chain of timed steps. The board cycle CreateTile, TileDown, Retrieval, Delete,
 * MoveData repeats until a pass finds 25 tiles; then the charged heroes strike in turn through
 * Attack, PoisonGo ticks the poisons, EnemyAttack lets the enemies strike and touchOn opens the
 * board. The steps share TileDATA (values by cell), TileG (the live tiles), playerPower and
 * playerSkill (the charges) and enemyGroup. While oneStartReadyKey is set no stage is being
 * fought, and a full board starts no attack. EnemyOver closes a stage and goes on to the next, or
 * wins the chapter.
 */
#include "Script/MainPlay.h"

#include <algorithm>
#include <cmath>
#include <map>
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
#include "Script/BloodShow.h"
#include "Script/CombatRules.h"
#include "Script/EnemyE.h"
#include "Script/FX_KillTxt.h"
#include "Script/MainEnemy.h"
#include "Script/MainScene.h"
#include "Script/MainTile.h"
#include "Script/MainTouch.h"
#include "Script/MainUI.h"
#include "Script/MiniItween.h"
#include "Script/PicGroup.h"
#include "Script/RenPowText.h"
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

// Cell (x, y) of the board lies at this point plus (x, y), one unit per cell with row 0 at the
// bottom.
vt::Vector3 MainPlay::origin() const {
  return node().position();
}

// ---- Opening of the play and the input gate ----

void MainPlay::Awake() {
  _Self = this;
  // Starts as "no stage running": the first fill of the board uses the short delays and cannot set
  // off an attack.
  oneStartReadyKey = true;
}

// Picks the party by mode: a story chapter names its heroes, All_Key takes all five, and otherwise
// three are drawn at random. Without a save the volume and chapter keep the values they had. The
// save's hero numbers are read later, in ReadeStart.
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
  Schedule("ReadeStart", 0.1f);
}

void MainPlay::OnDestroy() {}

// Called from both Start and ReadeStart, since the HUD may not be linked at the first call;
// levelLabelShown_ makes the later call do nothing once the text is written.
void MainPlay::ShowLevelLabel() {
  if (levelLabelShown_ || !Story_Key || !myChapter) return;
  // The label reads volume-chapter:name, e.g. "1-3:N"; it waits for the HUD if need be.
  if (!mainUI || !mainUI->levelTxt) return;
  mainUI->levelTxt->text = std::to_string(VolumeID + 1) + "-" + std::to_string(ChapterID + 1) +
                           ":" + myChapter->chapterName;
  levelLabelShown_ = true;
}

// Second half of the opening. The colour pools must be set before CreateTile runs, because
// DrawColour draws from them, and the base numbers before any counter or strike multiplies by
// them. Without a save, bases and blood stay as they are.
void MainPlay::ReadeStart() {
  Landed("ReadeStart");
  const auto save = SystemSaveMain::mySave;
  if (save && save->Ren) {
    for (size_t i = 0; i < 5 && i < save->Ren->size(); ++i) {
      playerPower_Base[i] = static_cast<float>((*save->Ren)[i].basePower);
      playerSkill_Base[i] = static_cast<float>((*save->Ren)[i].baseSkill);
    }
  }
  SetTileBase();
  if (save) bloodNow = bloodMax = save->blood;
  if (bloodShow) bloodShow->Blood();
  ShowLevelLabel();
  CreateRen();
  Schedule("CreateTile", moveTime + createStageTime + createEnemyTime);
}

// Starts the colour bag anew with one entry per party hero, hero i giving colour i + 1. A party of
// two or fewer adds the blank -1: heroes 1 and 4 give {1, 4, -1}, so about one new tile in three
// is blank. N_Key needs no reset, as DrawColour clears it when N_B is empty.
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

// Draws without repeats: a chosen hero leaves the list, so Num picks give Num different heroes, or
// all five if Num is larger. Figures that already stand go to picture 2 until SetRenPicAll is
// called for the new party.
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
      // Rows have five cells, an odd number, so alternating along the running count also
      // alternates between rows: cell (0, 0) has count 0 and cell (0, 1) has count 5, which gives
      // the other piece.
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

// All five figures are built, 5.3 up and so above the top row at 4, whether or not they play.
// Those in the party get picture 0 here; the others keep what their prefab shows.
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

// Tints the backing cells only, not the tiles; the dark tint marks a board that is not open for a
// move.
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

// Both the refill and the end of the board cycle. With tiles missing it fills each empty cell and
// starts another round, as the new tiles may match in turn. A full board means that the move has
// settled, and the turn passes to the heroes, or straight to PoisonGo when nothing was charged.
void MainPlay::CreateTile() {
  Landed("CreateTile");
  if (TileG.size() < 25) {
    const vt::Vector3 o = origin();
    for (int y = 0; y < 5; ++y) {
      for (int x = 0; x < 5; ++x) {
        // TileDATA decides where a tile is made, so gaps anywhere are filled, not just those at
        // the top of a column.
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
        // Every new tile starts above the board at height 5.3, in its own column; TilePos names
        // the cell it belongs to.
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
    Schedule("TileDown", 0.1f);
  } else if (!oneStartReadyKey) {
    float power = 0;
    for (float p : playerPower) power += p;
    if (power > 0) {
      playerAttackID = 0;
      // Hero 3's skill doubles the power of the whole party before the first strike, so the later
      // formulas start from the doubled number: a charge of 4 enters Attack as 8.
      if (playerSkill[2] > 0) {
        for (int i = 0; i < 5; ++i)
          if (UseKey[i]) playerPower[i] *= 2;
      }
      // Turns hero 5's skill count into a number of extra volleys, which Attack then counts down.
      // It happens once per turn, here, because Attack comes back to hero 5 several times.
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
  Landed("TileDown");
  // A copy is walked so that a call which adds or removes tiles cannot upset the loop; a tile gone
  // meanwhile reads as null.
  const auto tiles = TileG;
  for (const auto& t : tiles)
    if (t) t->Down();
  Schedule("Retrieval", oneStartReadyKey ? 0.1f : DownTime);
}

// Closes the gaps in each column by moving values down, and the tiles' TilePos with them. Rows are
// taken from the bottom up, so the rows below are packed already. From the bottom, 0 3 0 5 0
// becomes 3 0 0 5 0 and then 3 5 0 0 0. Only the data changes here; TileDown handles the tiles
// afterwards.
void MainPlay::MoveData() {
  Landed("MoveData");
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
  Schedule("CreateTile", 0.1f);
}

void MainPlay::TileListAdd(MainTile* aEnemy) {
  if (aEnemy) TileG.push_back(aEnemy);
}

// Must run while the tile is still alive, since its cell is read here. A tile of the current move
// leaves its cell in movedCellsGone_, so that CountsAsMoved still answers for it. Dead references
// are swept out as well: they would count towards the 25 that CreateTile looks for.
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

// True for a cell where a moved tile stands now, or stood when it was removed. ClearMoveTiles
// empties both lists together, so cells of an earlier move do not linger.
bool MainPlay::CountsAsMoved(const TileCell& cell) const {
  for (const auto& m : MoveTileG)
    if (m && m->TilePos == cell) return true;
  return std::find(movedCellsGone_.begin(), movedCellsGone_.end(), cell) != movedCellsGone_.end();
}

// Invoke with a count, so that boardBusy knows a step is on its way. Each operation started
// through here has to call Landed with the same name, or the board would stay busy for good.
// Landed comes before the next Schedule in a step, and both happen in one call, so the chain shows
// no idle gap.
void MainPlay::Schedule(const char* operation, float seconds) {
  ++boardPending_[operation];
  Invoke(operation, seconds);
}

// A step may also run by a plain Invoke, as CreateTile does after ReplaceRen; the test for a
// positive count keeps such a run from pushing it below zero.
void MainPlay::Landed(const char* operation) {
  auto it = boardPending_.find(operation);
  if (it != boardPending_.end() && it->second > 0) --it->second;
}

bool MainPlay::boardBusy() const {
  for (const auto& [name, count] : boardPending_)
    if (count > 0) return true;
  // Cells emptied and not yet refilled (the refill after a change of party is on its way).
  for (const auto& column : TileDATA)
    for (int32_t v : column)
      if (v == 0) return true;
  return false;
}

// Checks the two records of the board against each other: each filled cell needs exactly one tile
// with the same value, and an empty cell none. The result is empty when they agree; otherwise it
// lists entries such as "cell 2,3 has 0 tiles; ".
std::string MainPlay::GridProblems() const {
  std::string out;
  auto cell = [](int x, int y) { return std::to_string(x) + "," + std::to_string(y); };
  int count[5][5] = {};
  for (const auto& ref : TileG) {
    const MainTile* t = ref.get();
    if (!t) continue;
    const TileCell c = t->TilePos;
    // The range check comes first because the position indexes count and TileDATA below.
    if (c.x < 0 || c.x > 4 || c.y < 0 || c.y > 4) {
      out += "a tile stands outside the board at " + cell(c.x, c.y) + "; ";
      continue;
    }
    ++count[c.x][c.y];
    if (TileDATA[c.x][c.y] != t->Value)
      out += "cell " + cell(c.x, c.y) + " holds " + std::to_string(TileDATA[c.x][c.y]) +
             " but its tile is " + std::to_string(t->Value) + "; ";
  }
  for (int x = 0; x < 5; ++x)
    for (int y = 0; y < 5; ++y) {
      const bool filled = TileDATA[x][y] != 0;
      if (filled && count[x][y] != 1)
        out += "cell " + cell(x, y) + " has " + std::to_string(count[x][y]) + " tiles; ";
      if (!filled && count[x][y] != 0) out += "empty cell " + cell(x, y) + " has a tile; ";
    }
  return out;
}

// A step scheduled twice is listed twice.
std::vector<std::string> MainPlay::boardLinksPending() const {
  std::vector<std::string> out;
  for (const auto& [name, count] : boardPending_)
    for (int i = 0; i < count; ++i) out.push_back(name);
  return out;
}

// ---- Matching and clearing ----

void MainPlay::Retrieval() {
  Landed("Retrieval");
  const auto tiles = TileG;
  for (const auto& t : tiles)
    if (t) t->Retrieval();
  Schedule("Delete", 0.1f);
}

void MainPlay::Delete() {
  Landed("Delete");
  const auto tiles = TileG;
  for (const auto& t : tiles)
    if (t) t->Delete();
  // Runs whether or not a tile went; with no gaps MoveData changes nothing, and CreateTile then
  // finds the board full. Outside a stage the short delay replaces DelTime.
  Schedule("MoveData", oneStartReadyKey ? 0.1f : DelTime);
}

// Deals five charges round the party in slot order, each worth one power and one skill. With
// heroes 1, 3 and 4 the order is 1, 3, 4, 1, 3, so heroes 1 and 3 gain two and hero 4 one. The
// test for a party is needed: with no hero to stop at, the search would end on slot 4 and charge a
// hero who is not playing.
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
  // A tap happens outside the board cycle, so it has to start the cycle itself; otherwise the
  // caller's own cycle carries on.
  if (fromTap) Schedule("MoveData", 0.1f);
  ShowSkillPow();
}

// ---- Heroes and the attack chain ----

namespace {

const vt::Vector3 kFloatOffset{0, 0, -0.2f};
const vt::Color kHealColour{1, 0.5f, 0.9f, 1};
const vt::Color kHitColour{1, 0, 0, 1};
const vt::Color kPoisonColour{0, 1, 0, 1};

bool AnyEnemy(const MainPlay& play) {
  for (const vt::Ref<EnemyE>& slot : play.enemyGroup)
    if (slot) return true;
  return false;
}

// The first living enemy in slot order, then each later one that replaces the one held.
template <class Replaces>
EnemyE* SearchEnemies(const MainPlay& play, Replaces replaces) {
  EnemyE* candidate = nullptr;
  for (const vt::Ref<EnemyE>& slot : play.enemyGroup) {
    EnemyE* e = slot.get();
    if (!e) continue;
    if (!candidate || replaces(*candidate, *e)) candidate = e;
  }
  return candidate;
}

// The counters on hero figure i, if it stands.
RenPowText* PowText(const MainPlay& play, size_t i) {
  vt::Node* figure = play.RenGroup[i].get();
  return figure ? figure->GetComponent<RenPowText>() : nullptr;
}

vt::Node* BarNode(const MainPlay& play) {
  return play.bloodShow ? &play.bloodShow->node() : nullptr;
}

// Hides every power counter, spends every charge and every skill count but hero 3's.
void ClearCharges(MainPlay& play) {
  for (size_t i = 0; i < 5; ++i) {
    if (RenPowText* text = PowText(play, i)) text->ShowText(0);
    play.playerPower[i] = 0;
    if (i != 2) play.playerSkill[i] = 0;
  }
}

// Writes the save file. A failed write is told on screen and play goes on (the panels still
// come), so a full disk never leaves the player stuck at the end of a chapter; the record is
// kept and written at the next save that succeeds.
void SaveNow(vt::Log&) {
  SystemSaveMain::TrySave();
}

// The same text on every coin label of the HUD.
void ShowCoinLabels(const MainPlay& play, const std::string& text) {
  if (MainUI* ui = play.mainUI.get())
    for (const SceneLink<vt::Text>& label : ui->Coin)
      if (label) label->text = text;
}

}  // namespace

void MainPlay::ShowPow() {
  for (size_t i = 0; i < 5; ++i) {
    if (!UseKey[i]) continue;
    // The counter shows power times the hero's base, rounded down: a charge of 3 at base 12.5
    // reads 37.
    if (RenPowText* text = PowText(*this, i))
      text->ShowText(combat::FloorToInt(playerPower[i] * playerPower_Base[i]));
  }
  ShowSkillPow();
}

void MainPlay::ShowSkillPow() {
  for (size_t i = 0; i < 5; ++i) {
    if (!UseKey[i]) continue;
    RenPowText* text = PowText(*this, i);
    if (!text) continue;
    // Heroes 1 and 4 show their skill times its level; the others the count itself.
    const float shown = (i == 0 || i == 3) ? playerSkill[i] * playerSkill_Base[i] : playerSkill[i];
    text->ShowSkillText(combat::FloorToInt(shown));
  }
}

// Out-of-range heroes or pictures, a figure not built yet and one without a picture list are
// ignored, so callers need not check first.
void MainPlay::SetRenPic(int RenID, int PicID) {
  if (RenID < 0 || RenID >= 5) return;
  vt::Node* figure = RenGroup[static_cast<size_t>(RenID)].get();
  if (!figure) return;
  auto* pics = figure->GetComponent<PicGroup>();
  auto* renderer = figure->GetComponent<vt::MeshRenderer>();
  if (!pics || !renderer || PicID < 0 || static_cast<size_t>(PicID) >= pics->Pic.size()) return;
  renderer->material()->SetMainTexture(pics->Pic[static_cast<size_t>(PicID)]);
}

void MainPlay::SetRenPicAll() {
  for (int i = 0; i < 5; ++i) {
    if (!UseKey[static_cast<size_t>(i)])
      SetRenPic(i, 2);
    else
      SetRenPic(i, playerSkill[2] > 0 ? 3 : 0);
  }
}

void MainPlay::SkillClear() {
  playerSkill[0] = 0;
  playerSkill[1] = 0;
  playerSkill[3] = 0;
  playerSkill[4] = 0;
  ShowSkillPow();
}

// Blood and shell count together. A tie goes to the later slot because of the <=: totals 30, 50,
// 50 pick the third enemy.
EnemyE* MainPlay::EnenyGetAllMax() {
  return SearchEnemies(*this, [](const EnemyE& c, const EnemyE& e) {
    return c.bloodNow + c.shellNow <= e.bloodNow + e.shellNow;
  });
}

// The enemy with the fewest rounds left to wait; a tie goes to the later slot.
EnemyE* MainPlay::EnenyGetMinRound() {
  return SearchEnemies(
      *this, [](const EnemyE& c, const EnemyE& e) { return c.waitRoundNow >= e.waitRoundNow; });
}

EnemyE* MainPlay::EnenyGetMaxBlood() {
  return SearchEnemies(*this,
                       [](const EnemyE& c, const EnemyE& e) { return c.bloodNow <= e.bloodNow; });
}

// The strict > keeps the earlier slot on a tie, unlike the searches above.
EnemyE* MainPlay::EnenyGetMinBlood() {
  return SearchEnemies(*this,
                       [](const EnemyE& c, const EnemyE& e) { return c.bloodNow > e.bloodNow; });
}

// One step of the chain, which playerAttackID steers. A hero without power passes on by calling
// Attack at once, so idle heroes cost no time; one who strikes sets the next id and comes back by
// Invoke. Each step first redraws all the figures, so picture 2 on a hero who has just struck
// lasts until the next step.
void MainPlay::Attack() {
  ShowSkillPow();
  SetRenPicAll();
  switch (playerAttackID) {
    case 0: {  // hero 1: one strike at the sturdiest enemy
      if (playerPower[0] <= 0) {
        playerAttackID = 1;
        Attack();
        break;
      }
      // The skill raises the power to a higher exponent: power 4 with skill 2 at level 0.25 gives
      // 4 to the 1.5, which is 8. Without skill the exponent is 1 and the power stays.
      playerPower[0] = std::pow(playerPower[0], playerSkill[0] * playerSkill_Base[0] + 1.0f);
      EnemyE* target = EnenyGetAllMax();
      if (!target) {
        playerAttackID = 1;
        Attack();
        break;
      }
      ID0_AttackAnimShow(target);
      Invoke("Attack", 1);
      playerAttackID = 1;
      // Drawn before the power is cleared, so the counter shows the number that struck.
      ShowPow();
      playerPower[0] = 0;
      playerSkill[0] = 0;
      break;
    }
    case 1: {  // hero 2: heals the player, and cures poison with skill
      if (playerPower[1] <= 0) {
        playerAttackID = 2;
        Attack();
        break;
      }
      SetRenPic(1, 2);
      std::string effect = "FX_BloodAdd";
      // Any skill charge cures the poison entirely, whatever its strength, and the effect shown
      // changes with it.
      if (playerSkill[1] > 0 && poison >= 1) {
        poison = 0;
        poisonTime = 0;
        effect = "FX_BloodPurify";
      }
      vt::Node* bar = BarNode(*this);
      CrteateFX(bar, -2, effect);
      // Power 3 with skill 1 at base 10 heals 3 * 2 * 10 = 60. The floating text shows all 60,
      // even when the maximum lets less of it count.
      playerPower[1] = playerPower[1] * (playerSkill[1] + 1);
      const int32_t heal = combat::FloorToInt(playerPower[1] * playerPower_Base[1]);
      // Held at the maximum below, so the sum never needs more than 32 bits.
      bloodNow = combat::SaturatingAdd(bloodNow, heal);
      CrteateFXText(bar, kFloatOffset, "FX_KillTxt", kHealColour,
                    combat::Signed('+', std::to_string(heal)), vt::Vector3(2, 0, 0));
      if (bloodNow > bloodMax) bloodNow = bloodMax;
      if (bloodShow) bloodShow->Blood();
      playerAttackID = 2;
      Invoke("Attack", 1);
      ShowPow();
      playerPower[1] = 0;
      playerSkill[1] = 0;
      break;
    }
    case 2: {  // hero 3: one blast on every enemy
      if (playerPower[2] <= 0) {
        playerAttackID = 3;
        Attack();
        break;
      }
      if (mainScene && mainScene->Stage) CrteateFX(mainScene->Stage.get(), -0.2f, "FX_BombAll");
      // The blasts are placed before the damage, since an enemy that falls leaves its slot and
      // would get none.
      for (const vt::Ref<EnemyE>& slot : enemyGroup)
        if (EnemyE* e = slot.get()) CrteateFX(&e->node(), -0.2f, "FX_Bomb");
      SetRenPic(2, 2);
      ID2_AttackAnimShow();
      playerAttackID = 3;
      Invoke("Attack", 1);
      ShowPow();
      // The skill is left alone here: it is the number of phases the doubling lasts, not a charge
      // spent by this strike.
      playerPower[2] = 0;
      break;
    }
    case 3: {  // hero 4: poisons one enemy
      if (playerPower[3] <= 0) {
        playerAttackID = 4;
        Attack();
        break;
      }
      // With skill the strike also delays its target, so it goes to the enemy closest to acting;
      // without skill it goes to the sturdiest.
      EnemyE* target = playerSkill[3] > 0 ? EnenyGetMinRound() : EnenyGetAllMax();
      if (!target) {
        playerAttackID = 4;
        Attack();
        // Comes after the nested Attack, whose redraw of all figures would undo it.
        SetRenPic(3, 2);
        break;
      }
      CrteateFX(&target->node(), -0.2f, "FX_Poison");
      ID3_AttackAnimShow(target);
      playerAttackID = 4;
      Invoke("Attack", 1);
      ShowPow();
      playerPower[3] = 0;
      playerSkill[3] = 0;
      SetRenPic(3, 2);
      break;
    }
    case 4: {  // hero 5: volleys at every enemy, one more for each kill
      if (playerPower[4] <= 0) {
        playerAttackID = 5;
        SkillClear();
        Invoke("PoisonGo", 1);
        break;
      }
      SetRenPic(4, 2);
      // The count holds the volleys beyond the first. A count of 2 fires at 2, 1 and 0 and stops
      // at -1, three volleys in all; without skill there is one.
      if (playerSkill[4] <= -1) {
        playerPower[4] = 0;
        playerSkill[4] = 0;
        playerAttackID = 5;
        SkillClear();
        Invoke("PoisonGo", 1);
        break;
      }
      StartRoutine(ID4_AttackAnimShow());
      playerSkill[4] -= 1;
      // playerAttackID stays 4 and the power is kept, so the next step fires again at full
      // strength. Seven slots wait up to 0.2 s each, about 1.4 s together, so a volley is through
      // before the next begins.
      Invoke("Attack", 2);
      ShowPow();
      break;
    }
    default:  // the chain is over (5) or the stage has ended (-1)
      break;
  }
  ShowSkillPow();
}

void MainPlay::ID0_AttackAnimShow(EnemyE* enemy) {
  if (!enemy) return;
  CrteateFX(&enemy->node(), -0.2f, "FX_Katana");
  SetRenPic(0, 2);
  enemy->Injured(playerPower[0] * playerPower_Base[0]);
  ShowSkillPow();
}

void MainPlay::ID2_AttackAnimShow() {
  // Slot by slot: an enemy that falls empties its slot, the later ones are still hit.
  for (const vt::Ref<EnemyE>& slot : enemyGroup)
    if (EnemyE* e = slot.get()) e->Injured(playerPower[2] * playerPower_Base[2]);
  ShowSkillPow();
}

void MainPlay::ID3_AttackAnimShow(EnemyE* enemy) {
  if (!enemy) return;
  enemy->Poison = combat::SaturatingAdd(enemy->Poison,
                                        combat::FloorToInt(playerPower[3] * playerPower_Base[3]));
  // A new dose restarts the duration at the skill level.
  enemy->PoisonTime = combat::FloorToInt(playerSkill_Base[3]);
  enemy->waitRoundNow = combat::SaturatingAdd(
      enemy->waitRoundNow, combat::FloorToInt(playerSkill[3] * playerSkill_Base[3]));
  enemy->Injured(0);
  ShowSkillPow();
}

// Strikes the slots one after another with a short random pause. The slot is read again after each
// pause, because its enemy may have fallen in the meantime.
vt::Routine MainPlay::ID4_AttackAnimShow() {
  for (size_t i = 0; i < enemyGroup.size(); ++i) {
    if (!enemyGroup[i]) continue;
    co_await vt::WaitForSeconds(engine().random().Range(0.0f, 0.2f));
    if (EnemyE* e = enemyGroup[i].get()) {
      CrteateFX(&e->node(), -0.2f, "FX_Kunai");
      e->Injured(playerPower[4] * playerPower_Base[4]);
    }
  }
  ShowSkillPow();
}

// Fits the board to a changed party: tiles of heroes who left and blanks go, and CreateTile fills
// their cells from the new pools. UseKey must hold the new party before this is called.
void MainPlay::ReplaceRen() {
  SetTileBase();
  auto leaves = [this](int32_t value) {
    if (value == -1) return true;  // blank tiles go with every change of party
    if (value < 1 || value == 6) return false;
    // The last digit is the colour, so a special tile follows its hero: 13 is colour 3 and leaves
    // when hero 3 does. Empty cells and the five-run tile, 6, belong to no hero and stay.
    const int32_t colour = value % 10;
    return colour >= 1 && colour <= 5 && !UseKey[static_cast<size_t>(colour - 1)];
  };
  // Tiles leave TileG as they are destroyed, so walk a copy.
  const std::vector<vt::Ref<MainTile>> tiles = TileG;
  for (const vt::Ref<MainTile>& tile : tiles)
    if (MainTile* t = tile.get(); t && leaves(t->Value)) vt::Destroy(&t->node());
  // The values are cleared separately, by the same rule as the tiles, since CreateTile looks for
  // zeros in TileDATA.
  for (auto& column : TileDATA)
    for (int32_t& cell : column)
      if (leaves(cell)) cell = 0;
  Invoke("CreateTile", moveTime + UpTime);
}

// ---- Enemy phase and stage end ----

void MainPlay::PoisonGo() {
  if (playerSkill[2] > 0) playerSkill[2] -= 1;  // hero 3's doubling runs down one per phase
  SetRenPicAll();
  ClearCharges(*this);
  if (AnyEnemy(*this)) {
    Methysis();
    for (const vt::Ref<EnemyE>& slot : enemyGroup) {
      EnemyE* e = slot.get();
      if (!e) continue;
      if (e->PoisonTime <= 0) {
        e->Poison = 0;
        e->PoisonTime = 0;
      } else {
        e->PoisonTime -= 1;
        e->Methysis();
      }
    }
    ShowEnemyAllBlood();
  } else {
    Invoke("EnemyOver", 1);
  }
  ShowSkillPow();
  // Runs even if the poison has just felled the last enemy; EnemyAttack looks at the slots again
  // and ends the stage instead.
  Invoke("EnemyAttack", 0.1f);
}

void MainPlay::EnemyAttack() {
  if (!AnyEnemy(*this)) {
    Invoke("EnemyOver", 1);
    return;
  }
  // Every strike lands in this one step, slot by slot.
  for (const vt::Ref<EnemyE>& slot : enemyGroup)
    if (EnemyE* e = slot.get()) e->Attack();
  Invoke("touchOn", 0.1f);
}

// The time is lowered before it is tested, so a poisonTime of 2 hurts in two phases, and the third
// shows the number, takes no blood and clears the poison.
void MainPlay::Methysis() {
  if (poison <= 0) return;
  vt::Node* bar = BarNode(*this);
  CrteateFX(bar, -2, "FX_BloodPoison");
  CrteateFXText(bar, kFloatOffset, "FX_KillTxt", kPoisonColour,
                combat::Signed('-', std::to_string(poison)), vt::Vector3(-2, 0, 0));
  poisonTime -= 1;
  if (poisonTime < 0) {  // run out: this tick only shows
    poison = 0;
    poisonTime = 0;
    return;
  }
  bloodNow = combat::SaturatingAdd(bloodNow, -poison);
  if (bloodNow <= 0) {
    bloodNow = 0;
    Die();
  }
  if (bloodShow) {
    bloodShow->Shake();
    bloodShow->Blood();
  }
}

void MainPlay::Injured(float blood) {
  vt::Node* bar = BarNode(*this);
  CrteateFX(bar, -2, "FX_My");
  CrteateFXText(bar, kFloatOffset, "FX_KillTxt", kHitColour,
                combat::Signed('-', combat::WholeText(blood)), vt::Vector3(-2, 0, 0));
  // The fraction is dropped, so a hit of 12.7 takes 12. Saturation keeps a huge hit from wrapping
  // round to positive blood.
  bloodNow = combat::SaturatingAdd(bloodNow, -combat::TruncToInt(blood));
  if (bloodNow <= 0) {
    bloodNow = 0;
    Die();
  }
  if (bloodShow) {
    bloodShow->Shake();
    bloodShow->Blood();
  }
}

// A story death shows the beaten figures, then the panel after 2 s, and saves nothing. An endless
// death pays one coin per kill, raises the record only if Level is higher, saves and shows its
// panel at once.
void MainPlay::Die() {
  // A second strike in the same step, or a tick after the killing blow, finds the player
  // fallen already: the death is shown, paid and saved once.
  if (dieKey_) return;
  dieKey_ = true;
  if (Story_Key) {
    for (int i = 0; i < 5; ++i)
      if (UseKey[static_cast<size_t>(i)]) SetRenPic(i, 1);
    Invoke("DieWinShow", 2);
    return;
  }
  if (const auto save = SystemSaveMain::mySave) {
    // A negative count cast to unsigned would become an enormous sum, hence the floor at 0.
    save->AddCoin(static_cast<uint64_t>(std::max(Kill, 0)));
    if (Level > save->InfiniteMaxLevel) save->InfiniteMaxLevel = Level;
    SaveNow(engine().log());
  }
  if (mainUI && mainUI->win_ENDOBJ) mainUI->win_ENDOBJ->SetActive(true);
}

void MainPlay::EnemyAllDie() {
  Invoke("enemyalldie", 0.1f);
}

// Looks again after the delay, so an enemy standing in a slot by then keeps the stage going.
void MainPlay::enemyalldie() {
  if (!AnyEnemy(*this)) Invoke("EnemyOver", 1);
}

// Ends a stage once. PoisonGo, EnemyAttack and enemyalldie can each have a call under way for the
// same last enemy; the first to arrive sets oneStartReadyKey and the rest return.
void MainPlay::EnemyOver() {
  if (oneStartReadyKey) return;  // this stage has ended already
  oneStartReadyKey = true;
  SetRenPicAll();
  ClearCharges(*this);
  ShowEnemyAllBlood();
  playerAttackID = -1;  // a pending "Attack" of the chain does nothing now
  if (MainEnemy* spawner = mainEnemy.get()) {
    vt::Destroy(spawner->enemyPosOBJ.get());
    spawner->enemyPosOBJ = nullptr;
    spawner->posGourp = nullptr;
  }
  // Level counts the stages finished, this one included, so a chapter of three sections is won
  // when it reaches 3.
  Level += 1;

  if (!Story_Key) {
    if (mainUI && mainUI->levelTxt) mainUI->levelTxt->text = "击杀-" + std::to_string(Kill);
    if (!All_Key) {
      // The order matters: ReplaceRen clears tiles by the party that RandomRen has just chosen.
      // The new figures light up a second later.
      RandomRen(3);
      ReplaceRen();
      Invoke("SetRenPicAll", 1);
    }
    SkillClear();
    if (mainScene) mainScene->NextStage();
    return;
  }

  const int32_t sections =
      myChapter && myChapter->section ? static_cast<int32_t>(myChapter->section->size()) : 0;
  if (Level != sections) {
    if (mainScene) mainScene->NextStage();
    return;
  }

  // The chapter is won.
  const auto save = SystemSaveMain::mySave;
  if (save) {
    std::string reward = "0";
    // Must be tested before goLevel is raised below. With goLevel 4, winning chapter 4 pays and
    // raises it to 5; winning chapter 2 again shows 0 and leaves it at 5.
    if (save->goLevel == save->nowLevel) {  // the frontier chapter, cleared for the first time
      const int32_t coins = myChapter ? myChapter->coin : 0;
      save->AddCoin(static_cast<uint64_t>(std::max(coins, 0)));
      reward = std::to_string(coins);
    }
    ShowCoinLabels(*this, reward);
    if (save->goLevel < save->nowLevel + 1) save->goLevel = save->nowLevel + 1;
    if (save->Ren)
      for (size_t i = 0; i < 5 && i < save->Ren->size(); ++i)
        if (UseKey[i]) (*save->Ren)[i].useKey = true;
  }
  // The tiles stop being tiles; their figures stay on the board.
  const std::vector<vt::Ref<MainTile>> tiles = TileG;
  // Destroys the tile component, not its node. The list is copied first, as tiles can leave TileG
  // while they are destroyed.
  for (const vt::Ref<MainTile>& tile : tiles) vt::Destroy(tile.get());
  TileG.clear();
  // Saved after the coins, the progress and the hero flags are all in, so one write holds the
  // whole win.
  if (save) SaveNow(engine().log());
  Invoke("ShowWIN", 1);
}

void MainPlay::ShowWIN() {
  if (mainUI && mainUI->win_WINOBJ) mainUI->win_WINOBJ->SetActive(true);
}

void MainPlay::DieWinShow() {
  if (mainUI && mainUI->win_LOSEOBJ) mainUI->win_LOSEOBJ->SetActive(true);
}

void MainPlay::GoMenuAndSave() {
  if (const auto save = SystemSaveMain::mySave) {
    // After an endless death the kills are paid already.
    if (!(dieKey_ && !Story_Key)) save->AddCoin(static_cast<uint64_t>(std::max(Kill, 0)));
    SaveNow(engine().log());
  }
  Invoke("GoMenu", 0.1f);
}

void MainPlay::GoMenu() {
  engine().scenes().LoadScene("Menu");
}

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
void MainPlay::CrteateFXText(vt::Node* OBJ, const vt::Vector3& OffsetPos, const std::string& FXName,
                             const vt::Color& col, const std::string& showTex,
                             const vt::Vector3& moveToPos) {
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

// The short delay lets the current step finish changing the slots before the HUD reads them.
void MainPlay::ShowEnemyAllBlood() {
  Invoke("showenemyallblood", 0.1f);
}

void MainPlay::showenemyallblood() {
  if (mainUI) mainUI->ShowEnemyBlood();
}

// ---- end of effects ----

// ---- Registration ----

void MainPlay::Register(vt::TypeRegistry& registry) {
  // The static reference outlives a play, so a reset of class state has to drop it.
  vt::ClassState::OnReset("MainPlay", [] { MainPlay::_Self = nullptr; });
  // Fields are bound to scene data by these names, and the operations are what Invoke and Schedule
  // look up: a method started by a timer must be listed here under exactly the string used in the
  // call.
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
      .Operation("GoMenuAndSave", &MainPlay::GoMenuAndSave)
      .Operation("GoMenu", &MainPlay::GoMenu)
      .Operation("ShowEnemyAllBlood", &MainPlay::ShowEnemyAllBlood)
      .Operation("showenemyallblood", &MainPlay::showenemyallblood);
}
