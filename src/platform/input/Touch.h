#pragma once
#include "platform/input/TouchPhase.h"
#include "platform/math/Vector2.h"

namespace rl {

// One finger on the screen as seen in this frame. Positions are logical screen pixels, origin bottom-left, y up.
struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;  // since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace rl
