#pragma once

// The reward panel: a bonus of coins computed from the coins already owned. It pays one reward,
// then the next only once kRewardInterval seconds have passed on the wall clock (the moment of
// the last take is kept in the game's settings file, so quitting does not shorten the wait).
// While it waits the take button is off and the panel says how long is left; the "+N" label
// always shows what the next take pays.

#include <cstdint>
#include <string>

#include "Engine/Component.h"
#include "Script/Data/SceneLink.h"

namespace vt {
class Button;
class Text;
class TypeRegistry;
}  // namespace vt

class ADGetCoin : public vt::Component {
 public:
  SceneLink<vt::Text> ShowCoin;   // the bonus on offer
  SceneLink<vt::Text> WaitTxt;    // when the next reward comes
  SceneLink<vt::Button> TakeBut;  // the take button: on only while a reward is ready

  static constexpr int64_t kRewardInterval = 15 * 60;

  // 50 for up to 500 coins, else a tenth of the coins (single precision, rounded down).
  static int32_t BonusFor(uint64_t coins);
  int32_t getAddCoin() const;
  // Seconds of wall clock until the next reward may be taken; 0 when it may be taken now. A last
  // take that lies in the future (the clock was set back) counts as taken now.
  int64_t SecondsToNext();
  // What the panel says while it waits `seconds` (more than 0), or when a reward is ready (0).
  static std::string WaitText(int64_t seconds);
  // Shows "+" and the bonus.
  void ShowAddCoin();
  // Credits the bonus when one is ready, notes the moment, shows the new total and refreshes the
  // menu's upgrade panel (which saves). Does nothing while the panel waits.
  void SaveAddCoin();

  // Keeps the bonus, the wait and the take button current.
  void Update() override;

  static void Register(vt::TypeRegistry& registry);

 private:
  void Refresh();
};
