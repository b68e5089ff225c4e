#pragma once
#include "platform/math/Vector2.h"

namespace rl {

// Turns the aiming stick into crosshair motion that feels like a drag: nothing inside the dead zone, a gentle
// curve for small deflections (fine aim), and a speed that builds up while the stick is held far over, so a
// long sweep across the screen takes about as long as a finger's.
class PadAim {
public:
    static constexpr float deadZone = 0.2f;     // of full deflection: a resting stick drifts less than this
    static constexpr float baseSpeed = 900.0f;  // logical pixels per second at full deflection
    static constexpr float maxSpeed = 2200.0f;  // after the ramp
    static constexpr float rampSeconds = 0.6f;  // held past rampFrom, the speed grows to maxSpeed over this
    static constexpr float rampFrom = 0.9f;     // deflection that counts as "far over"

    // How far the crosshair moves this frame (logical pixels, y up) for the stick's value and the frame's real
    // time.
    Vector2 step(Vector2 stick, float seconds);
    void reset() { heldFar_ = 0; }
    float heldFarSeconds() const { return heldFar_; }

private:
    float heldFar_ = 0;  // seconds the stick has stayed far over
};

}  // namespace rl
