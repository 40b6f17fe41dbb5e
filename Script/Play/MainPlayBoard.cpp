/*
 * Runs the 5 by 5 board as a loop of delayed calls: CreateTile, TileDown, Retrieval, Delete,
 * MoveData and back to CreateTile. The loop ends when CreateTile finds 25 tiles in TileG; unless
 * the stage has ended, it then hands over to the attack chain or the enemy phase. TileDATA holds
 * the value of each cell and TileG the tiles standing there, so a step that changes one must keep
 * the other in line. Schedule counts the calls on their way, and the readiness checks read those
 * counts.
 */
#include "Script/Play/MainPlay.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>

#include "Engine/Engine.h"
#include "Engine/Log.h"
#include "Engine/Node.h"
#include "Engine/Random.h"
#include "Engine/Resources.h"
#include "Engine/Scheduler.h"
#include "Engine/TypeRegistry.h"
#include "Script/Board/MainTile.h"
#include "Script/Combat/EnemyE.h"
#include "Script/Hud/MainUI.h"

// The play controller's board: refill, drop, compaction, matching and clearing.

// ---- The board: refill, drop and compaction ----

int32_t MainPlay::DrawColour() {
  // The two pools work like a shuffled bag. A drawn value moves to the other pool, and N_Key keeps
  // the direction until the source runs out, so with 1 and 2 in N_A and N_B empty, both come out
  // before either can repeat.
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
        // The spawn height is the same for every row; the tile's own row is carried by TilePos.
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
      // The doubling must come before the chain starts, since each hero's step reads its power
      // when its turn comes.
      if (playerSkill[2] > 0) {
        for (int i = 0; i < 5; ++i)
          if (UseKey[i]) playerPower[i] *= 2;
      }
      // Scaled once per turn, because Hero5Volley takes 1 off per volley and stops at -1 or below.
      // A count of 2 with a base of 1.5 becomes 3 and gives four volleys, at 3, 2, 1 and 0.
      playerSkill[4] *= playerSkill_Base[4];
      SetRenPicAll();
      ShowPow();
      Schedule("Attack", 0.5f);
    } else {
      PoisonGo();
    }
  }
  ShowSkillPow();
}

void MainPlay::TileDown() {
  // A copy is walked, so tiles joining or leaving TileG meanwhile cannot upset the loop.
  const auto tiles = TileG;
  for (const auto& t : tiles)
    if (t) t->Down();
  Schedule("Retrieval", oneStartReadyKey ? 0.1f : DownTime);
}

void MainPlay::MoveData() {
  // Tiles are found by their current position, so a target cell must be vacated before a move into
  // it is reported; otherwise a later move out of that cell would carry two tiles.
  BoardRules::Compact(TileDATA, [this](TileCell from, TileCell to) {
    for (const auto& t : TileG)
      if (t && t->TilePos == from) t->TilePos = to;
  });
  Schedule("CreateTile", 0.1f);
}

void MainPlay::TileListAdd(MainTile* aEnemy) {
  if (aEnemy) TileG.push_back(aEnemy);
}

void MainPlay::TileListRemove(MainTile* aEnemy) {
  if (!aEnemy) return;
  // A moved tile that goes away leaves its last cell behind, so CountsAsMoved still answers true
  // for it.
  for (const auto& m : MoveTileG) {
    if (m.get() == aEnemy) {
      movedCellsGone_.push_back(aEnemy->TilePos);
      break;
    }
  }
  std::erase_if(TileG, [aEnemy](const vt::Ref<MainTile>& t) { return !t || t.get() == aEnemy; });
}

// Both lists describe the same move and must be emptied together, or old cells would count towards
// the next one.
void MainPlay::ClearMoveTiles() {
  MoveTileG.clear();
  movedCellsGone_.clear();
}

bool MainPlay::CountsAsMoved(const TileCell& cell) const {
  for (const auto& m : MoveTileG)
    if (m && m->TilePos == cell) return true;
  return std::find(movedCellsGone_.begin(), movedCellsGone_.end(), cell) != movedCellsGone_.end();
}

namespace {

// The links of the board's own chain: while one of them is on its way the board is resolving.
constexpr std::string_view kBoardLinks[] = {"ReadeStart", "CreateTile", "TileDown",
                                            "MoveData",   "Retrieval",  "Delete"};

bool IsBoardLink(std::string_view name) {
  return std::find(std::begin(kBoardLinks), std::end(kBoardLinks), name) != std::end(kBoardLinks);
}

}  // namespace

void MainPlay::Schedule(const char* operation, float seconds) {
  // The delayed call by name, as Invoke makes it, counted while it is on its way. The count
  // drops when the delayed call runs, not when the operation is called directly, so a direct
  // call (a release calling Retrieval) never hides one still waiting.
  const vt::TypeInfo* t = type();
  const vt::OperationInfo* op = t ? t->FindOperation(operation) : nullptr;
  if (!op) {
    Invoke(operation, seconds);  // which says what is missing
    return;
  }
  const std::string name = operation;
  ++pending_[name];
  // The checked reference lets the delayed call find out that the controller is gone and do
  // nothing.
  vt::Ref<MainPlay> self(this);
  auto call = op->call;
  engine().scheduler().After(static_cast<double>(seconds), vt::Ref<vt::Object>(this),
                             [self, call, name] {
                               MainPlay* play = self.get();
                               if (!play) return;
                               auto it = play->pending_.find(name);
                               // Lowered before the operation runs, so a step that schedules
                               // itself again, as Attack can, is counted afresh.
                               if (it != play->pending_.end() && it->second > 0) --it->second;
                               call(*play);
                             });
}

bool MainPlay::boardBusy() const {
  for (const auto& [name, count] : pending_)
    if (count > 0 && IsBoardLink(name)) return true;
  // Cells emptied and not yet refilled (the refill after a change of party is on its way).
  for (const auto& column : TileDATA)
    for (int32_t v : column)
      if (v == 0) return true;
  return false;
}

// Covers the attack chain and enemy phase as well as the board, but not calls made through Invoke,
// such as the end panels.
bool MainPlay::turnBusy() const {
  for (const auto& [name, count] : pending_)
    if (count > 0) return true;
  return false;
}

bool MainPlay::playOver() const {
  if (dieKey_ || wonKey_) return true;
  if (const MainUI* ui = mainUI.get()) return ui->PanelShown();
  return false;
}

bool MainPlay::ReadyForMove() const {
  if (playOver() || turnBusy() || boardBusy()) return false;
  int live = 0;
  for (const auto& ref : TileG) {
    const MainTile* t = ref.get();
    // Tiles already marked for destruction may still be listed, so they do not count towards the
    // 25.
    if (!t || t->IsDestroyRequested() || t->node().IsDestroyRequested()) continue;
    if (t->moving()) return false;
    ++live;
  }
  return live == 25;
}

// Returns an empty text when TileDATA and TileG agree.
std::string MainPlay::GridProblems() const {
  std::string out;
  auto cell = [](int x, int y) { return std::to_string(x) + "," + std::to_string(y); };
  int count[5][5] = {};
  for (const auto& ref : TileG) {
    const MainTile* t = ref.get();
    if (!t) continue;
    const TileCell c = t->TilePos;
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
      // Catches both a missing tile and a shared cell: two tiles at 1,2 give "cell 1,2 has 2
      // tiles; ".
      if (filled && count[x][y] != 1)
        out += "cell " + cell(x, y) + " has " + std::to_string(count[x][y]) + " tiles; ";
      if (!filled && count[x][y] != 0) out += "empty cell " + cell(x, y) + " has a tile; ";
    }
  return out;
}

std::vector<std::string> MainPlay::linksPending() const {
  std::vector<std::string> out;
  // A name appears once per waiting call, so two pending calls of one operation list it twice.
  for (const auto& [name, count] : pending_)
    for (int i = 0; i < count; ++i) out.push_back(name);
  return out;
}

// ---- Matching and clearing ----

void MainPlay::Retrieval() {
  const auto tiles = TileG;
  for (const auto& t : tiles)
    if (t) t->Retrieval();
  Schedule("Delete", 0.1f);
}

void MainPlay::Delete() {
  const auto tiles = TileG;
  for (const auto& t : tiles)
    if (t) t->Delete();
  // Once the stage has ended, the short delay replaces DelTime.
  Schedule("MoveData", oneStartReadyKey ? 0.1f : DelTime);
}

void MainPlay::DeleteMaxTile(int x, int y, vt::Node* obj, bool fromTap) {
  // Without a hero in use, the search below would go full circle and charge hero index 4.
  if (std::any_of(UseKey.begin(), UseKey.end(), [](bool k) { return k; })) {
    int cursor = -1;
    for (int charge = 0; charge < 5; ++charge) {
      for (int step = 0; step < 5; ++step) {
        // Five charges are dealt in turn to the heroes in use, the cursor carrying on from the
        // last one served. With indices 0 and 2 in use the order is 0, 2, 0, 2, 0, so they gain 3
        // and 2.
        cursor = (cursor + 1) % 5;
        if (UseKey[cursor]) break;
      }
      playerPower[cursor] += 1;
      playerSkill[cursor] += 1;
    }
  }
  vt::Destroy(obj);
  // Zero marks the cell for compaction and refill; coordinates off the board skip only this write.
  if (x >= 0 && x < 5 && y >= 0 && y < 5) TileDATA[x][y] = 0;
  // A tap has to start the chain itself, whereas Delete schedules MoveData once for all its tiles.
  if (fromTap) Schedule("MoveData", 0.1f);
  ShowSkillPow();
}
