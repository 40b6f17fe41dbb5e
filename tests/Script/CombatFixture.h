#pragma once
// Combat test fixture: a real play scene (PlayFixture) taken to the moment the first stage's
// enemies stand and the board is open, with helpers to replace the stage's enemies by a line-up
// of the test's own, to charge the heroes, and to wait for the enemy phase to hand the board
// back.
//
//   OpenPlay("Infinite5", Strong);
//   ASSERT_TRUE(ReachFirstStage());
//   ClearEnemies();
//   EnemyE* a = PlaceEnemy(0, {.blood = 10});
//   ...

#include <optional>
#include <string>
#include <vector>

#include "Engine/MeshRenderer.h"
#include "Engine/Node.h"
#include "Script/Combat/EnemyE.h"
#include "Script/Combat/MainEnemy.h"
#include "Script/Combat/PosGourp.h"
#include "Script/Hud/FX_KillTxt.h"
#include "Script/Hud/MainUI.h"
#include "Script/Hud/PicGroup.h"
#include "tests/Script/MoveBot.h"
#include "tests/Script/PlayFixture.h"

// The stats of an enemy the test places.
struct EnemySetup {
  float blood = 10;
  float shell = 0;
  int32_t pow = 1;
  int32_t waitRound = 5;
  int32_t waitRoundNow = 5;
  int32_t attackPoisonTime = 0;
  std::string templ = "Enemy/Enemy1";
};

class CombatFixture : public PlayFixture {
 protected:
  // Heroes strong enough to carry a test through its stages, and hit points to survive it.
  static void Strong(SaveData& save) {
    save.blood = 60;
    for (RenData& r : *save.Ren) {
      r.basePower = 8;
      r.baseSkill = 2;
    }
  }

  MainEnemy* spawner() const { return play() ? play()->mainEnemy.get() : nullptr; }
  MainUI* ui() const { return play() ? play()->mainUI.get() : nullptr; }
  bool gateOpen() const { return touch() && touch()->touch_Key; }

  // Steps until the first stage's enemies have started and the board has settled with the
  // input open.
  bool ReachFirstStage(double timeout = 20) {
    const long frames = static_cast<long>(timeout * vt::NullPlatform::kFrameRate);
    for (long i = 0; i < frames; ++i) {
      if (EnemyCount() > 0 && gateOpen() && !play()->boardBusy() && !AnyTileMoving() &&
          Tiles().size() == 25)
        return true;
      Frames(1);
    }
    return false;
  }

  int EnemyCount() const {
    int n = 0;
    if (play())
      for (const auto& e : play()->enemyGroup) n += e ? 1 : 0;
    return n;
  }
  EnemyE* Enemy(int slot) const { return play()->enemyGroup[static_cast<size_t>(slot)].get(); }

  // Removes every enemy of the stage at once (their slots empty now, the nodes at the frame's
  // end), without a death: no kill, no stage end.
  void ClearEnemies() {
    for (auto& slot : play()->enemyGroup) {
      if (EnemyE* e = slot.get()) vt::Destroy(&e->node());
      slot = nullptr;
    }
    Frames(1);
  }

  // Places an enemy in `slot` with exactly these stats (after its own start-up has run).
  EnemyE* PlaceEnemy(int slot, const EnemySetup& setup) {
    const vt::Prefab* prefab = engine().resources().Load(setup.templ);
    EXPECT_NE(prefab, nullptr) << setup.templ;
    if (!prefab) return nullptr;
    vt::Node* parent = spawner() && spawner()->enemyPosOBJ ? spawner()->enemyPosOBJ.get() : nullptr;
    vt::Node* n = engine().Instantiate(*prefab, parent);
    n->SetLocalPosition(vt::Vector3(static_cast<float>(slot) * 1.3f - 3.9f, 0.8f, 0));
    EnemyE* e = n->GetComponent<EnemyE>();
    e->posID = slot;
    Frames(1);  // its start: it registers itself and takes its stats
    e->bloodMax = e->bloodNow = setup.blood;
    e->shellMax = e->shellNow = setup.shell;
    e->shellOff_Key = false;
    e->pow = setup.pow;
    e->waitRound = setup.waitRound;
    e->waitRoundNow = setup.waitRoundNow;
    e->AttackPoisonTime = setup.attackPoisonTime;
    e->Poison = 0;
    e->PoisonTime = 0;
    return e;
  }

  // The floating numbers standing now, with their colours, in creation order of the tree walk.
  struct FloatText {
    std::string text;
    vt::Color colour;
    vt::Vector3 drift;
  };
  std::vector<FloatText> FloatTexts() {
    std::vector<FloatText> out;
    std::function<void(const vt::Node&)> walk = [&](const vt::Node& n) {
      if (n.IsDestroyRequested()) return;
      if (auto* t = n.GetComponent<FX_KillTxt>()) out.push_back({t->txt, t->col, t->ToPos});
      for (const auto& c : n.children()) walk(*c);
    };
    for (const auto& root : engine().world().roots()) walk(*root);
    return out;
  }
  bool HasFloatText(const std::string& text) {
    for (const FloatText& f : FloatTexts())
      if (f.text == text) return true;
    return false;
  }

  // Root nodes of that name standing now (effects are placed at the root, named after their
  // resource).
  int CountRoots(const std::string& name) {
    int n = 0;
    for (const auto& root : engine().world().roots())
      if (root->name == name && !root->IsDestroyRequested()) ++n;
    return n;
  }

  // The picture a hero figure shows now.
  std::string HeroPicture(int hero) {
    vt::Node* figure = play()->RenGroup[static_cast<size_t>(hero)].get();
    auto* r = figure ? figure->GetComponent<vt::MeshRenderer>() : nullptr;
    return r ? r->material()->mainTexture() : "";
  }
  std::string HeroPictureOf(int hero, int pic) {
    vt::Node* figure = play()->RenGroup[static_cast<size_t>(hero)].get();
    auto* pics = figure ? figure->GetComponent<PicGroup>() : nullptr;
    return pics ? pics->Pic.at(static_cast<size_t>(pic)) : "";
  }

  // The picture an enemy shows now.
  static std::string Picture(const EnemyE& e) {
    auto* r = e.node().GetComponent<vt::MeshRenderer>();
    return r ? r->material()->mainTexture() : "";
  }

  // Steps until the input gate is open and the board quiet again, at most `timeout` seconds;
  // the seconds it took, or nothing.
  std::optional<double> WaitGate(double timeout = 40) {
    const double start = engine().time().timeExact();
    const long frames = static_cast<long>(timeout * vt::NullPlatform::kFrameRate);
    for (long i = 0; i < frames; ++i) {
      if (gateOpen() && !play()->boardBusy() && !AnyTileMoving())
        return engine().time().timeExact() - start;
      Frames(1);
    }
    return std::nullopt;
  }

  // One move the bot picks, made by a real drag.
  void BotMove(int turn) {
    const movebot::Move m = movebot::Pick(play()->TileDATA, play()->UseKey, turn);
    Drag({static_cast<float>(m.fromX), static_cast<float>(m.fromY)},
         {static_cast<float>(m.toX), static_cast<float>(m.toY)});
  }
};
