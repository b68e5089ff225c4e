#include "platform/ui/Image.h"

#include "platform/math/Mathf.h"

namespace rl {

RL_REGISTER_COMPONENT(Image)

void Image::describe(TypeBuilder<Image>& t) {
    t.field("sprite", &Image::sprite)
        .field("fillAmount", &Image::fillAmount_)
        .field("fillMethod", &Image::fillMethod)
        .field("fillOrigin", &Image::fillOrigin)
        .field("fillClockwise", &Image::fillClockwise);
}

void Image::awake() {
    setFillAmount(fillAmount_);
}  // content may hold any number

void Image::setFillAmount(float value) {
    fillAmount_ = Mathf::clamp01(value);
}

}  // namespace rl
