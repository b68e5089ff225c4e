#include "ui/StageProgressUIScript.h"

#include "platform/ui/Image.h"

namespace rl {

RL_REGISTER_COMPONENT(StageProgressUIScript)

void StageProgressUIScript::describe(TypeBuilder<StageProgressUIScript>& t) {
    t.field("greenSprite", &StageProgressUIScript::greenSprite)
        .field("barimage", &StageProgressUIScript::barimage)
        .method("showBar", &StageProgressUIScript::showBar)
        .method("hideBar", &StageProgressUIScript::hideBar);
}

void StageProgressUIScript::showBar() {
    if (GameObject* bar = barimage.get()) bar->setActive(true);
}

void StageProgressUIScript::hideBar() {
    if (GameObject* bar = barimage.get()) bar->setActive(false);
}

void StageProgressUIScript::updateGreenSpriteProgress(float) {
    // The marker has no progress display.
}

}  // namespace rl
