// Start-up of acts and the main menu, the copter in use, level switches and the transition screen that hides them.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "game/ActControllerScript.h"
#include "game/GameControllerHelpers.h"
#include "game/GameControllerScript.h"
#include "level/LevelController.h"
#include "platform/camera/Camera.h"
#include "platform/core/Log.h"
#include "platform/graphics/RenderSettings.h"
#include "platform/locale/LocalDateTime.h"
#include "platform/math/Mathf.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "player/PlayerMC.h"
#include "services/AdvManager.h"
#include "services/InstallDate.h"
#include "services/StatisticManager.h"
#include "ui/LinearProgressCanvas.h"
#include "ui/MainMenuCanvasController.h"
#include "ui/ScreenEffects.h"
#include "ui/TransitionScreen.h"
#include "ui/TutorialCanvasScript.h"

namespace rl {

using namespace gamecontroller;

// --- start-up, acts and the main menu -----------------------------------------------------------------------------

ActControllerScript* GameControllerScript::selectedAct() const {
    // While the tutorial is not done, its act is chosen whatever currentActIndex says. A missing
    // act is logged and returned as null, which activateCurrentAct() copes with by loading no
    // level.
    if (tutorialState == 0) {
        ActControllerScript* act = tutorialAct ? tutorialAct->getComponent<ActControllerScript>() : nullptr;
        if (!act) Log::error("GameControllerScript: tutorialAct: no object with an ActControllerScript");
        return act;
    }
    // Wraps the index into 0..actCount - 1. The second modulo is for negative values, where % in
    // C++ keeps the sign: with four acts, -1 becomes 3 and 5 becomes 1. The list may hold fewer
    // acts than actCount, so its size is tested separately.
    const int slot = ((currentActIndex % actCount) + actCount) % actCount;
    if (slot >= static_cast<int>(acts.size())) {
        Log::error("GameControllerScript: acts: act " + std::to_string(currentActIndex) + " selects acts[" +
                   std::to_string(slot) + "] but only " + std::to_string(acts.size()) + " acts are set");
        return nullptr;
    }
    const Ref<GameObject>& object = acts[static_cast<size_t>(slot)];
    ActControllerScript* act = object ? object->getComponent<ActControllerScript>() : nullptr;
    if (!act)
        Log::error("GameControllerScript: acts[" + std::to_string(slot) + "]: no object with an ActControllerScript");
    return act;
}

LevelController* GameControllerScript::currentLevelController() const {
    // Null when there is no act or the act has no level, so callers need just one test.
    ActControllerScript* act = currentActController.get();
    return act ? act->currentLevelController.get() : nullptr;
}

LevelType GameControllerScript::currentLevelType() const {
    LevelController* level = currentLevelController();
    // Without a level the answer is Common, so the type must be read before a level is torn down
    // if it matters.
    return level ? level->levelType : LevelType::Common;
}

// Brings up the main menu with the selected act's level behind it. switchToNextLevel() and
// replayLevel() call it once the old level is gone and the position is settled. The order inside
// matters: the scene is reset, then the act is chosen, then the copter and weapon are put in
// place, and the level is activated after them.
void GameControllerScript::activateCurrentAct() {
    PlayerMC* record = playerMC.get();
    setActive(startGameCanvas, true);
    setActive(mainMenuCanvas, true);
    if (record && record->shopFingerCount <= 1 && record->returnWeaponCurrentUnlockValue(1) == 200)
        showShopOpenFinger(2);
    reportEvent("main_menu");

    if (GameObject* rig = mainGO.get()) placeAt(rig->transform(), baseMainCamPosition);
    // Stopped before the copter is reset, so that a death sequence still running cannot act on it
    // afterwards.
    copterDeathSeq.kill(false);
    if (GameObject* copter = copterObject.get()) {
        copter->transform().setLocalPosition(Vector3::zero());
        copter->transform().setLocalEulerAngles(Vector3::zero());
        if (CopterScript* c = copterOf(copter)) c->stopDeathFX();
    }
    setCopterPropellers(copterObject.get(), true, 0.6f);
    if (Camera* cam = startCamera.get()) placeAt(cam->transform(), baseStartCamPosition);
    setCopterGunnerVisible(copterObject.get(), true);

    ActControllerScript* act = selectedAct();
    // Stored even when null, so that currentLevelController() does not go on reporting a level of
    // the previous act. The act gets its controller before it activates a level, because it wires
    // the level to the game.
    currentActController = act;
    if (act) act->gameController = this;

    if (record) {
        // The copter comes first: the next two calls work on copterObject, which assignCopter()
        // sets.
        assignCopter(record->currentCopterIndex, false);
        activateCurrentCopter();
        activateWeapon(record->currentWeaponIndex, record->returnWeaponLevel(record->currentWeaponIndex));
    }
    // A directly chosen level takes precedence over the level index. Loading by path leaves the
    // stage panel as it was, hence the extra call to set it up.
    if (act && !directLevelPath.empty()) {
        act->activateLevelWithPath(directLevelPath);
        act->setupLevelProgresUI();
        // A boat level is played from the boat, as when a bonus level starts.
        if (currentLevelType() == LevelType::Boat) setActive(copterObject, false);
    } else if (act) {
        act->activateLevel(currentLevelIndex);
    }
    gameState = GameState::LevelActive;

    // The Gatling's idle shell casings stay out of the menu view.
    if (CopterScript* c = copterOf(copterObject.get())) {
        WeaponController* weapon = c->currentWeapon.get();
        if (weapon && weapon->weaponType == WeaponType::Gatling)
            for (const Ref<SleeveDispencerScript>& d : weapon->sleeveDispencers)
                if (SleeveDispencerScript* dispencer = d.get()) dispencer->hideAllSleeves();
    }
    // Asked for only now, because before the activation above there was no level or a different
    // one.
    LevelController* level = currentLevelController();
    if (level && level->decreaseFog) {
        RenderSettings::fogEndDistance = 75;
        RenderSettings::fogStartDistance = 10;
    }
}

void GameControllerScript::activateMainMenuUI() {
    PlayerMC* record = playerMC.get();
    // The weapon screen opens in place of the menu only if every one of these conditions holds.
    // The level count must be even, so 6 can open it and 7 cannot. Without a record the plain menu
    // is shown.
    const bool openWeaponScreen = record && record->shopFingerCount == 2 &&
                                  record->returnWeaponCurrentUnlockValue(1) >= 200 &&
                                  record->overalLevelsCount % 2 == 0 && record->haveCurrentWeaponAvailableUnlock();
    // The level's stage panel goes in both cases; the weapon screen brings the menu's strip back when it closes.
    setActive(levelProgressMenu, false);
    if (openWeaponScreen) {
        setActive(startGameCanvas, false);
        onChangeWeapon();
    } else {
        setActive(LinearProgressUI, false);
        actualiseLinearProgressUI();
        refreshMainMenuButtons();
    }
    // The transition screen still hides the switch at this point; it opens 0.2 seconds later, when
    // the menu has been set up.
    if (Scheduler* s = scheduler()) s->startCoroutine(this, transitionOffAfterTime(0.2f));
    if (rateUsAtMenu) {
        // Cleared before the prompt is shown, so one request leads to one prompt.
        rateUsAtMenu = false;
        showRateUs();
    }
}

void GameControllerScript::refreshMainMenuButtons() {
    MainMenuCanvasController* menu = mainMenuCanvas.get();
    PlayerMC* record = playerMC.get();
    if (!menu || !record) return;
    menu->actualiseBonusLevelButtons();
    menu->changeWeaponButtonVisible(record->isWeaponOpened(1), true, 0.7f);
    menu->changeCopterButtonVisible(record->isMoreCoptersUnlocked(), true, 0.75f);
    menu->changeShopButtonVisible(record->isShopAvailable(), true, 0.72f);
}

void GameControllerScript::actualiseLinearProgressUI() {
    // The strip is made visible before the test below, so it shows even when there is nothing to
    // fill it from.
    setActive(LinearProgressUI, true);
    LinearProgressCanvas* strip = LinearProgressUI ? LinearProgressUI->getComponent<LinearProgressCanvas>() : nullptr;
    if (!strip || !playerMC) return;
    strip->actualise(currentActIndex, currentLevelIndex, playerMC->overalLevelsCount, currentActIndex == 0 ? 4 : -1);
}

// The first parameter is not used: the weapon is the record's currentWeaponIndex. Callers must
// therefore update the record first, as the reward handlers do.
void GameControllerScript::activateWeapon(int, int weaponLevel) {
    CopterScript* c = copterOf(copterObject.get());
    if (c && playerMC) c->activateWeapon(playerMC->currentWeaponIndex, weaponLevel);
}

int GameControllerScript::returnDaysSinceInastall() const {
    // An unreadable text (the locale changed, a damaged store) is logged there and counts as 0 days.
    return InstallDate::daysSinceInstall(PlayerPrefs::instance(), LocalDateTime::nowSeconds());
}

void GameControllerScript::checkInstallDateAndSendEvent() {
    if (AdvManager* ads = advManager.get())
        ads->checkInstallDateAndSendEventImpl();
    else
        Log::error("GameControllerScript: advManager is not set; the install-date check is skipped");
}

void GameControllerScript::startTutorialLevel() {
    setActive(LinearProgressUI, false);
}

void GameControllerScript::completeTutorial() {
    // A second call does nothing. The running level stays in the tutorial act; selectedAct() turns
    // to the campaign acts when an act is next activated.
    if (tutorialState != 0) return;
    if (TutorialCanvasScript* banner = TutorialCanvas ? TutorialCanvas->getComponent<TutorialCanvasScript>() : nullptr)
        banner->deactivate();
    tutorialState = 1;  // saved with the next save of the record
}

// Makes one copter the active one and parks the others. The second parameter is not used. An index
// outside the list, or an empty entry, is logged and leaves the copter in use unchanged.
void GameControllerScript::assignCopter(int copterIndex, bool) {
    if (copterIndex < 0 || copterIndex >= static_cast<int>(copters.size()) || !copters[copterIndex]) {
        Log::error("GameControllerScript: copters: no copter at index " + std::to_string(copterIndex) + " (" +
                   std::to_string(copters.size()) + " set)");
        return;
    }
    GameObject* chosen = copters[static_cast<size_t>(copterIndex)].get();
    copterObject = chosen;
    Transform* rig = mainGO ? &mainGO->transform() : nullptr;
    // Every copter is activated and hung on the rig first, including those that are parked further
    // down, so the loops below find them in the same state.
    for (const Ref<GameObject>& c : copters) {
        GameObject* copter = c.get();
        if (!copter) continue;
        copter->setActive(true);
        if (rig) copter->transform().setParent(rig);
        copter->transform().setLocalEulerAngles(Vector3::zero());
    }
    for (const Ref<GameObject>& c : copters)
        if (CopterScript* script = copterOf(c.get())) {
            script->gameController = this;
            // True for the chosen copter alone, so the sound follows the switch.
            script->switchCopterSound(c.get() == chosen);
        }
    chosen->transform().setLocalPosition(Vector3::zero());
    setCopterPropellers(chosen, true, -1);
    setCopterGunnerVisible(chosen, true);
    for (const Ref<GameObject>& c : copters) {
        GameObject* copter = c.get();
        if (!copter || copter == chosen) continue;
        // The parked copters are children of the rig as well, so they are placed by world
        // position, not relative to it. Without a parking place they stay where they are, but
        // still lose propellers and gunner.
        if (GameObject* park = secomdCopterUnlockedPosition.get())
            copter->transform().setPosition(park->transform().position());
        setCopterPropellers(copter, false, -1);
        setCopterGunnerVisible(copter, false);
    }
}

void GameControllerScript::activateCurrentCopter() {
    if (CopterScript* c = copterOf(copterObject.get())) c->activateCopter();
}

void GameControllerScript::setCopterPropellers(GameObject* copter, bool enabled, float speed) {
    if (CopterScript* c = copterOf(copter)) c->setPropellers(enabled, speed);
}

void GameControllerScript::setCopterGunnerVisible(GameObject* copter, bool visible) {
    if (CopterScript* c = copterOf(copter)) c->setGunnerVisible(visible);
}

// --- level switches -----------------------------------------------------------------------------------------------

GameControllerScript::CampaignPosition GameControllerScript::nextCampaignPosition() const {
    // Works out the position after the current level without changing anything. A level that does
    // not count as a campaign step, such as a boat level, leaves the position as it is.
    CampaignPosition next{currentActIndex, currentLevelIndex};
    const ActControllerScript* act = currentActController.get();
    const LevelType finished = currentLevelType();
    // The test uses the act being played and not tutorialState, which completeTutorial() may
    // already have changed. The position therefore does not move after a tutorial level, and the
    // campaign begins at the stored position instead of one further on.
    if (act && !act->isTutorialAct && (finished == LevelType::Common || finished == LevelType::BackView)) {
        next.level += 1;
        // True on the act's last level: with 10 levels, index 8 goes on to 9, while index 9 gives
        // 10 < 11 and moves to level 0 of the next act. After the last act the campaign starts
        // again at act 0.
        if (act->levelCount() < currentLevelIndex + 2) {
            next.act += 1;
            next.level = 0;
            if (next.act == static_cast<int>(acts.size())) next.act = 0;
        }
    }
    return next;
}

GameControllerScript::CampaignPosition GameControllerScript::campaignPositionToSave() const {
    // Between a win and the actual switch the current indices still name the level just won.
    // Giving the next position in that time lets a save keep the win even if the switch never
    // happens.
    return wonLevelStepPending ? nextCampaignPosition() : CampaignPosition{currentActIndex, currentLevelIndex};
}

void GameControllerScript::switchToNextLevel() {
    ActControllerScript* act = currentActController.get();
    // Must be worked out before the level is torn down, because it depends on the level's type.
    // Afterwards currentLevelType() would answer Common, and a finished boat level would wrongly
    // move the campaign on.
    const CampaignPosition next = nextCampaignPosition();
    if (act) act->deactivateCurrentLevel();
    if (Camera* cam = startCamera.get()) cam->setEnabled(true);
    transition->showBlackFocal(true);

    currentActIndex = next.act;
    currentLevelIndex = next.level;
    // The indices have moved now, so the flag must go before the save; otherwise
    // campaignPositionToSave() would add a second step and skip a level.
    wonLevelStepPending = false;
    if (PlayerMC* record = playerMC.get()) record->savePrefs();
    activateCurrentAct();
    activateMainMenuUI();
}

void GameControllerScript::replayLevel() {
    // The indices are left alone, so activateCurrentAct() sets up the same position again.
    if (ActControllerScript* act = currentActController.get()) act->deactivateCurrentLevel();
    if (Camera* cam = startCamera.get()) cam->setEnabled(true);
    transition->showBlackFocal(true);
    if (PlayerMC* record = playerMC.get()) {
        record->overalLevelsCount -= 1;  // the replay's start raises it again
        record->savePrefs();
    }
    activateCurrentAct();
    setCopterPropellers(copterObject.get(), true, -1);
    setActive(levelProgressMenu, false);
    setActive(LinearProgressUI, false);
    actualiseLinearProgressUI();
    // This path does not go through activateMainMenuUI(), so it has to open the transition screen
    // itself.
    if (Scheduler* s = scheduler()) s->startCoroutine(this, transitionOffAfterTime(0.2f));
}

void GameControllerScript::onBonusMissionButton() {
    Log::info("StartBonusMission");
    if (AdvManager* ads = advManager.get(); ads && ads->isRewardedVideoAvailable()) {
        // Set before the video is requested, so that the reward can be matched to the bonus level.
        // The level in place is not touched until then, and without a video nothing but the label
        // changes.
        currentRewardedAdContext = RewardedAdContext::StartBonusLevel;
        ads->showRewardedByContext();  // the level starts when the reward arrives
        return;
    }
    ScreenEffects::flashLabel(notReadyAdLabelBonusLevel.get(), {1, 0.2f, 1, Ease::InCirc});
    Log::info("NoAdsAvailable");
}

void GameControllerScript::startBonusLevel() {
    PlayerMC* record = playerMC.get();
    ActControllerScript* act = currentActController.get();
    // Tested before the first change, since the steps below tear down the current level and could
    // not be taken back.
    if (!record || !act || bonusLevelPaths.empty()) {
        // Leaves the main menu up and the counters untouched rather than start a level that is not there.
        Log::error(std::string("GameControllerScript: startBonusLevel: ") +
                   (bonusLevelPaths.empty() ? "bonusLevelPaths is empty" : "no player record or act"));
        return;
    }
    if (StatisticManager* stats = statisticManager.get())
        stats->sendEvent("startBonusLevel", {std::to_string(record->nextBonusLevelIndex)});

    // The level waiting behind the menu has to go first, as the act holds one level at a time.
    act->deactivateCurrentLevel();
    if (Camera* cam = startCamera.get()) cam->setEnabled(true);
    transition->showBlackFocal(true);

    const int count = static_cast<int>(bonusLevelPaths.size());
    // The index keeps growing and is wrapped only for the lookup: with 3 bonus levels, 7 picks
    // slot 1. The second modulo keeps a negative index in range.
    const int slot = ((record->nextBonusLevelIndex % count) + count) % count;
    act->activateLevelWithPath(bonusLevelPaths[static_cast<size_t>(slot)]);

    // Lowered before the counter below is computed from it: 20 becomes 19 and the counter 24, and
    // the level's start brings the count back to 20.
    record->overalLevelsCount -= 1;  // the bonus level's start raises it again
    record->nextBonusLevelIndex = Mathf::saturatingAdd(record->nextBonusLevelIndex, 1);
    record->nextBonusLevelCounter = Mathf::saturatingAdd(record->overalLevelsCount, 5);
    record->savePrefs();

    setActive(copterObject, false);  // the gunner plays from the boat
    // Called last, with the level in place and the counters saved, because it starts play through
    // the same handler as the start button.
    onStartButton();
}

// --- transition screen --------------------------------------------------------------------------------------------

void GameControllerScript::closeTransition(void (GameControllerScript::*then)()) {
    // A second tap while the screen closes would switch twice and skip a level.
    if (transitionClosing_) return;
    // With no canvas there is nothing to animate, so the next step runs at once and the closing
    // flag is never raised.
    if (!transition->hasCanvas()) {
        transition->showBlackFocal(false);
        (this->*then)();
        return;
    }
    transitionClosing_ = true;
    // The callback runs later and may outlive the controller, so it holds a Ref and checks it
    // instead of using this directly.
    Ref<GameControllerScript> self(this);
    transition->close([self, then] {
        if (GameControllerScript* gc = self.get()) {
            // Lowered before the next step runs, so that step can begin another transition without
            // being turned away.
            gc->transitionClosing_ = false;
            (gc->*then)();
        }
    });
}

void GameControllerScript::onTransitionOnNextLevel() {
    // Ends any slow motion or pause left over from the level before the switch begins.
    applyTimeScale(1);
    closeTransition(&GameControllerScript::switchToNextLevel);
}

void GameControllerScript::onTransitionOnReplayLevel() {
    applyTimeScale(1);
    closeTransition(&GameControllerScript::replayLevel);
}

void GameControllerScript::onTransitionOn() {
    // Closes the screen without switching levels and leaves it black until onTransitionOff() opens
    // it.
    closeTransition(&GameControllerScript::onTransitionOnComplete);
}

void GameControllerScript::onTransitionOnComplete() {
    transition->showBlackFocal(true);
}

void GameControllerScript::onTransitionOff() {
    // The start camera is on before the screen opens, so there is a picture behind it. The canvas
    // is hidden only when the opening has finished, since hiding it sooner would cut the animation
    // short.
    setActive(startCamera, true);
    Ref<GameControllerScript> self(this);
    transition->open([self] {
        if (GameControllerScript* gc = self.get()) gc->transitionCanvasOff();
    });
}

void GameControllerScript::transitionCanvasOff() {
    transition->hideCanvas();
}

Coroutine GameControllerScript::transitionOffAfterTime(float time) {
    // Keeps the screen closed for the given time after a switch, so the new level and menu are set
    // up out of sight.
    co_await WaitForSeconds{time};
    onTransitionOff();
}

}  // namespace rl
