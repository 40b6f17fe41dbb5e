#pragma once
// A hint for a player who is stuck: after kWait seconds of real time with the board open and no
// touch, one move is shown, the best the board's rules find over all 40 (the most tiles cleared
// by its first pass; among equals the line nearest the middle, then the shorter drag). Its line
// pulses and an arrow slides along the drag. Any touch hides it and starts the wait again. The
// settings' "hints" switch turns it off.
//
// Real time, not the game's clock: the wait is the player's, whatever pace the battles run at.
// It sits on the play controller's node beside the board's input.

#include <array>

#include "Engine/Component.h"
#include "Engine/Object.h"
#include "Script/Board/BoardRules.h"

namespace vt {
class Node;
class TypeRegistry;
}  // namespace vt

class MoveHint : public vt::Component {
 public:
  static constexpr float kWait = 8;  // seconds without a touch before the hint shows

  void Update() override;

  bool shown() const { return shown_; }
  const BoardRules::Move& move() const { return move_; }
  float idle() const { return idle_; }
  // The drag that performs a move, in board cells: from the line's middle cell by the offset.
  static TileCell DragFrom(const BoardRules::Move& m);
  static TileCell DragTo(const BoardRules::Move& m);

  static void Register(vt::TypeRegistry& registry);

 private:
  void Show(const BoardRules::Move& move);
  void Hide();
  void Animate(float dt);
  vt::Node* Make(const char* prefab);

  float idle_ = 0;
  bool searched_ = false;  // searched in this wait (a board with no move shows nothing)
  bool shown_ = false;
  BoardRules::Move move_;
  float phase_ = 0;
  std::array<vt::Ref<vt::Node>, 5> glows_;
  vt::Ref<vt::Node> arrow_;
};
