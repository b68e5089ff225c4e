#include "ui/ScreenEffects.h"

#include <algorithm>

#include "platform/core/Ref.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/DisplayComfort.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"

namespace rl {

void ScreenEffects::flashLabel(Text* label, const Flash& flash) {
    if (!label) return;
    label->gameObject()->setActive(true);
    Tweens::kill(label);
    // With reduced flashes the label comes up gently, stays long enough to read and fades slowly: no blink.
    const bool calm = DisplayComfort::reducedFlashes;
    label->color.a = calm ? 0.0f : 200.0f / 255.0f;
    Sequence* s = Tweens::sequence();
    s->setTarget(label);
    s->append(UiTweens::fadeTo(label, flash.rise, calm ? std::max(flash.riseTime, calmRiseSeconds) : flash.riseTime));
    if (calm) s->appendInterval(calmHoldSeconds);
    Tween* fade = UiTweens::fadeTo(label, 0, calm ? std::max(flash.fadeTime, calmFadeSeconds) : flash.fadeTime);
    if (flash.fadeEase != Ease::Unset) fade->setEase(flash.fadeEase);
    s->append(fade);
}

void ScreenEffects::showGlowRings(GameObject* ring1, GameObject* ring2) {
    struct Ring {
        GameObject* object;
        float wait;
        float grow;
    };
    for (const Ring& r : {Ring{ring1, 0.02f, 0.05f}, Ring{ring2, 0.01f, 0.06f}}) {
        if (!r.object) continue;
        Transform& t = r.object->transform();
        Tweens::kill(&t);
        const Vector3 scale = t.localScale();
        Ref<GameObject> keep(r.object);
        Sequence* ring = Tweens::sequence();
        ring->setTarget(r.object);
        ring->append(Tweens::scaleTo(t, Vector3::zero(), 0.01f));
        ring->appendInterval(r.wait);
        ring->appendCallback([keep] {
            if (GameObject* o = keep.get()) o->setActive(true);
        });
        ring->append(Tweens::scaleTo(t, scale, r.grow)->setEase(Ease::OutBack));
    }
}

}  // namespace rl
