#pragma once
// One pin of the level strip. The base image always shows; the other four follow their flags.
#include "platform/content/TypeBuilder.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace rl {

class Image;

class ProgressPinScript : public Component {
    RL_COMPONENT(ProgressPinScript, Component)
public:
    Ref<Image> baseImage;
    Ref<Image> completeImage;
    Ref<Image> currentImage;
    Ref<Image> skullImage;  // the act's last level
    Ref<Image> airStrikeImage;

    void actualise(bool isCurrent, bool isComplete, bool isLast, bool isAirstrike);
};

}  // namespace rl
