#pragma once
// Accessibility options for one test: current() answers them until the guard goes, then the defaults again. Made
// after the scene is loaded, since a player record taking part in the scene makes its own options current.
#include "platform/ui/DisplayComfort.h"
#include "player/AccessibilityOptions.h"

namespace rl::test {

class ScopedAccessibility {
public:
    explicit ScopedAccessibility(const AccessibilityOptions& options) : options_(options) {
        AccessibilityOptions::setCurrent(&options_);
        options_.applyToDisplay();
    }
    ~ScopedAccessibility() {
        AccessibilityOptions::setCurrent(nullptr);
        DisplayComfort::reset();
    }
    ScopedAccessibility(const ScopedAccessibility&) = delete;
    ScopedAccessibility& operator=(const ScopedAccessibility&) = delete;

    // Changes here reach what reads current() at once; the display's share (flash dimming, text scale) only
    // through the constructor.
    AccessibilityOptions& options() { return options_; }

private:
    AccessibilityOptions options_;
};

inline AccessibilityOptions withColorBlindSides() {
    AccessibilityOptions o;
    o.colorBlindSides = 1;
    return o;
}

}  // namespace rl::test
