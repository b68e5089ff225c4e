#include "platform/ui/UiTweens.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace rl {
namespace {
// Stands in for a tween of an element that is not there.
Tween* missing(const char* what, float duration) {
    Log::warning(std::string("UI tween: ") + what + " of a missing element");
    return Tweens::floatTo(0, 0, duration, [](float) {});
}

Vector3 to3(Vector2 v) {
    return {v.x, v.y, 0};
}
}  // namespace

Tween* UiTweens::anchorPosTo(RectTransform* rect, Vector2 end, float duration) {
    if (!rect) return missing("anchorPosTo", duration);
    return Tweens::to(
        rect, [rect] { return to3(rect->anchoredPosition); },
        [rect](Vector3 v) {
            rect->anchoredPosition = {v.x, v.y};
        },
        to3(end), duration);
}

Tween* UiTweens::anchorPosX(RectTransform* rect, float end, float duration) {
    if (!rect) return missing("anchorPosX", duration);
    return Tweens::to(
        rect, [rect] { return rect->anchoredPosition.x; }, [rect](float x) { rect->anchoredPosition.x = x; }, end,
        duration);
}

Tween* UiTweens::anchorPosY(RectTransform* rect, float end, float duration) {
    if (!rect) return missing("anchorPosY", duration);
    return Tweens::to(
        rect, [rect] { return rect->anchoredPosition.y; }, [rect](float y) { rect->anchoredPosition.y = y; }, end,
        duration);
}

Tween* UiTweens::positionTo(RectTransform* rect, Vector2 screenEnd, float duration) {
    if (!rect) return missing("positionTo", duration);
    return Tweens::to(
        rect, [rect] { return to3(rect->position()); },
        [rect](Vector3 v) {
            rect->setPosition({v.x, v.y});
        },
        to3(screenEnd), duration);
}

Tween* UiTweens::scaleTo(RectTransform* rect, const Vector3& end, float duration) {
    if (!rect) return missing("scaleTo", duration);
    return Tweens::scaleTo(rect->transform(), end, duration);
}

Tween* UiTweens::scaleTo(RectTransform* rect, float end, float duration) {
    if (!rect) return missing("scaleTo", duration);
    return Tweens::scaleTo(rect->transform(), end, duration);
}

Tween* UiTweens::colorTo(Graphic* graphic, const Color& end, float duration) {
    if (!graphic) return missing("colorTo", duration);
    return Tweens::colorTo(
        graphic, [graphic] { return graphic->color; }, [graphic](Color c) { graphic->color = c; }, end, duration);
}

Tween* UiTweens::fadeTo(Graphic* graphic, float endAlpha, float duration) {
    if (!graphic) return missing("fadeTo", duration);
    return Tweens::fadeTo(
        graphic, [graphic] { return graphic->color; }, [graphic](Color c) { graphic->color = c; }, endAlpha, duration);
}

Tween* UiTweens::fadeTo(CanvasGroup* group, float endAlpha, float duration) {
    if (!group) return missing("fadeTo", duration);
    return Tweens::to(
        group, [group] { return group->alpha; }, [group](float a) { group->alpha = a; }, endAlpha, duration);
}

Tween* UiTweens::fillTo(Image* image, float end, float duration) {
    if (!image) return missing("fillTo", duration);
    return Tweens::fillTo(
        image, [image] { return image->fillAmount(); }, [image](float f) { image->setFillAmount(f); }, end, duration);
}

}  // namespace rl
