/*
 * Keeps one reset function per owner name in a process-wide list and runs them on request.
 */
#include "Engine/ClassState.h"

namespace vt {

std::vector<ClassState::Entry>& ClassState::Entries() {
  static std::vector<Entry> entries;  // built on first use, so static initialisers may register
  return entries;
}

bool ClassState::OnReset(std::string owner, std::function<void()> reset) {
  for (Entry& e : Entries())
    if (e.owner == owner) {
      // The entry keeps its place, so replacing a reset does not change the order in which
      // ResetAll runs.
      e.reset = std::move(reset);
      return true;
    }
  Entries().push_back(Entry{std::move(owner), std::move(reset)});
  return true;
}

void ClassState::ResetAll() {
  for (Entry& e : Entries())
    if (e.reset) e.reset();
}

std::vector<std::string> ClassState::Owners() {
  std::vector<std::string> out;
  for (const Entry& e : Entries()) out.push_back(e.owner);
  return out;
}

}  // namespace vt
