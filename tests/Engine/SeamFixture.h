#pragma once
// Set-up for the tests of the engine's seam (cameras, colliders, drawing, UI, sound): the engine
// fixture with the engine's component types registered, and small helpers to build a scene.

#include <string>

#include "Engine/EngineTypes.h"
#include "Engine/TypeRegistry.h"
#include "tests/Engine/EngineFixture.h"

namespace vt::test {

class SeamTest : public EngineTest {
 protected:
  SeamTest() { RegisterEngineTypes(TypeRegistry::Global()); }

  // Builds a node tree from a template given as JSON text.
  Node* Make(const std::string& json) {
    engine().resources().Override("Test/Made", Json::parse(json));
    return engine().Instantiate(*engine().resources().Load("Test/Made"));
  }

  // One press or release (or a move) reaching the engine on the next frame.
  void Pointer(PointerEvent::Kind kind, float x, float y) {
    platform_.InjectPointer({kind, {x, y}});
  }
  void Tap(float x, float y) {
    Pointer(PointerEvent::Kind::Down, x, y);
    Frames(1);
    Pointer(PointerEvent::Kind::Up, x, y);
    Frames(1);
  }
};

}  // namespace vt::test
