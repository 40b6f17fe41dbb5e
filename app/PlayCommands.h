#pragma once
// The automation commands of the board, for a play scene:
//   {"cmd":"drag","from":[x,y],"to":[x,y]}   a drag from one board cell to another (fractions
//        allowed, and beyond 0..4 for a drag that wraps round), through the real input path;
//        optional "frames" (moves, default 8). Replies once the release has been handled.
//   {"cmd":"tap","cell":[x,y]}               down and up on a cell.
//   {"cmd":"pointer","action":"down"|"move"|"up","x":px,"y":py}   one raw pointer event,
//        effective on the next frame (only if no other part has registered "pointer").
//   {"cmd":"wait_input","timeout":s}         steps until the input gate is open, no tile is
//        moving and the board has nothing left to resolve (it is full), or the timeout passes:
//        {"open": true|false, "waited": seconds}. Default timeout 30 s.
// and the "state" sections "play" (the controller's fields and the input gate) and "tiles"
// (every live tile).

namespace vespertop {

class AutomationDriver;

void RegisterPlayCommands(AutomationDriver& driver);

}  // namespace vespertop
