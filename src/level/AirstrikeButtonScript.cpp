#include "level/AirstrikeButtonScript.h"

#include "game/GameControllerScript.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"

namespace rl {

RL_REGISTER_COMPONENT(AirstrikeButtonScript)

void AirstrikeButtonScript::describe(TypeBuilder<AirstrikeButtonScript>& t) {
    t.field("gameController", &AirstrikeButtonScript::gameController);
}

void AirstrikeButtonScript::onPointerDown(const PointerEventData&) {
    GameControllerScript* gc = gameController.get();
    if (!gc) {
        Log::error(name() + ": AirstrikeButtonScript.gameController: not set; the gun keeps firing under the button");
        return;
    }
    gc->isAistrikeButtonPressed = true;
}

void AirstrikeButtonScript::onPointerUp(const PointerEventData&) {
    if (GameControllerScript* gc = gameController.get()) gc->isAistrikeButtonPressed = false;
}

}  // namespace rl
