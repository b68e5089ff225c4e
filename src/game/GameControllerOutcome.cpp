// How a level ends: the copter's death, the failure screen and its replays, the result screen's money.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "game/GameControllerHelpers.h"
#include "game/GameControllerScript.h"
#include "level/LevelController.h"
#include "platform/camera/Camera.h"
#include "platform/core/Log.h"
#include "platform/graphics/Animator.h"
#include "platform/math/Mathf.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "player/PlayerMC.h"
#include "player/PropsContainer.h"
#include "services/AdvManager.h"
#include "services/AnalyticsChannels.h"
#include "services/StatisticManager.h"
#include "ui/BaseCanvasController.h"
#include "ui/MainMenuCanvasController.h"
#include "ui/MissionCompleteScreen.h"
#include "ui/ScreenEffects.h"
#include "ui/UnlockPanelController.h"

namespace rl {

using namespace gamecontroller;

// --- level outcome ------------------------------------------------------------------------------------------------

void GameControllerScript::copterDestroyed() {
    // The effects and timers start first and the state changes afterwards, so code run by this
    // call still sees the earlier state.
    onCopterDestroyed();
    gameState = GameState::CopterDestroyed;
}

void GameControllerScript::onLevelFail() {
    gameState = GameState::LevelFail;
    // Called by name, so the string must match describe. A plain failure waits 2 seconds for the
    // screen, a destroyed copter 3.
    if (Scheduler* s = scheduler()) s->invoke(this, "showMissionFailedCanvas", 2);
}

void GameControllerScript::showMissionFailedCanvas() {
    setActive(missionFailedCanvas, true);
}

// Runs by name 0.15 seconds after the copter's death. The propellers, the camera and the fall are
// independent parts: a missing camera marker does not stop the fall, while a missing end marker
// stops only the fall.
void GameControllerScript::startDeathCopterAnimations() {
    if (CopterScript* c = copterOf(copterObject.get())) {
        // The propellers wind down as it falls, the rear one slower.
        auto spin = [](GameObject* g, float speed) {
            if (Animator* a = g ? g->getComponent<Animator>() : nullptr) {
                // The animator must be running for the new speed to show, so it is enabled first.
                a->setEnabled(true);
                a->speed = speed;
            }
        };
        for (const Ref<GameObject>& p : c->mainPropellers)
            spin(p.get(), 0.3f);
        spin(c->rearPropeller.get(), 0.2f);
        c->playDeatsFXs();
    }
    if (Camera* cam = mainCamera.get(); cam && copterDestroyCameraPosition) {
        const Transform& marker = copterDestroyCameraPosition->transform();
        Tweens::moveTo(cam->transform(), marker.position(), 2)->setEase(Ease::InOutSine);
        Tweens::rotateTo(cam->transform(), marker.eulerAngles(), 2)->setEase(Ease::OutCubic);
    }
    GameObject* copter = copterObject.get();
    if (!copter || !copterDeathEndPosition) return;
    // Tweens may be bound to the transform or to the object itself. Both are stopped, or an older
    // one would pull the copter against the fall.
    Tweens::kill(&copter->transform());
    Tweens::kill(copter);
    const Transform& end = copterDeathEndPosition->transform();
    Sequence* fall = Tweens::sequence();
    // The position is a world one, the rotation below a local one. Both take 5 seconds, so the
    // fall goes on behind the failure screen, which appears about 3 seconds after the death.
    fall->append(Tweens::moveTo(copter->transform(), end.position(), 5)->setEase(Ease::InCubic));
    fall->join(Tweens::localRotateTo(copter->transform(), end.localEulerAngles(), 5)->setEase(Ease::InCubic));
    // Keeps the fall within reach after this method returns.
    copterDeathSeq = TweenHandle<Sequence>(fall);
}

void GameControllerScript::onReplayButton() {
    // No context: the replay video's reward arrives as None and replays.
    if (AdvManager* ads = advManager.get()) ads->showRewardedOnReplayAd();
}

void GameControllerScript::onFailedReplayButton() {
    // Goes straight to the transition, with no video in between, unlike onReplayButton.
    onTransitionOnReplayLevel();
}

void GameControllerScript::onMissionCompleteButton() {
    Log::info("Mission complete Button");
    // levelMoneyRewardRecieved also comes here when it has no panel to show, so this is the common
    // way on to the next level.
    onTransitionOnNextLevel();
}

// Changes the display alone; the caller must already have changed the record's money.
void GameControllerScript::countMoneyDisplay(int oldValue, int newValue) {
    if (MainMenuCanvasController* menu = mainMenuCanvas.get()) menu->actualiseMainMoneyUI(oldValue, newValue, true, 0);
}

void GameControllerScript::onMoneyX3Button() {
    if (AdvManager* ads = advManager.get(); ads && ads->isRewardedVideoAvailable()) {
        if (Button* b = missionComplete->moneyX3Button.get()) b->interactable = false;
        // The reward arrives later and is told apart by this context, so it is set before the
        // video is asked for. Left at None, the reward would count as a replay.
        currentRewardedAdContext = RewardedAdContext::LevelCompleteX3Money;
        ads->showRewardedOnX3Money();
        return;
    }
    ScreenEffects::flashLabel(missionComplete->moneyX3AdNotReadyLabel.get());
    Log::info("RewardedVideoNotReady");
}

// Decides what follows the money: the panel for weapon 1 while that weapon is closed, then
// progress on a free unlock, and the next level when no unlock is left.
void GameControllerScript::levelMoneyRewardRecieved() {
    missionComplete->hideMoney();
    PlayerMC* record = playerMC.get();
    if (!record) return;
    if (!record->isWeaponOpened(1)) {
        LevelController* level = currentLevelController();
        // The level controller shows the panel (it owns the result screen's timeline).
        const MethodInfo* show = level ? level->typeInfo().findMethod("showWeapon1UnlockPanel") : nullptr;
        // The method is looked up by name at run time, so a level controller without it gives null
        // here instead of a build error.
        if (show) {
            show->invoke(*level, 0);
        } else {
            // Without the panel the chain must still go on, or the player is stuck on the result screen.
            Log::error("GameControllerScript: the level controller has no showWeapon1UnlockPanel; going on");
            onMissionCompleteButton();
        }
        return;
    }
    const int index = record->returnFreeUnlockIndex();
    // -1 means there is no unlock to advance, so the result screen has nothing more to show.
    if (index == -1) {
        onMissionCompleteButton();
        return;
    }
    BaseCanvasController* base = baseCanvasController.get();
    UnlockPanelController* panel = base && base->unlockPanelController
                                       ? base->unlockPanelController->getComponent<UnlockPanelController>()
                                       : nullptr;
    auto& progress = record->unlocksProgres.unlocksProgressArray;
    // Read before the increase, and newValue after it, so the panel gets both ends of the step.
    // Progress going from 20 to 45 reaches Init as 0.2 and 0.45; an index past the array counts as
    // 0.
    const float oldValue = index < static_cast<int>(progress.size())
                               ? static_cast<float>(progress[static_cast<size_t>(index)].progress)
                               : 0.0f;
    // Comes before the panel test, so the player's progress grows even when there is no panel to
    // show it.
    record->increaseUnlockValue(index);
    const float newValue = index < static_cast<int>(progress.size())
                               ? static_cast<float>(progress[static_cast<size_t>(index)].progress)
                               : 0.0f;
    if (!panel) {
        Log::error(
            "GameControllerScript: baseCanvasController.unlockPanelController has no UnlockPanelController; "
            "going on");
        onMissionCompleteButton();
        return;
    }
    panel->gameObject()->setActive(true);
    if (CanvasGroup* group = panel->gameObject()->getComponent<CanvasGroup>()) {
        // Starts from invisible, so the panel fades in over 0.2 seconds instead of popping up.
        group->alpha = 0;
        UiTweens::fadeTo(group, 1, 0.2f);
    }
    const UnlockSO* entry = propsContainer ? propsContainer->unlockAt(index) : nullptr;
    panel->Init(index, entry, oldValue / 100.0f, newValue / 100.0f);
}

void GameControllerScript::shakeMainMoney() {
    MainMenuCanvasController* menu = mainMenuCanvas.get();
    if (GameObject* bg = menu ? menu->mainMenuMoneyBG.get() : nullptr)
        Tweens::shakePosition(bg->transform(), 0.5f, 10, 10, 90, false, true);
}

void GameControllerScript::onCopterDestroyed() {
    if (CopterScript* c = copterOf(copterObject.get())) c->playMainDeathFX();
    // The strength passes through the accessibility options, so the player's shake setting applies
    // here too.
    if (Camera* cam = mainCamera.get())
        Tweens::shakePosition(cam->transform(), 0.6f, AccessibilityOptions::current().shakeStrength(0.06f), 100, 1,
                              false, true);
    if (Scheduler* s = scheduler()) {
        s->invoke(this, "startDeathCopterAnimations", 0.15f);
        s->invoke(this, "showMissionFailedCanvas", 3);
    }
    LevelController* level = currentLevelController();
    // The time is floored to whole seconds for the event: 42.9 is sent as 42. Without a level it
    // is 0.
    const float spent = level ? Time::time() - level->timeLevelStarted : 0.0f;
    AnalyticsChannels::reportEvent("level_fail", AnalyticsParams()
                                                     .add("level", playerMC ? playerMC->overalLevelsCount : 0)
                                                     .add("reason", "copter_destroyed")
                                                     .add("time_spent", static_cast<int>(std::floor(spent))));
}

void GameControllerScript::onMoneyContinueButton() {
    if (!playerMC) return;
    // Paid once per result screen: the button disables itself, and a second press before it hides pays nothing.
    if (Button* b = missionComplete->moneyContinueButton.get()) {
        if (!b->interactable) return;
        b->interactable = false;
    }
    // Kept so the display can count from the old sum to the new one, say 500 to 620 for a reward
    // of 120. The saturating add stops at the type's limit instead of wrapping round to a negative
    // sum.
    const int old = playerMC->money;
    playerMC->money = Mathf::saturatingAdd(playerMC->money, levelMoney);
    countMoneyDisplay(old, playerMC->money);
    if (statisticManager) statisticManager->sendCurrensyGainEvent("level_complete", levelMoney);
    wonLevelStepPending = true;
    // Saved before the unlock step, so the money is kept even if the game closes while a panel is
    // up.
    playerMC->savePrefs();
    levelMoneyRewardRecieved();
}

}  // namespace rl
