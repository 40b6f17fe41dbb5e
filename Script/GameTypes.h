#pragma once
// Registers every component class of the engine and of the game with the type registry, so that
// scenes, prefabs, delayed calls and the automation driver can reach them by name.

namespace vt {
class TypeRegistry;
}

void RegisterGameTypes(vt::TypeRegistry& registry);
