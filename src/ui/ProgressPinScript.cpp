#include "ui/ProgressPinScript.h"

#include "platform/ui/Image.h"

namespace rl {

RL_REGISTER_COMPONENT(ProgressPinScript)

void ProgressPinScript::describe(TypeBuilder<ProgressPinScript>& t) {
    t.field("baseImage", &ProgressPinScript::baseImage)
        .field("completeImage", &ProgressPinScript::completeImage)
        .field("currentImage", &ProgressPinScript::currentImage)
        .field("skullImage", &ProgressPinScript::skullImage)
        .field("airStrikeImage", &ProgressPinScript::airStrikeImage);
}

namespace {
// Images are switched by their enabled flag, so an image may sit on the pin's own object.
void show(const Ref<Image>& image, bool visible) {
    if (Image* i = image.get()) i->setEnabled(visible);
}
}  // namespace

void ProgressPinScript::actualise(bool isCurrent, bool isComplete, bool isLast, bool isAirstrike) {
    show(baseImage, true);
    show(completeImage, isComplete);
    show(currentImage, isCurrent);
    show(skullImage, isLast);
    show(airStrikeImage, isAirstrike);
}

}  // namespace rl
