#pragma once
// Root component of the menu canvas. The game controller reaches the unlock panel and the shop through it; the
// other elements keep the positions they were authored with.
#include "platform/content/TypeBuilder.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace rl {

class Button;
class GameControllerScript;
class Text;

class BaseCanvasController : public Component {
    RL_COMPONENT(BaseCanvasController, Component)
public:
    Ref<GameControllerScript> gameControllerScript;
    Ref<Button> startButton;
    Ref<GameObject> moneyBlock;  // of the level-complete screen
    Ref<Button> continueButton;  // of the level-complete screen
    Ref<Text> continueButtonText;
    Ref<GameObject> changeWeaponCanvas;     // the weapon-change screen
    Ref<GameObject> unlockPanelController;  // carries the unlock panel's controller
    Ref<GameObject> shopCanvasController;   // carries the shop screen's controller
};

}  // namespace rl
