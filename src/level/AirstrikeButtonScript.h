#pragma once
// Sits on the airstrike button beside its Button: while a finger holds the button the gun holds its fire, so a tap
// on the button is not also a burst through the crosshair.
#include "platform/content/TypeBuilder.h"
#include "platform/core/Ref.h"
#include "platform/ui/PointerHandler.h"

namespace rl {

class GameControllerScript;

class AirstrikeButtonScript : public PointerHandler {
    RL_COMPONENT(AirstrikeButtonScript, PointerHandler)
public:
    Ref<GameControllerScript> gameController;

    void onPointerDown(const PointerEventData&) override;
    void onPointerUp(const PointerEventData&) override;
};

}  // namespace rl
