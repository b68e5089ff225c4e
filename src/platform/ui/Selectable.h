#pragma once
#include "platform/ui/PointerHandler.h"

namespace rl {

// A control that can be switched off: a non-interactable control still takes the pointer (nothing behind it
// reacts) but does nothing.
class Selectable : public PointerHandler {
    RL_COMPONENT(Selectable, PointerHandler)
public:
    bool interactable = true;

    ~Selectable() override = 0;

    // Active, enabled, interactable, and no enabled canvas group above says otherwise.
    bool isInteractable() const;
};

}  // namespace rl
