#pragma once
#include "platform/math/Vector2.h"

namespace rl {

// A pointer as a UI handler sees it. The mouse is pointer -1; fingers use their finger id.
struct PointerEventData {
    int pointerId = -1;
    Vector2 position;       // screen pixels now
    Vector2 pressPosition;  // where it went down
    Vector2 delta;          // since the last event of this pointer
};

}  // namespace rl
