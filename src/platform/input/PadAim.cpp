#include "platform/input/PadAim.h"

#include <algorithm>

namespace rl {

Vector2 PadAim::step(Vector2 stick, float seconds) {
    const float m = std::min(stick.magnitude(), 1.0f);
    if (m <= deadZone || seconds <= 0) {
        if (m <= deadZone) heldFar_ = 0;
        return {};
    }
    // Rescaled so motion starts from zero at the dead zone's edge, then squared for precision near the centre.
    const float t = (m - deadZone) / (1 - deadZone);
    // The ramp counts the time held before this frame, so the first frame moves at the base speed.
    const float ramp = m >= rampFrom ? std::min(heldFar_ / rampSeconds, 1.0f) : 0.0f;
    heldFar_ = m >= rampFrom ? heldFar_ + seconds : 0;
    const float speed = baseSpeed + (maxSpeed - baseSpeed) * ramp;
    return stick.normalized() * (t * t * speed * seconds);
}

}  // namespace rl
