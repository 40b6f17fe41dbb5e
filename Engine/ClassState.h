#pragma once
// Class-level state (static members of the game's classes: the loaded save record, the built-in
// tables, a controller's `Self`) survives scene changes for the whole process. Each class that
// has such state registers, once, a function that puts it back to how the program started, so
// that a test process (or a fresh game in the same process) can reset everything with one call
// instead of keeping a hand-written list:
//
//   const bool MainPlay::kResetRegistered =
//       vt::ClassState::OnReset("MainPlay", [] { MainPlay::_Self = nullptr; });
//
// Registration happens during static initialisation or at any later time; ResetAll runs every
// registered function in the order they were registered.

#include <functional>
#include <string>
#include <vector>

namespace vt {

class ClassState {
 public:
  // Adds a reset for the class named `owner` (the name appears in messages). Returns true, so it
  // can initialise a static constant. A second reset under the same owner name replaces the first.
  static bool OnReset(std::string owner, std::function<void()> reset);
  // Runs every registered reset.
  static void ResetAll();
  // The owners registered so far, in registration order.
  static std::vector<std::string> Owners();

 private:
  struct Entry {
    std::string owner;
    std::function<void()> reset;
  };
  static std::vector<Entry>& Entries();
};

}  // namespace vt
