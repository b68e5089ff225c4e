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

namespace rl {

using namespace gamecontroller;

void GameControllerScript::unlockAirstrike() {
    airstrikeUnlocked = 1;
    if (PlayerMC* record = playerMC.get()) record->savePrefs();
}

// --- airstrike ----------------------------------------------------------------------------------------------------

void GameControllerScript::increaseAirstrikeFillcounter(float value) {
    airstrikeFillCounter += value;
    // Charging gives at most one airstrike, but never takes away what a level granted beyond that.
    if (airstrikeFillCounter >= 1) airstrikesAvailable = std::max(airstrikesAvailable, 1);
    updateAirstrikeUI();
}

void GameControllerScript::updateAirstrikeUI() {
    Image* fill = AirstrikeFillImage.get();
    const float before = fill ? fill->fillAmount() : 0.0f;
    const float charge = airstrikeFillCounter;
    if (Text* counter = airstrikeCounter.get()) {
        counter->gameObject()->setActive(false);
        counter->text = std::to_string(airstrikesAvailable);
        const float face = airstrikesAvailable > 0 ? 1.0f : 128.0f / 255.0f;
        counter->color = Color{face, face, face, 1};
    }
    if (fill) fill->setFillAmount(charge);

    if (before < 1 && charge >= 1) {
        setActive(AirstrikeAdIcon, false);
        setActive(AirstrikeStrikeBWIcon, false);
        setActive(AirstrikeStrikeIcon, true);
        const LevelController* level = currentLevelController();
        setActive(AirstrikeHintImage, level && level->isAirstrikeLevel && level->currentStageIndex == 0);
    } else if (charge < 1) {
        setActive(AirstrikeHintImage, false);
        setActive(AirstrikeStrikeBWIcon, true);
        setActive(AirstrikeAdIcon, true);
        setActive(AirstrikeStrikeIcon, false);
    }
}

void GameControllerScript::onAirStrike() {
    if (airstrikesAvailable > 0) {
        if (LevelController* level = currentLevelController()) level->applyAirStrike();
        return;
    }
    if (AdvManager* ads = advManager.get(); ads && ads->isRewardedVideoAvailable()) {
        currentRewardedAdContext = RewardedAdContext::RearmAirstrikeFromGame;
        applyTimeScale(0);  // until the video pays, fails or is closed
        ads->showRewardedOnRearmAirstrikeGame();
        return;
    }
    Text* label = adNotReadyLabel.get();
    if (!label) return;
    label->gameObject()->setActive(true);
    Tweens::kill(label);
    Sequence* flash = Tweens::sequence();
    flash->setTarget(label);
    flash->append(UiTweens::colorTo(label, Color{1, 0, 0, 1}, 0.2f));
    flash->append(UiTweens::fadeTo(label, 0, 2)->setEase(Ease::InCirc));
}

void GameControllerScript::applyTimeScale(float scale) {
    Time::setTimeScale(scale);
    Time::setFixedDeltaTime(0.02f * scale);
}

}  // namespace rl
