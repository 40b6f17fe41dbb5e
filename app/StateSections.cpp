/*
 * Holds each driver's sections in one process-wide table keyed by the driver's address.
 * ClearStateSections has to run when a driver goes away, or a later one at the same address would
 * inherit its sections.
 */
#include "app/StateSections.h"

#include <map>
#include <utility>
#include <vector>

namespace vespertop {
namespace {

using Sections = std::vector<std::pair<std::string, StateSection>>;

std::map<const AutomationDriver*, Sections>& AllSections() {
  static std::map<const AutomationDriver*, Sections> sections;
  return sections;
}

}  // namespace

void AddStateSection(AutomationDriver& driver, std::string name, StateSection section) {
  Sections& list = AllSections()[&driver];
  for (auto& [existing, fn] : list) {
    if (existing == name) {
      // Replaced in place, so the section keeps its position in the reply's order.
      fn = std::move(section);
      return;
    }
  }
  list.emplace_back(std::move(name), std::move(section));
}

void AppendStateSections(const AutomationDriver& driver, vt::Json& reply) {
  auto it = AllSections().find(&driver);
  if (it == AllSections().end()) return;
  for (const auto& [name, fn] : it->second) {
    if (!fn) continue;
    // A section named like a field already in the reply overwrites it.
    if (std::optional<vt::Json> content = fn()) reply[name] = std::move(*content);
  }
}

void ClearStateSections(const AutomationDriver& driver) {
  AllSections().erase(&driver);
}

}  // namespace vespertop
