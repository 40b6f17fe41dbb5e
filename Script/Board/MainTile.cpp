#include "Script/Board/MainTile.h"

#include <cmath>
#include <string>

#include "Engine/Engine.h"
#include "Engine/Log.h"
#include "Engine/MeshRenderer.h"
#include "Engine/Node.h"
#include "Engine/Resources.h"
#include "Engine/TypeRegistry.h"
#include "Script/Audio/Muisc_Sound.h"
#include "Script/Play/MainPlay.h"
#include "Script/Tween/MiniItween.h"

using BoardRules::OnBoard;

namespace {

// The board's mask: nothing of a tile shows above the board's top edge (a new tile falling in
// from behind the hero row stays hidden until it enters the board). A little headroom keeps a
// lifted tile of the top row whole.
constexpr float kMaskTop = 4.5f + 0.08f;

void ApplyMask(vt::Node& node, const vt::Rect& mask) {
  for (auto* renderer : node.GetComponents<vt::MeshRenderer>()) renderer->clip = mask;
  for (const auto& child : node.children()) ApplyMask(*child, mask);
}

void SetMask(vt::Node& node, bool on) {
  vt::Rect mask;
  if (on)
    if (MainPlay* play = MainPlay::Self()) {
      const vt::Vector3 o = play->origin();
      mask = vt::Rect(o.x - 50, o.y - 50, 100, 50 + kMaskTop);
    }
  ApplyMask(node, mask);
}

}  // namespace

void MainTile::Awake() {
  SetMask(node(), true);
  SetLit(false);
}

void MainTile::SetLit(bool lit) {
  lit_ = lit;
  // Dimmed, yet every colour still tells from the others.
  const vt::Color colour = lit ? vt::Color{1, 1, 1, 1} : vt::Color{0.72f, 0.72f, 0.72f, 1};
  if (auto* renderer = node().GetComponent<vt::MeshRenderer>())
    renderer->material()->SetColor(colour);
}

void MainTile::Start() {
  if (MainPlay* play = MainPlay::Self()) {
    play->TileListAdd(this);
    listed_ = true;
  }
}

void MainTile::OnDestroy() {
  if (auto* sound = Muisc_Sound::Self()) sound->Play(SoundType::TILE_Delete, 0);
  if (MainPlay* play = MainPlay::Self()) {
    play->ShowPow();
    OnDestory();
  }
}

void MainTile::OnDestory() {
  if (!listed_) return;
  if (MainPlay* play = MainPlay::Self()) play->TileListRemove(this);
  listed_ = false;
}

void MainTile::Down() {
  MainPlay* play = MainPlay::Self();
  if (!play) return;
  MiniItween::DeleteType(&node(), MiniItween::Type::Move);
  const vt::Vector3 local = node().localPosition();
  if (play->oneStartReadyKey) {
    node().SetLocalPosition({local.x, static_cast<float>(TilePos.y), local.z});
    return;
  }
  const float distance = std::abs(local.y - static_cast<float>(TilePos.y));
  if (distance == 0) return;
  if (!TileStart_Key)
    DownMove();
  else {
    downPending_ = true;
    Invoke("DownMove", play->DownTime / distance);
  }
}

void MainTile::DownMove() {
  downPending_ = false;
  MainPlay* play = MainPlay::Self();
  if (!play) return;
  MiniItween::MoveTo(&node(),
                     vt::Vector3(static_cast<float>(TilePos.x), static_cast<float>(TilePos.y), 0),
                     play->DownTime, MiniItween::EasingType::Normal, false);
}

bool MainTile::moving() const {
  return downPending_ || node().GetComponent<MiniItween>() != nullptr;
}

void MainTile::UpV() {
  MainPlay* play = MainPlay::Self();
  if (!play || !OnBoard(TilePos)) return;
  play->TileDATA[TilePos.x][TilePos.y] = Value;
}

void MainTile::Retrieval() {
  MainPlay* play = MainPlay::Self();
  if (!play) return;
  // A cell that stands in no run (off the board, empty, blank) leaves the last count alone.
  if (const int32_t run = BoardRules::RunThrough(play->TileDATA, TilePos)) Friend = run;
}

void MainTile::Delete() {
  MainPlay* play = MainPlay::Self();
  if (!play || Friend < 3) return;
  const int32_t c = MainPlay::ColourOf(Value);
  const bool onBoard = OnBoard(TilePos);

  if (play->oneStartReadyKey) {
    if (onBoard) play->TileDATA[TilePos.x][TilePos.y] = 0;
    vt::Destroy(&node());
    return;
  }

  node().Translate({0, 0, -1});
  SetMask(node(), false);  // a cleared tile flies up to its hero, over the board's edge
  MiniItween::DeleteType(&node(), MiniItween::Type::Move);  // a line still easing in stops
  if (onBoard) play->TileDATA[TilePos.x][TilePos.y] = 0;
  if (c > 5) {
    play->DeleteMaxTile(TilePos.x, TilePos.y, &node(), false);
  } else if (c >= 1) {
    if (vt::Node* hero = play->RenGroup[c - 1].get())
      MiniItween::MoveTo(&node(), hero->position(), 0.9f * play->UpTime,
                         MiniItween::EasingType::Normal, true);
    play->playerPower[c - 1] += 0.5f;
    if (static_cast<float>(Value) * 0.1f > 1) {
      if (c == 3)
        play->playerSkill[2] += play->playerSkill_Base[2];
      else
        play->playerSkill[c - 1] += 1;
    }
  }
  vt::Destroy(&node(), play->UpTime);

  // A run of four or five that the player's move made leaves a tile behind.
  const bool moved = play->CountsAsMoved(TilePos);
  const int32_t newValue = BoardRules::LeftBehind(Value, Friend, moved);
  if (newValue == 0) return;
  if (newValue != 6) {
    // One special tile per run of four: the other moved tiles of the run now count as three.
    for (const auto& other : play->MoveTileG) {
      if (other && other.get() != this && !(other->TilePos == TilePos) && other->Friend == 4)
        other->Friend = 3;
    }
  }
  const std::string path = "Tile/Tile" + std::to_string(newValue);
  const vt::Prefab* prefab = engine().resources().Load(path);
  if (!prefab) {
    if (newValue == 6) engine().log().Warning("块Tile" + std::to_string(6) + "丢失");
    return;
  }
  vt::Node* made = engine().Instantiate(*prefab, node().position() + vt::Vector3(0, 0, 1.5f),
                                        vt::IdentityRotation(), node().parent());
  if (!made) return;
  if (auto* tile = made->GetComponent<MainTile>()) {
    tile->TilePos = TilePos;
    tile->Value = newValue;
    tile->Friend = 0;
    tile->TileStart_Key = false;
  }
  if (onBoard) play->TileDATA[TilePos.x][TilePos.y] = newValue;
}

void MainTile::Register(vt::TypeRegistry& registry) {
  registry.Add<MainTile>("MainTile")
      .Field("TileStart_Key", &MainTile::TileStart_Key)
      .Field("TilePos", &MainTile::TilePos)
      .Field("Friend", &MainTile::Friend)
      .Field("Value", &MainTile::Value)
      .Operation("Down", &MainTile::Down)
      .Operation("DownMove", &MainTile::DownMove)
      .Operation("UpV", &MainTile::UpV)
      .Operation("Retrieval", &MainTile::Retrieval)
      .Operation("Delete", &MainTile::Delete)
      .Operation("OnDestory", &MainTile::OnDestory);
}
