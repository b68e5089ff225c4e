#pragma once
#include "platform/input/InputState.h"
#include "platform/input/Touch.h"
#include "platform/math/Vector2.h"

namespace rl {

// The game's view of touches and the mouse for the current frame, over one shared InputState.
//
// The mouse never turns into a touch here: aiming reads the touches and falls back to the mouse only when no
// finger is down, so a synthesized touch would make the same press count twice. (A window feeder must likewise
// drop the mouse events a touch screen driver emulates.)
class Input {
public:
    static int touchCount() { return state().touchCount(); }
    static Touch getTouch(int index) { return state().getTouch(index); }
    static bool getMouseButtonDown(int button) { return state().getMouseButtonDown(button); }
    static bool getMouseButton(int button) { return state().getMouseButton(button); }
    static bool getMouseButtonUp(int button) { return state().getMouseButtonUp(button); }
    static Vector2 mousePosition() { return state().mousePosition(); }
    static bool getPadButtonDown(PadButton b) { return state().getPadButtonDown(b); }
    static bool getPadButton(PadButton b) { return state().getPadButton(b); }
    static bool getPadButtonUp(PadButton b) { return state().getPadButtonUp(b); }
    static Vector2 padStick() { return state().padStick(); }
    static bool padInUse() { return state().padInUse(); }

    // Called once per frame at the frame start, before anything reads input.
    static void beginFrame() { state().beginFrame(); }
    // The state that feeders write into.
    static InputState& state();
};

}  // namespace rl
