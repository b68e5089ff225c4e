#pragma once
#include "platform/ui/PointerHandler.h"
#include "platform/ui/UiEvent.h"

namespace rl {

// Pointer events of an element wired to methods in content (a hold button: down sets a flag, up clears it).
class EventTrigger : public PointerHandler {
    RL_COMPONENT(EventTrigger, PointerHandler)
public:
    UiEvent pointerDown;
    UiEvent pointerUp;
    UiEvent pointerClick;

    void awake() override;
    void onPointerDown(const PointerEventData&) override { pointerDown.invoke(*this, "pointerDown"); }
    void onPointerUp(const PointerEventData&) override { pointerUp.invoke(*this, "pointerUp"); }
    void onPointerClick(const PointerEventData&) override { pointerClick.invoke(*this, "pointerClick"); }
};

}  // namespace rl
