#include "platform/ui/Slider.h"

#include <algorithm>

#include "platform/math/Mathf.h"
#include "platform/ui/UiLayout.h"

namespace rl {

RL_REGISTER_COMPONENT(Slider)

void Slider::describe(TypeBuilder<Slider>& t) {
    t.field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue)
        .field("value", &Slider::value_)
        .field("onValueChanged", &Slider::onValueChanged)
        .field("fillRect", &Slider::fillRect)
        .field("handleRect", &Slider::handleRect);
}

void Slider::awake() {
    onValueChanged.reportProblems(*this, "onValueChanged");
    value_ = clampToRange(value_);
    updateVisuals();
}

float Slider::clampToRange(float v) const {
    return Mathf::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
}

float Slider::value() const {
    return clampToRange(value_);
}

void Slider::setValue(float v) {
    float before = value();
    setValueWithoutNotify(v);
    if (value_ != before) onValueChanged.invoke(*this, "onValueChanged");
}

void Slider::setValueWithoutNotify(float v) {
    value_ = clampToRange(v);
    updateVisuals();
}

float Slider::normalizedValue() const {
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    return hi > lo ? (value() - lo) / (hi - lo) : 0.0f;
}

void Slider::setFromPointer(const PointerEventData& e) {
    if (!isInteractable()) return;
    UiFrame f = UiLayout::frameOf(*gameObject());
    Vector2 local;
    if (!f.toLocal(e.position, local) || f.localRect.width <= 0) return;
    float t = Mathf::clamp01((local.x - f.localRect.xMin()) / f.localRect.width);
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    setValue(lo + (hi - lo) * t);
}

void Slider::updateVisuals() {
    float t = normalizedValue();
    if (RectTransform* fill = fillRect.get()) fill->anchorMax.x = t;
    if (RectTransform* handle = handleRect.get()) handle->anchorMin.x = handle->anchorMax.x = t;
}

}  // namespace rl
