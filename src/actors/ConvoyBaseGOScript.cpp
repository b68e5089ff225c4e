#include "actors/ConvoyBaseGOScript.h"

#include "platform/tween/Tweens.h"

namespace rl {

RL_REGISTER_COMPONENT(ConvoyBaseGOScript)

void ConvoyBaseGOScript::describe(TypeBuilder<ConvoyBaseGOScript>& t) {
    t.field("tweenParts", &ConvoyBaseGOScript::tweenParts)
        .field("partTurn", &ConvoyBaseGOScript::partTurn)
        .field("partTurnSeconds", &ConvoyBaseGOScript::partTurnSeconds)
        .method("activateTwins", &ConvoyBaseGOScript::activateTwins);
}

void ConvoyBaseGOScript::activateTwins() {
    for (auto& ref : tweenParts) {
        GameObject* part = ref.get();
        if (!part) continue;
        Transform& t = part->transform();
        Tweens::kill(t);
        Tweens::localRotateTo(t, partTurn, partTurnSeconds, RotateMode::LocalAxisAdd)
            ->setEase(Ease::Linear)
            ->setLoops(-1, LoopType::Incremental);
    }
}

}  // namespace rl
