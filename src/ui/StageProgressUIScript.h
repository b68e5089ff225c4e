#pragma once
// One stage marker of the stage panel.
#include "platform/content/TypeBuilder.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace rl {

class Image;

class StageProgressUIScript : public Component {
    RL_COMPONENT(StageProgressUIScript, Component)
public:
    Ref<Image> greenSprite;    // not driven
    Ref<GameObject> barimage;  // shown under the stage being played

    void showBar();
    void hideBar();
    // The stage's progress 0..1 reaches the marker but is not shown.
    void updateGreenSpriteProgress(float progress);
};

}  // namespace rl
