#pragma once
#include "platform/content/EnumNames.h"

namespace rl {

// What a finger did since the previous frame. Ended and Canceled are reported once; the touch is gone after.
RL_ENUM(TouchPhase, Began, Moved, Stationary, Ended, Canceled)

}  // namespace rl
