#include "platform/ui/RectTransform.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/UiLayout.h"

namespace rl {

RL_REGISTER_COMPONENT(RectTransform)

void RectTransform::describe(TypeBuilder<RectTransform>& t) {
    t.field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot)
        .field("anchoredPosition", &RectTransform::anchoredPosition)
        .field("sizeDelta", &RectTransform::sizeDelta);
}

UiFrame RectTransform::frame() const {
    return UiLayout::frameOf(*gameObject());
}

Vector2 RectTransform::position() const {
    return frame().toScreen.apply({0, 0});
}

void RectTransform::setPosition(Vector2 screenPoint) {
    Transform* parent = transform().parent();
    UiFrame parentFrame = parent ? UiLayout::frameOf(*parent->gameObject()) : UiLayout::screenFrame();
    Vector2 wanted;
    if (!parentFrame.toLocal(screenPoint, wanted)) return;  // a parent scaled to zero: nowhere to go
    Vector2 now = UiLayout::pivotInParent(parentFrame.localRect, *this);
    anchoredPosition += wanted - now;
}

}  // namespace rl
