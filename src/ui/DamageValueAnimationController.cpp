#include "ui/DamageValueAnimationController.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"

namespace rl {

RL_REGISTER_COMPONENT(DamageValueAnimationController)

void DamageValueAnimationController::describe(TypeBuilder<DamageValueAnimationController>& t) {
    t.field("label", &DamageValueAnimationController::label);
}

DamageValueAnimationController::Style DamageValueAnimationController::styleFor(int value, float size) {
    if (value <= 10) return {Color(1, 1, 1, 1), size * 0.75f};
    if (value <= 20) return {Color(1, 0.92f, 0.016f, 1), size};
    if (value <= 40) return {Color(1, 0.647f, 0, 1), size * 1.25f};
    return {Color(0.627f, 0.125f, 0.941f, 1), size * 1.5f};
}

void DamageValueAnimationController::activate(int value, float size, const Vector3& direction, float lifetime,
                                              const Vector3& orientationTarget) {
    Text* text = label.get();
    GameObject* labelObject = text ? text->gameObject() : gameObject();
    labelObject->transform().lookAt(orientationTarget);

    const Style style = styleFor(value, size);
    if (text) {
        text->text = std::to_string(value);
        text->color = style.color;
    } else {
        Log::warning("DamageValueAnimationController on " + name() + ": label is not set");
    }
    Transform& tr = transform();
    tr.setLocalScale({style.scale, style.scale, style.scale});

    Ref<GameObject> self = gameObject();
    Sequence* seq = Tweens::sequence();
    seq->setTarget(gameObject());
    seq->append(Tweens::moveTo(tr, tr.position() + direction, lifetime)->setEase(Ease::OutCubic));
    if (text) seq->join(UiTweens::fadeTo(text, 0, lifetime)->setEase(Ease::InCubic));
    seq->onComplete([self] {
        if (GameObject* o = self.get()) o->scene().destroy(o);
    });
}

}  // namespace rl
