#pragma once
// The first play's lesson: on chapter 1's first stage a hand shows, on the real board, one drag
// that makes a run (the best move the board allows now), over and over, with one line saying
// what to do, until the player's first move. Then it goes for good: the settings file
// remembers "firstDrag", so it is shown once. It hides while a line is held and comes back
// (for the board as it then is) when a line is let go unmoved. Off when the player turned
// tips off.
//
// On its own node in the board: `Hand` draws the hand (its fingertip at the picture's upper
// left), `Caption` holds the line.

#include "Engine/Component.h"
#include "Engine/Math.h"
#include "Engine/Object.h"
#include "Script/Board/BoardRules.h"
#include "Script/Data/SceneLink.h"

namespace vt {
class TypeRegistry;
class Node;
}  // namespace vt

class TutorialHand : public vt::Component {
 public:
  SceneLink<vt::Node> Hand;                // a node with a renderer: the hand
  SceneLink<vt::Node> Caption;             // a node with a TextMesh: the line that says what to do
  float cycle = 2.0f;                      // one showing of the drag, in seconds
  vt::Vector3 tipOffset{0.28f, -0.3f, 0};  // from the fingertip to the node's centre

  static constexpr const char* kTip = "firstDrag";

  void Start() override;
  void Update() override;

  // For the automation and tests.
  bool showing() const { return showing_; }
  bool finished() const { return finished_; }
  const BoardRules::Move& move() const { return move_; }

  static void Register(vt::TypeRegistry& registry);

 private:
  void Show(bool on);
  void Finish();
  // Places the hand for time t into the showing of the move.
  void Place(float t);

  bool decided_ = false;
  bool finished_ = false;
  bool showing_ = false;
  bool sawOpen_ = false;  // the gate has been open since the hand was first shown
  float clock_ = 0;
  BoardRules::Move move_;
  vt::Vector3 from_{0, 0, 0}, to_{0, 0, 0};
};
