#pragma once
#include "platform/content/EnumNames.h"

namespace rl {

// Rotation tweens to Euler angles. Fast takes the shortest way per axis (an end of 360 means no motion);
// FastBeyond360 spins by the whole difference; the axis-add modes treat the angles as an amount to turn by,
// about the world (parent) axes or the object's own axes.
RL_ENUM(RotateMode, Fast, FastBeyond360, WorldAxisAdd, LocalAxisAdd)

}  // namespace rl
