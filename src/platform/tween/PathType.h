#pragma once
#include "platform/content/EnumNames.h"

namespace rl {

// Straight segments between waypoints, or a Catmull-Rom curve through them.
RL_ENUM(PathType, Linear, CatmullRom)

}  // namespace rl
