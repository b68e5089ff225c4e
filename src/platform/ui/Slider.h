#pragma once
#include "platform/core/Ref.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace rl {

// A value between minValue and maxValue, set by code or by pressing and dragging along the slider (left is
// minValue, right maxValue). The optional fill and handle elements follow the value: the fill's right anchor and
// the handle's anchors move to the value's fraction of the slider's width.
class Slider : public Selectable {
    RL_COMPONENT(Slider, Selectable)
public:
    float minValue = 0;
    float maxValue = 1;  // bounds given the wrong way round are taken the right way round
    UiEvent onValueChanged;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;

    void awake() override;
    void onPointerDown(const PointerEventData& e) override { setFromPointer(e); }
    void onPointerDrag(const PointerEventData& e) override { setFromPointer(e); }

    // Always within the bounds, also after they changed.
    float value() const;
    // Clamps, then calls onValueChanged when the value changed.
    void setValue(float value);
    void setValueWithoutNotify(float value);
    // The value as a fraction of the range (0 when the range is empty).
    float normalizedValue() const;

private:
    void setFromPointer(const PointerEventData& e);
    void updateVisuals();
    float clampToRange(float v) const;
    float value_ = 0;
};

}  // namespace rl
