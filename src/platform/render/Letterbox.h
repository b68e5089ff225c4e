#pragma once
#include "platform/math/Vector2.h"

namespace rl {

// Fits the logical screen (1080 × 1920 by default) into a window of any size keeping its aspect, centred, with
// bars on the two free sides. Window coordinates are SDL's: pixels from the top-left, y down. Logical
// coordinates are the game's: pixels from the bottom-left, y up.
class Letterbox {
public:
    struct Rect {
        int x = 0, y = 0, width = 0, height = 0;  // x, y of the bottom-left corner, GL viewport style
    };

    Letterbox() = default;
    Letterbox(int logicalWidth, int logicalHeight, int windowWidth, int windowHeight);

    int logicalWidth() const { return logicalWidth_; }
    int logicalHeight() const { return logicalHeight_; }
    int windowWidth() const { return windowWidth_; }
    int windowHeight() const { return windowHeight_; }
    // Where the logical screen lands in the window, origin bottom-left (as glViewport takes it).
    const Rect& viewport() const { return viewport_; }
    // Window pixels per logical pixel.
    float scale() const { return scale_; }

    // A window point (top-left origin, y down) in logical pixels; points on the bars land outside the
    // logical screen, which callers may clamp.
    Vector2 windowToLogical(float windowX, float windowY) const;
    // A logical point in window coordinates (top-left origin, y down).
    Vector2 logicalToWindow(Vector2 logical) const;
    bool containsLogical(Vector2 logical) const;

private:
    int logicalWidth_ = 1080, logicalHeight_ = 1920;
    int windowWidth_ = 1080, windowHeight_ = 1920;
    float scale_ = 1;
    Rect viewport_{0, 0, 1080, 1920};
};

}  // namespace rl
