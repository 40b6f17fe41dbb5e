#pragma once
// Extra sections of the automation's "state" reply. Each part of the game adds its own (the
// board "play" and "tiles", the enemies, the HUD, ...); "state" asks every section in the order
// they were added and puts each one that has something to say under its name.
//
//   AddStateSection(driver, "tiles", [] () -> std::optional<vt::Json> { ... });

#include <functional>
#include <optional>
#include <string>

#include "Engine/FieldCodec.h"

namespace vespertop {

class AutomationDriver;

// A section's content now, or nothing when it has none (no play scene loaded, ...).
using StateSection = std::function<std::optional<vt::Json>()>;

// Adds (or, under a name already taken, replaces) a section of the driver's "state".
void AddStateSection(AutomationDriver& driver, std::string name, StateSection section);
// Writes every section that has content into `reply`.
void AppendStateSections(const AutomationDriver& driver, vt::Json& reply);
// Forgets the driver's sections (when the driver goes away).
void ClearStateSections(const AutomationDriver& driver);

}  // namespace vespertop
