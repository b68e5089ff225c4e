#pragma once
#include "platform/content/EnumNames.h"

namespace rl {

// What a game controller or the keyboard asks for, whatever the device: the right trigger (or Space) fires, a face
// button (or F) calls the airstrike, the d-pad (or the arrows) and confirm/back move through menus, Start opens
// the settings.
RL_ENUM(PadButton, Fire, Airstrike, Confirm, Back, Start, Up, Down, Left, Right)
inline constexpr int PadButtonCount = 9;

}  // namespace rl
