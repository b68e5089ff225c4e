#pragma once
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/tween/Tween.h"

namespace rl {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;

// Tweens of UI elements, built on Tweens::. Each tween targets the component it moves, so it is found by that
// component when killing and dies with it; scale tweens move the element's transform and target its object.
// Start values are read when a tween starts; end values are fixed now. A missing element is logged and gets a
// tween that only waits, so a chain of options and callbacks still runs.
class UiTweens {
public:
    // The pivot's offset from its anchors (anchoredPosition), both axes or one.
    static Tween* anchorPosTo(RectTransform* rect, Vector2 end, float duration);
    static Tween* anchorPosX(RectTransform* rect, float end, float duration);
    static Tween* anchorPosY(RectTransform* rect, float end, float duration);
    // The pivot's screen position in pixels, whatever the parents' scale (moves anchoredPosition).
    static Tween* positionTo(RectTransform* rect, Vector2 screenEnd, float duration);
    // The element's local scale.
    static Tween* scaleTo(RectTransform* rect, const Vector3& end, float duration);
    static Tween* scaleTo(RectTransform* rect, float end, float duration);

    // All four channels, unclamped.
    static Tween* colorTo(Graphic* graphic, const Color& end, float duration);
    // Alpha only; the colour's RGB is kept as it is at each step.
    static Tween* fadeTo(Graphic* graphic, float endAlpha, float duration);
    static Tween* fadeTo(CanvasGroup* group, float endAlpha, float duration);
    // The end is clamped to [0, 1].
    static Tween* fillTo(Image* image, float end, float duration);
};

}  // namespace rl
