#pragma once
#include "platform/content/TypeBuilder.h"
#include "platform/scene/Component.h"
#include "platform/ui/PointerEventData.h"

namespace rl {

// Base of the components that take pointers (buttons, sliders, event triggers, game controls). The UI event
// system hands a press to the first object, from the graphic under the pointer upwards, that holds an active
// and enabled handler; every handler on that object gets the events:
// - down when the pointer goes down over it;
// - drag while that pointer moves, wherever it is;
// - up when that pointer lifts or is cancelled, always exactly once per down, even if the handler was disabled
//   or deactivated in between (so a held flag never sticks);
// - click after up, when the pointer lifted over the same object and the handler is still active and enabled.
class PointerHandler : public Component {
    RL_COMPONENT(PointerHandler, Component)
public:
    ~PointerHandler() override = 0;

    virtual void onPointerDown(const PointerEventData&) {}
    virtual void onPointerDrag(const PointerEventData&) {}
    virtual void onPointerUp(const PointerEventData&) {}
    virtual void onPointerClick(const PointerEventData&) {}
};

}  // namespace rl
