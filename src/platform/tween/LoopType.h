#pragma once
#include "platform/content/EnumNames.h"

namespace rl {

// How a looping tween starts its next cycle: from the start again, backwards, or from where the last one ended.
RL_ENUM(LoopType, Restart, Yoyo, Incremental)

}  // namespace rl
