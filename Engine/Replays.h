#pragma once
// What the game may ask of the replays the application keeps: whether one is there and to show
// it. The application installs its own (Engine::SetReplays); without one there are none. A
// replay is named by what it is of ("record": the endless record's).

#include <string_view>

namespace vt {

class Replays {
 public:
  virtual ~Replays() = default;
  virtual bool Has(std::string_view name) = 0;
  // Plays the replay inside the running game, then loads `returnScene`. False (with a log line)
  // when it cannot be played; the game goes on as it was.
  virtual bool Watch(std::string_view name, std::string_view returnScene) = 0;
};

}  // namespace vt
