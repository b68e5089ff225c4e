// The airstrike panel and button, and the time-scale rule every slow motion follows.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "game/GameControllerHelpers.h"
#include "game/GameControllerScript.h"
#include "level/LevelController.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "player/PlayerMC.h"
#include "services/AdvManager.h"
#include "ui/AirstrikePanel.h"

namespace rl {

using namespace gamecontroller;

void GameControllerScript::unlockAirstrike() {
    airstrikeUnlocked = 1;
    if (PlayerMC* record = playerMC.get()) record->savePrefs();
}

// --- airstrike ----------------------------------------------------------------------------------------------------

void GameControllerScript::increaseAirstrikeFillcounter(float value) {
    // The counter itself is not capped here: 0.7 plus 0.5 gives 1.2 and one airstrike, while a
    // level that granted 3 keeps its 3.
    airstrikeFillCounter += value;
    // Charging gives at most one airstrike, but never takes away what a level granted beyond that.
    if (airstrikeFillCounter >= 1) airstrikesAvailable = std::max(airstrikesAvailable, 1);
    updateAirstrikeUI();
}

void GameControllerScript::updateAirstrikeUI() {
    // The last argument is true only in the first stage of an airstrike level, and false when
    // there is no level.
    const LevelController* level = currentLevelController();
    airstrikePanel->draw(airstrikeFillCounter, airstrikesAvailable,
                         level && level->isAirstrikeLevel && level->currentStageIndex == 0);
}

bool GameControllerScript::isAirstrikeButtonShown() const {
    const GameObject* canvas = airstrikePanel->AirstrikeCanvas.get();
    return canvas && canvas->activeInHierarchy();
}

void GameControllerScript::onAirStrike() {
    // Tries in order an airstrike in stock, a video that pays for one, and at last the not-ready
    // hint.
    if (airstrikesAvailable > 0) {
        if (LevelController* level = currentLevelController()) level->applyAirStrike();
        return;
    }
    if (AdvManager* ads = advManager.get(); ads && ads->isRewardedVideoAvailable()) {
        // The context and the pause are set before the video is requested, so both are in place
        // however soon its outcome arrives.
        currentRewardedAdContext = RewardedAdContext::RearmAirstrikeFromGame;
        applyTimeScale(0);  // until the video pays, fails or is closed
        ads->showRewardedOnRearmAirstrikeGame();
        return;
    }
    airstrikePanel->flashNotReady();
}

void GameControllerScript::applyTimeScale(float scale) {
    // The fixed step shrinks with the scale: at 0.5 it is 0.01, so slow motion keeps the same
    // number of fixed steps per real second. Setting the time scale elsewhere without the step
    // would break this ratio.
    Time::setTimeScale(scale);
    Time::setFixedDeltaTime(0.02f * scale);
}

}  // namespace rl
