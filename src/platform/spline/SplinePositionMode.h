#pragma once
#include "platform/content/EnumNames.h"

namespace rl {

// What a spline follower's position and speed count: the spline parameter TF (0..1) or world units of length.
RL_ENUM(SplinePositionMode, Relative, Absolute)

}  // namespace rl
