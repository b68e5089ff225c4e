#pragma once
#include "platform/content/EnumNames.h"

namespace rl {

// How an image is cut when its fill amount is below 1. Origins: Horizontal 0 left, 1 right; Vertical 0 bottom,
// 1 top; Radial360 0 bottom, 1 right, 2 top, 3 left.
RL_ENUM(ImageFillMethod, Horizontal, Vertical, Radial360)

}  // namespace rl
