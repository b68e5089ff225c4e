#pragma once
#include "platform/content/EnumNames.h"

namespace rl {

// What a spline follower does at either end of its spline: stop there, jump to the other end, or turn back.
RL_ENUM(SplineEndMode, Clamp, Loop, PingPong)

}  // namespace rl
