#pragma once
#include "platform/content/EnumNames.h"

namespace rl {

RL_ENUM(HapticPattern, Selection, Light, Soft, Rigid, Success)

// Haptic feedback with one global switch (the player's vibration setting). Playing while off does nothing.
class IHaptics {
public:
    virtual ~IHaptics() = default;

    virtual void setEnabled(bool enabled) = 0;
    virtual bool isEnabled() const = 0;
    virtual void play(HapticPattern pattern) = 0;
};

}  // namespace rl
