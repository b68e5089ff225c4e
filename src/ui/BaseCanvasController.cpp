#include "ui/BaseCanvasController.h"

#include "game/GameControllerScript.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace rl {

RL_REGISTER_COMPONENT(BaseCanvasController)

void BaseCanvasController::describe(TypeBuilder<BaseCanvasController>& t) {
    t.field("gameControllerScript", &BaseCanvasController::gameControllerScript)
        .field("startButton", &BaseCanvasController::startButton)
        .field("moneyBlock", &BaseCanvasController::moneyBlock)
        .field("continueButton", &BaseCanvasController::continueButton)
        .field("continueButtonText", &BaseCanvasController::continueButtonText)
        .field("changeWeaponCanvas", &BaseCanvasController::changeWeaponCanvas)
        .field("unlockPanelController", &BaseCanvasController::unlockPanelController)
        .field("shopCanvasController", &BaseCanvasController::shopCanvasController);
}

}  // namespace rl
