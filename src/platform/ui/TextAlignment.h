#pragma once
#include "platform/content/EnumNames.h"

namespace rl {

// Where a label's text sits in its rectangle.
RL_ENUM(TextAlignment, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft,
        LowerCenter, LowerRight)

}  // namespace rl
