#pragma once
#include "platform/math/Vector2.h"
#include "platform/ui/Rect.h"

namespace rl {

class AdOverlay;
class AtlasTexture;
class InGameReviewDialog;
class TextLayout;
class UiBatcher;

// The on-screen side of the local services: the simulated ad's video overlay and the review dialog. Both are
// modal: while one is up it takes every press and the game underneath gets none. The layout is pure
// arithmetic on the logical screen size, so whoever needs to find a button (tests, an automated player) can
// ask for the same rectangles the drawing uses.
class ServiceOverlayView {
public:
    struct AdLayout {
        Rect video, closeButton, progressBar;
    };
    struct ReviewLayout {
        Rect panel, stars[5], submitButton, dismissButton;
    };
    static AdLayout adLayout(Vector2 screen);
    static ReviewLayout reviewLayout(Vector2 screen);

    ServiceOverlayView(AdOverlay* ad, InGameReviewDialog* review) : ad_(ad), review_(review) {}

    bool active() const;
    // A completed press (released at this logical point): the close button, the video, a star, submit or
    // dismiss. True when an overlay was up (the press is used up either way).
    bool press(Vector2 logical, Vector2 screen);
    void draw(UiBatcher& batcher, AtlasTexture& textures, TextLayout& layout, Vector2 screen, double realTime) const;

private:
    AdOverlay* ad_;
    InGameReviewDialog* review_;
};

}  // namespace rl
