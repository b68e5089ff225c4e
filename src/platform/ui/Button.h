#pragma once
#include <functional>

#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace rl {

// A press-and-release over the button calls onClick, when the button is interactable.
class Button : public Selectable {
    RL_COMPONENT(Button, Selectable)
public:
    UiEvent onClick;

    void awake() override;
    void onPointerClick(const PointerEventData&) override { click(); }

    // Fires onClick as a tap would: only when the button is interactable.
    void click();

    // Told of every click that fires, whichever button: the desktop client plays the click sound through it.
    static void setClickListener(std::function<void()> listener);
};

}  // namespace rl
