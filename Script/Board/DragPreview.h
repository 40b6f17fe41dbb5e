#pragma once
// What letting go would do, shown while a line is held: the tiles that the first clearing pass
// would take glow, and each hero it would charge shows the power it would gain ("+1.5") over its
// figure. It reads the board's own rules on the grid as the release would leave it (the line at
// its nearest whole cells), so it follows the line cell by cell as it snaps; refills are unknown,
// so what falls in later is not foreseen. The rules are asked again only when the line snaps to
// another offset; between, each frame only keeps the glows on their tiles. Gone on release.
//
// It sits on the play controller's node beside the board's input.

#include <array>
#include <vector>

#include "Engine/Component.h"
#include "Engine/Object.h"
#include "Script/Board/BoardRules.h"

namespace vt {
class Node;
class TextMesh;
class TypeRegistry;
}  // namespace vt

class MainTile;

class DragPreview : public vt::Component {
 public:
  void Update() override;
  void OnDestroy() override;

  // A line is held: the preview is up (with no cells while the line rests in its own cells).
  bool shown() const { return shown_; }
  // The first pass letting go now would make (cells of the grid after the move).
  const BoardRules::Pass& pass() const { return pass_; }
  // How many times the rules were asked: once per snapped offset of a hold.
  long passes() const { return passes_; }

  // "+1.5", "+2": a charge as the labels show it.
  static std::string PowerText(float power);

  static void Register(vt::TypeRegistry& registry);

 private:
  void Recompute(bool moved, const BoardRules::Move& move);
  void Place();
  void Hide();
  vt::Node* Make(const char* prefab);

  bool shown_ = false;
  bool moved_ = false;
  BoardRules::Move move_;
  BoardRules::Grid grid_{};
  BoardRules::Party party_{};
  BoardRules::Pass pass_;
  long passes_ = 0;
  std::vector<vt::Ref<MainTile>> targets_;   // the tile that will stand in each cleared cell
  std::vector<vt::Ref<vt::Node>> glows_;     // a pool, one per glowing tile at most
  std::array<vt::Ref<vt::Node>, 5> labels_;  // the "+1.5" over each hero
  float pulse_ = 0;
};
