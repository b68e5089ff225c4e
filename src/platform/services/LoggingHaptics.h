#pragma once
#include <functional>
#include <utility>

#include "platform/services/IHaptics.h"

namespace rl {

// Haptics on a desktop: each pattern played while on is written to the debug log and, when a rumble hook is
// set (the desktop client's game controller), passed on as a strength in [0, 1] and a length in milliseconds.
class LoggingHaptics : public IHaptics {
public:
    using Rumble = std::function<void(float strength, int milliseconds)>;
    struct Pulse {
        float strength;
        int milliseconds;
    };

    void setEnabled(bool enabled) override { enabled_ = enabled; }
    bool isEnabled() const override { return enabled_; }
    void play(HapticPattern pattern) override;

    void setRumble(Rumble rumble) { rumble_ = std::move(rumble); }
    static Pulse pulseOf(HapticPattern pattern);

private:
    bool enabled_ = true;
    Rumble rumble_;
};

}  // namespace rl
