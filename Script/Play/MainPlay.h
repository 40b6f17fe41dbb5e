#pragma once
// The controller of a play scene: one in each of "Play" (story), "Infinite3" (three heroes
// drawn at random for each stage) and "Infinite5" (all five heroes). It owns everything one
// play needs: which heroes take part, the board grid and its live tiles, the charge each hero
// has gathered, the player's hit points and poison, the enemy slots and the chapter played.
// Every other play component reaches it through MainPlay::Self().
//
// Board coordinates: cell (x, y), column x 0..4 and row y 0..4 with row 0 at the bottom, lies at
// the controller node's world position + (x, y, 0); depth grows away from the viewer. The
// controller's node is neither turned nor scaled and stands on whole world units, so local and
// world offsets agree.
//
// A turn is a chain of delayed calls by name (Invoke), never cancelled:
//   release of a move -> Retrieval -> 0.1 s "Delete" -> DelTime "MoveData" -> 0.1 s "CreateTile"
//   -> 0.1 s "TileDown" -> DownTime "Retrieval" -> ... until a refill finds all 25 tiles live;
//   then "Attack" after 0.5 s (some hero charged) or PoisonGo at once, the enemy phase, and
//   "touchOn" reopens the input.
// While oneStartReadyKey is set (from the opening and from each stage end until the player next
// touches a tile) the board settles by itself: 0.1 s steps, tiles placed without falling, runs
// cleared without charging anyone, and a full board ends the chain.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Engine/Component.h"
#include "Engine/FieldCodec.h"
#include "Engine/Math.h"
#include "Engine/Object.h"
#include "Engine/Routine.h"
#include "Script/Board/MainTile.h"

namespace vt {
class Node;
class TypeRegistry;
}  // namespace vt

class MainTouch;
class EnemyE;
class MainScene;
class MainEnemy;
class MainUI;
class BloodShow;
struct ChapterData;

class MainPlay : public vt::Component {
 public:
  // --- Fields, in declaration order ----------------------------------------------------
  bool Story_Key = false;         // the scene plays a story chapter
  bool All_Key = false;           // endless with all five heroes (when not story)
  std::array<bool, 5> UseKey{};   // UseKey[i]: hero i+1 takes part
  int32_t Level = 0;              // current stage: 0 at the start, +1 per cleared stage
  int32_t Kill = 0;               // enemies killed in this play
  bool oneStartReadyKey = false;  // the settling phase (set on creation)
  int32_t playerAttackID = 0;     // next hero of the attack chain; 5 done, -1 stage over
  std::array<float, 5> playerPower_Base{1, 1, 1, 1, 1};
  std::array<float, 5> playerPower{};  // power charged this turn
  std::array<float, 5> playerSkill_Base{1, 1, 1, 1, 1};
  std::array<float, 5> playerSkill{};                // skill charged by special tiles
  std::array<vt::Ref<vt::Node>, 5> RenGroup{};       // the hero figures
  std::array<std::array<int32_t, 5>, 5> TileDATA{};  // the grid, [x][y]; 0 empty
  float moveTime = 3;                                // the scenery's walk between stages
  float createStageTime = 1;                         // from a stage's scenery to its enemies
  float createEnemyTime = 1;
  float AddScale = 1.5f;  // a held tile is shown at 1 + AddScale its size
  float DownTime = 1;     // a tile's fall, and the wait from a drop to the scan
  float UpTime = 1;       // a cleared tile's flight (0.9 of it) and life
  float DelTime = 1;      // wait from clearing to compaction
  vt::Ref<MainTouch> mainTouch;
  vt::Ref<BloodShow> bloodShow;
  int32_t bloodNow = 5;
  int32_t bloodMax = 5;
  int32_t poison = 0;      // poison the player takes per enemy phase
  int32_t poisonTime = 0;  // enemy phases the poison still lasts
  vt::Ref<MainScene> mainScene;
  vt::Ref<MainEnemy> mainEnemy;
  vt::Ref<MainUI> mainUI;
  std::array<vt::Ref<EnemyE>, 7> enemyGroup{};  // the enemy at each position, or none
  std::vector<vt::Ref<MainTile>> MoveTileG;     // the dragged line / the moved tiles
  std::vector<vt::Ref<vt::Node>> BackTileG;     // the 25 background cells

 private:
  std::vector<int32_t> N_A;  // colour pool, draw side
  std::vector<int32_t> N_B;  // colour pool, used side

 public:
  int32_t VolumeID = 0;
  int32_t ChapterID = 0;
  const ChapterData* myChapter = nullptr;  // shared with the campaign table, never copied

 private:
  bool N_Key = false;  // which side of the colour pool is drawn from

 public:
  std::vector<vt::Ref<MainTile>> TileG;  // every live tile, in the order they started

  // --- The live controller ---------------------------------------------------------------
  // The controller of the play scene, or nullptr once it has been destroyed.
  static MainPlay* Self() { return _Self.get(); }

  // --- Engine calls -----------------------------------------------------------------------
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // --- Opening and the input gate ---------------------------------------------------------
  void ReadeStart();
  void SetTileBase();
  void RandomRen(int Num);
  void CreateBack();
  void CreateRen();
  void BackAllSetOnOff(bool Key);
  void touchOn();

  // --- The board: refill, drop, compaction --------------------------------------------------
  void CreateTile();
  void TileDown();
  void MoveData();
  void TileListAdd(MainTile* aEnemy);
  void TileListRemove(MainTile* aEnemy);

  // Empties MoveTileG at the start of a new touch (and forgets the cells of moved tiles that
  // were cleared).
  void ClearMoveTiles();
  // A cell counts as moved when a tile of MoveTileG stands there, or stood there when it was
  // cleared, in this turn.
  bool CountsAsMoved(const TileCell& cell) const;

  // --- Matching and clearing ---------------------------------------------------------------
  void Retrieval();
  void Delete();
  // The five-run tile at (x, y) goes off: five charges among the party, the tile is gone. A
  // tap starts the turn from here (fromTap); a clearing pass goes on by its own.
  void DeleteMaxTile(int x, int y, vt::Node* obj, bool fromTap = false);

  // --- Heroes and the attack chain --------------------------------------------------------
  void Attack();
  void ShowPow();
  void ShowSkillPow();
  void SetRenPic(int RenID, int PicID);
  void SetRenPicAll();
  void SkillClear();
  EnemyE* EnenyGetAllMax();
  EnemyE* EnenyGetMinRound();
  EnemyE* EnenyGetMaxBlood();
  EnemyE* EnenyGetMinBlood();
  void ID0_AttackAnimShow(EnemyE* enemy);
  void ID2_AttackAnimShow();
  void ID3_AttackAnimShow(EnemyE* enemy);
  vt::Routine ID4_AttackAnimShow();
  void ReplaceRen();

  // --- Enemy phase and stage end ----------------------------------------------------------
  void PoisonGo();
  void EnemyAttack();
  void Methysis();
  void Injured(float blood);
  void Die();
  void EnemyAllDie();
  void enemyalldie();
  void EnemyOver();
  void ShowWIN();
  void DieWinShow();
  void DieEndShow();
  void GoMenuAndSave();
  void GoMenu();

  // --- Effects and HUD ----------------------------------------------------------------------
  void CrteateFX(vt::Node* OBJ, float Z, const std::string& FXName);
  void CrteateFXText(vt::Node* OBJ, const vt::Vector3& OffsetPos, const std::string& FXName,
                     const vt::Color& col, const std::string& showTex,
                     const vt::Vector3& moveToPos);
  void ShowEnemyAllBlood();
  void showenemyallblood();

  // True while a link of the board's chain (opening, refill, drop, scan, clearing, compaction)
  // is scheduled and has not run yet, or a cell is empty: the board is still resolving.
  bool boardBusy() const;
  // True while any link of the turn (the board's, the attack chain, the enemy phase, the stage
  // end, the reopening of the input) is scheduled and has not run yet.
  bool turnBusy() const;
  // The play has ended: the player has fallen, the chapter is won, or an end panel shows.
  bool playOver() const;
  // The board can take a move: the play goes on, no link of the turn is on its way, and the 25
  // tiles stand at rest in their cells. The input gate opens only then.
  bool ReadyForMove() const;
  // The board's invariant, for tests and soak runs: every live tile's value is the value of its
  // cell, and every non-zero cell has exactly one live tile. It holds once the board is quiet
  // (!boardBusy() and no tile falling); between a clearing and the cleared tiles' end it may not.
  // "" when it holds, else what is wrong.
  std::string GridProblems() const;
  // The links of the turn on their way, by name.
  std::vector<std::string> linksPending() const;

  // --- For the state dump and tests ---------------------------------------------------------
  const std::vector<int32_t>& colourPoolA() const { return N_A; }
  const std::vector<int32_t>& colourPoolB() const { return N_B; }
  bool colourPoolKey() const { return N_Key; }
  // The board origin: the world position of the controller's node.
  vt::Vector3 origin() const;
  // The colour of a tile value: its remainder by 10, with the value's sign (13 -> 3, -1 -> -1).
  static int32_t ColourOf(int32_t value) { return BoardRules::ColourOf(value); }

  static void Register(vt::TypeRegistry& registry);

 private:
  static vt::Ref<MainPlay> _Self;

  // One hero's step of the attack chain: who comes next, and when (a negative wait: at once,
  // in this same step). `rests`: a hero whose figure shows it has acted once the chain moved on.
  struct HeroStep {
    int32_t next = 5;
    float wait = -1;
    int32_t rests = -1;
    static HeroStep Skip(int32_t next) { return {next, -1, -1}; }
  };
  HeroStep Hero1Strike();
  HeroStep Hero2Heal();
  HeroStep Hero3Blast();
  HeroStep Hero4Poison();
  HeroStep Hero5Volley();
  static const std::array<HeroStep (MainPlay::*)(), 5> kHeroSteps;
  // Hands the chain to the step's next hero, or past hero 5 to the enemy phase.
  void PassOn(const HeroStep& step);
  // The player loses `amount` hit points (an enemy's strike or a poison tick): the bar drops and
  // shakes, and at 0 the player falls.
  void HurtPlayer(int32_t amount);

  // Draws one value from the colour pool (a bag that hands out each entry once per round).
  int32_t DrawColour();
  // Writes the story level label once the HUD is there.
  void ShowLevelLabel();
  // The turn's delayed calls go through here, so that boardBusy() and turnBusy() know what is
  // on its way.
  void Schedule(const char* operation, float seconds);
  std::map<std::string, int, std::less<>> pending_;
  bool levelLabelShown_ = false;
  // The player has fallen in this play: the death is paid and saved once, however many strikes
  // or ticks reach 0 hit points.
  bool dieKey_ = false;
  bool wonKey_ = false;                   // the chapter is won: nothing more is played
  std::vector<TileCell> movedCellsGone_;  // last cells of moved tiles cleared this turn
};
