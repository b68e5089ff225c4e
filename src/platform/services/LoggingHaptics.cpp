#include "platform/services/LoggingHaptics.h"

#include <string>

#include "platform/core/Log.h"

namespace rl {

LoggingHaptics::Pulse LoggingHaptics::pulseOf(HapticPattern pattern) {
    // Short and light for the taps of aiming and firing, longer for the rewarding moments.
    switch (pattern) {
        case HapticPattern::Selection:
            return {0.15f, 10};
        case HapticPattern::Light:
            return {0.3f, 15};
        case HapticPattern::Soft:
            return {0.45f, 25};
        case HapticPattern::Rigid:
            return {0.8f, 20};
        case HapticPattern::Success:
            return {0.6f, 80};
    }
    return {0.0f, 0};
}

void LoggingHaptics::play(HapticPattern pattern) {
    if (!enabled_) return;
    if (Log::minimumLevel() <= LogLevel::Debug) Log::debug("haptics: " + enumName(pattern));
    if (rumble_) {
        const Pulse pulse = pulseOf(pattern);
        rumble_(pulse.strength, pulse.milliseconds);
    }
}

}  // namespace rl
