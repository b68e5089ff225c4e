#include "ui/BlueManKillLabelScript.h"

#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"

namespace rl {

RL_REGISTER_COMPONENT(BlueManKillLabelScript)

void BlueManKillLabelScript::describe(TypeBuilder<BlueManKillLabelScript>&) {}

void BlueManKillLabelScript::start() {
    Transform& tr = transform();
    Tweens::moveTo(tr, tr.position() + Vector3{0, riseUnits, 0}, lifetimeSeconds);
    Ref<GameObject> self = gameObject();
    auto vanish = [self] {
        if (GameObject* o = self.get()) o->scene().destroy(o);
    };
    if (Text* text = gameObject()->getComponent<Text>()) {
        UiTweens::fadeTo(text, 0, lifetimeSeconds)->setEase(Ease::InCirc)->onComplete(vanish);
    } else {
        // Without a label there is nothing to fade, but the object must still go.
        Log::warning("BlueManKillLabelScript on " + name() + ": no Text on its object");
        Tweens::delayedCall(lifetimeSeconds, vanish, false)->setTarget(gameObject());
    }
}

}  // namespace rl
