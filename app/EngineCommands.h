#pragma once
// The automation commands of the engine's seam: raw pointer events, button clicks by path and
// the list of what the UI shows; and the "sounds" and "vibrations" sections of "state".
//   {"cmd": "pointer", "action": "down" | "move" | "up", "x": px, "y": py}
//   {"cmd": "click", "path": "Canvas/Panel/Play"}
//   {"cmd": "ui"}

namespace vespertop {

class AutomationDriver;

void RegisterEngineCommands(AutomationDriver& driver);

}  // namespace vespertop
