#pragma once

// The endless-mode page's buttons: three heroes drawn at random each stage, or all five; and,
// when the replay of the run that set the record is kept, one to watch it (its node
// "WatchRecord" is shown only then).

#include "Engine/Component.h"

namespace vt {
class TypeRegistry;
}

class UI_InfinitePlay : public vt::Component {
 public:
  // Click, save, then the scene "Infinite3" (or "Infinite5") 0.5 s later.
  void But_GoPlay3();
  void But_GoPlay5();
  void GoPlay3();
  void GoPlay5();
  // Plays the record's replay, then comes back to the menu.
  void But_WatchRecord();

  void Start() override;

  static void Register(vt::TypeRegistry& registry);
};
