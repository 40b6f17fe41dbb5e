#pragma once

// The reward panel: a bonus of coins computed from the coins already owned.

#include <cstdint>

#include "Engine/Component.h"
#include "Script/SceneLink.h"

namespace vt {
class Text;
class TypeRegistry;
}  // namespace vt

class ADGetCoin : public vt::Component {
 public:
  SceneLink<vt::Text> ShowCoin;  // the bonus on offer

  // 50 for up to 500 coins, else a tenth of the coins (single precision, rounded down).
  static int32_t BonusFor(uint64_t coins);
  int32_t getAddCoin() const;
  // Shows "+" and the bonus.
  void ShowAddCoin();
  // Credits the bonus, shows the new total and refreshes the menu's upgrade panel (which saves).
  void SaveAddCoin();

  static void Register(vt::TypeRegistry& registry);
};
