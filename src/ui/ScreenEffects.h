#pragma once
// Small screen animations more than one screen plays: the "not ready" flash of a rewarded-video button's label
// and the two glow rings that pop in around something just unlocked.
#include "platform/tween/Ease.h"

namespace rl {

class GameObject;
class Text;

class ScreenEffects {
public:
    struct Flash {
        float rise;      // alpha the label tweens to first
        float riseTime;  // seconds
        float fadeTime;  // seconds to alpha 0
        Ease fadeEase;   // Unset keeps the tween's default
    };
    // The result screen's and the unlock panels' flash: alpha 200 of 255, then 0.75 over 0.01 s, then 0 over 0.2 s.
    static constexpr Flash notReadyFlash{0.75f, 0.01f, 0.2f, Ease::Unset};

    // With reduced flashes: up from 0 over at least this, held, then down over at least the fade.
    static constexpr float calmRiseSeconds = 0.3f;
    static constexpr float calmHoldSeconds = 1.0f;
    static constexpr float calmFadeSeconds = 1.0f;

    // Shows the label and flashes it from alpha 200 of 255; a flash still running on it is cut off.
    static void flashLabel(Text* label, const Flash& flash = notReadyFlash);
    // Each ring drops to zero scale, waits, shows and grows back to its scale (OutBack); the tweens die with the
    // ring's object.
    static void showGlowRings(GameObject* ring1, GameObject* ring2);
};

}  // namespace rl
