#include "game/GameControllerScript.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "game/ActControllerScript.h"
#include "level/LevelController.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/graphics/Animator.h"
#include "platform/graphics/AudioListener.h"
#include "platform/graphics/RenderSettings.h"
#include "platform/locale/LocalDateTime.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/ServiceHub.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "player/Nomenklatura.h"
#include "player/PlayerMC.h"
#include "player/PropsContainer.h"
#include "player/WeaponDescriptionModel.h"
#include "services/AdvManager.h"
#include "services/AnalyticsChannels.h"
#include "services/InstallDate.h"
#include "services/StatisticManager.h"
#include "stage/StageController.h"
#include "ui/BaseCanvasController.h"
#include "ui/FingerCanvasController.h"
#include "ui/LinearProgressCanvas.h"
#include "ui/MainMenuCanvasController.h"
#include "ui/ProgressPanelScript.h"
#include "ui/TutorialCanvasScript.h"
#include "ui/UnlockPanelController.h"
#include "weapons/CopterScript.h"
#include "weapons/SleeveDispencerScript.h"
#include "weapons/WeaponController.h"

namespace rl {

RL_REGISTER_COMPONENT(GameControllerScript)

void GameControllerScript::describe(TypeBuilder<GameControllerScript>& t) {
    using G = GameControllerScript;
    t.field("acts", &G::acts)
        .field("tutorialAct", &G::tutorialAct)
        .field("bonusLevelPaths", &G::bonusLevelPaths)
        .field("currentActIndex", &G::currentActIndex)
        .field("currentLevelIndex", &G::currentLevelIndex)
        .field("tutorialState", &G::tutorialState)
        .field("currentActController", &G::currentActController)
        .field("gameState", &G::gameState)
        .field("propsContainer", &G::propsContainer)
        .field("nomenklatura", &G::nomenklatura)
        .field("playerMC", &G::playerMC)
        .field("statisticManager", &G::statisticManager)
        .field("showEditorCanvas", &G::showEditorCanvas)
        .field("editorCanvas", &G::editorCanvas)
        .field("dsSlider", &G::dsSlider)
        .field("baseCanvasController", &G::baseCanvasController)
        .field("startGameCanvas", &G::startGameCanvas)
        .field("tutorialStartGameCanvas", &G::tutorialStartGameCanvas)
        .field("mainMenuCanvas", &G::mainMenuCanvas)
        .field("LinearProgressUI", &G::LinearProgressUI)
        .field("TutorialCanvas", &G::TutorialCanvas)
        .field("missionFailedCanvas", &G::missionFailedCanvas)
        .field("changeWeaponCanvasController", &G::changeWeaponCanvasController)
        .field("missionCompleteCanvas", &G::missionCompleteCanvas)
        .field("deathIcon", &G::deathIcon)
        .field("deathCounter", &G::deathCounter)
        .field("moneyCounter", &G::moneyCounter)
        .field("continueButton", &G::continueButton)
        .field("replayButton", &G::replayButton)
        .field("clearOnImage", &G::clearOnImage)
        .field("clearOnImageCentral", &G::clearOnImageCentral)
        .field("fadeImage", &G::fadeImage)
        .field("missionCaption", &G::missionCaption)
        .field("titleImage", &G::titleImage)
        .field("BGGlow", &G::BGGlow)
        .field("Sparkles", &G::Sparkles)
        .field("Shevron", &G::Shevron)
        .field("StarsBG", &G::StarsBG)
        .field("star1", &G::star1)
        .field("star2", &G::star2)
        .field("star3", &G::star3)
        .field("moneyPanel", &G::moneyPanel)
        .field("moneyValue", &G::moneyValue)
        .field("moneyIcon", &G::moneyIcon)
        .field("moneyContinueButton", &G::moneyContinueButton)
        .field("moneyX3Button", &G::moneyX3Button)
        .field("moneyX3AdNotReadyLabel", &G::moneyX3AdNotReadyLabel)
        .field("freeMoneyAdNotReadyLabel", &G::freeMoneyAdNotReadyLabel)
        .field("freeMoneyButton", &G::freeMoneyButton)
        .field("UnlockWeaponPanel", &G::UnlockWeaponPanel)
        .field("EquipWeaponButton", &G::EquipWeaponButton)
        .field("EquipWeaponRewardButton", &G::EquipWeaponRewardButton)
        .field("CannonImageBG", &G::CannonImageBG)
        .field("CannonImage", &G::CannonImage)
        .field("LaserImageBG", &G::LaserImageBG)
        .field("LaserImage", &G::LaserImage)
        .field("weaponUnlockBGGlowImage", &G::weaponUnlockBGGlowImage)
        .field("weaponUnlockPercentsLabel", &G::weaponUnlockPercentsLabel)
        .field("cannonNameLabel", &G::cannonNameLabel)
        .field("laserNameLabel", &G::laserNameLabel)
        .field("glowAnim1", &G::glowAnim1)
        .field("glowAnim2", &G::glowAnim2)
        .field("notReadyAdLabel", &G::notReadyAdLabel)
        .field("notReadyAdLabelBonusLevel", &G::notReadyAdLabelBonusLevel)
        .field("fingerCanvas", &G::fingerCanvas)
        .field("startCamera", &G::startCamera)
        .field("mainCamera", &G::mainCamera)
        .field("baseMainCamPosition", &G::baseMainCamPosition)
        .field("baseStartCamPosition", &G::baseStartCamPosition)
        .field("copterDestroyCameraPosition", &G::copterDestroyCameraPosition)
        .field("backViewCameraPos", &G::backViewCameraPos)
        .field("mainGO", &G::mainGO)
        .field("copterObject", &G::copterObject)
        .field("focalPointObject", &G::focalPointObject)
        .field("copterDeathEndPosition", &G::copterDeathEndPosition)
        .field("TransitionCanvas", &G::TransitionCanvas)
        .field("TransitionCanvasBlackFocal", &G::TransitionCanvasBlackFocal)
        .field("menuCanvas", &G::menuCanvas)
        .field("soundOff", &G::soundOff)
        .field("soundOn", &G::soundOn)
        .field("vibroOff", &G::vibroOff)
        .field("vibroOn", &G::vibroOn)
        .field("levelProgressMenu", &G::levelProgressMenu)
        .field("AirstrikeCanvas", &G::AirstrikeCanvas)
        .field("AirstrikeFillImage", &G::AirstrikeFillImage)
        .field("AirstrikeAdIcon", &G::AirstrikeAdIcon)
        .field("AirstrikeStrikeIcon", &G::AirstrikeStrikeIcon)
        .field("AirstrikeStrikeBWIcon", &G::AirstrikeStrikeBWIcon)
        .field("AirstrikeHintImage", &G::AirstrikeHintImage)
        .field("airstrikeCounter", &G::airstrikeCounter)
        .field("adNotReadyLabel", &G::adNotReadyLabel)
        .field("useTestLevel", &G::useTestLevel)
        .field("testLevel", &G::testLevel)
        .field("airstrikeUnlocked", &G::airstrikeUnlocked)
        .field("weaponImageUnlockCounter", &G::weaponImageUnlockCounter)
        .field("startGameCounts", &G::startGameCounts)
        .field("daysSinceInstall", &G::daysSinceInstall)
        .field("adsViewed", &G::adsViewed)
        .field("ret1EventWasSend", &G::ret1EventWasSend)
        .field("copters", &G::copters)
        .field("secomdCopterUnlockedPosition", &G::secomdCopterUnlockedPosition)
        .field("weaponDescriptions", &G::weaponDescriptions)
        .field("advManager", &G::advManager)
        .field("KillLabelPrefab", &G::KillLabelPrefab)
        .field("isAistrikeButtonPressed", &G::isAistrikeButtonPressed)
        .field("levelMoney", &G::levelMoney)
        .field("oldTimeScale", &G::oldTimeScale)
        .field("oldCamPos", &G::oldCamPos)
        .field("oldCamRot", &G::oldCamRot)
        .field("currentRewardedAdContext", &G::currentRewardedAdContext)
        .field("currentRewardAdContext_indexValue", &G::currentRewardAdContext_indexValue)
        .field("airstrikeFillCounter", &G::airstrikeFillCounter)
        .field("airstrikesAvailable", &G::airstrikesAvailable);
    // Start-up, acts, switches and the transition screen.
    t.method("activateCurrentAct", &G::activateCurrentAct)
        .method("activateMainMenuUI", &G::activateMainMenuUI)
        .method("actualiseLinearProgressUI", &G::actualiseLinearProgressUI)
        .method("checkInstallDateAndSendEvent", &G::checkInstallDateAndSendEvent)
        .method("startTutorialLevel", &G::startTutorialLevel)
        .method("completeTutorial", &G::completeTutorial)
        .method("switchToNextLevel", &G::switchToNextLevel)
        .method("replayLevel", &G::replayLevel)
        .method("startBonusLevel", &G::startBonusLevel)
        .method("onBonusMissionButton", &G::onBonusMissionButton)
        .method("onTransitionOnNextLevel", &G::onTransitionOnNextLevel)
        .method("onTransitionOnReplayLevel", &G::onTransitionOnReplayLevel)
        .method("onTransitionOn", &G::onTransitionOn)
        .method("onTransitionOnComplete", &G::onTransitionOnComplete)
        .method("onTransitionOff", &G::onTransitionOff)
        .method("transitionCanvasOff", &G::transitionCanvasOff);
    // The launch.
    t.method("onStartButton", &G::onStartButton)
        .method("backViewCameraHelper", &G::backViewCameraHelper)
        .method("hideGunner", &G::hideGunner)
        .method("onCameraSwitchComplete", &G::onCameraSwitchComplete);
    // Settings, links, rating prompt and debug controls.
    t.method("onMenu", &G::onMenu)
        .method("onMenuClose", &G::onMenuClose)
        .method("onSoundSwitch", &G::onSoundSwitch)
        .method("onVibroSwitch", &G::onVibroSwitch)
        .method("activateSoundIcons", &G::activateSoundIcons)
        .method("activateVibroIcons", &G::activateVibroIcons)
        .method("onTOU", &G::onTOU)
        .method("onPrivacy", &G::onPrivacy)
        .method("onSupport", &G::onSupport)
        .method("showRateUs", &G::showRateUs)
        .method("onStageCompleteCheatButton", &G::onStageCompleteCheatButton)
        .method("onNextLevelCheatButton", &G::onNextLevelCheatButton)
        .method("onDSSliderChaned", &G::onDSSliderChaned)
        .method("onSpineEditAutoMove", &G::onSpineEditAutoMove)
        .method("onSpineEditToNextStage", &G::onSpineEditToNextStage)
        .method("onSpineEditMoveForward", &G::onSpineEditMoveForward)
        .method("onSpineEditMoveBackward", &G::onSpineEditMoveBackward)
        .method("onSpineRestartstage", &G::onSpineRestartstage)
        .method("onSaveEditSplines", &G::onSaveEditSplines);
    // Level outcome, later features and the rewarded-video handlers.
    t.method("copterDestroyed", &G::copterDestroyed)
        .method("onLevelFail", &G::onLevelFail)
        .method("showMissionFailedCanvas", &G::showMissionFailedCanvas)
        .method("onMissionCompleteButton", &G::onMissionCompleteButton)
        .method("startDeathCopterAnimations", &G::startDeathCopterAnimations)
        .method("onReplayButton", &G::onReplayButton)
        .method("onFailedReplayButton", &G::onFailedReplayButton)
        .method("onMoneyX3Button", &G::onMoneyX3Button)
        .method("levelMoneyRewardRecieved", &G::levelMoneyRewardRecieved)
        .method("shakeMainMoney", &G::shakeMainMoney)
        .method("increaseWeaponUnlockCount", &G::increaseWeaponUnlockCount)
        .method("updateWeaponUnlockCounter", &G::updateWeaponUnlockCounter)
        .method("showGlowRings", &G::showGlowRings)
        .method("onEquipNewWeapon", &G::onEquipNewWeapon)
        .method("onEquipNewWeaponByReward", &G::onEquipNewWeaponByReward)
        .method("onEquipNewWeaponFromShop", &G::onEquipNewWeaponFromShop)
        .method("onChangeWeapon", &G::onChangeWeapon)
        .method("unlockAirstrike", &G::unlockAirstrike)
        .method("onAirStrike", &G::onAirStrike)
        .method("updateAirstrikeUI", &G::updateAirstrikeUI)
        .method("onEquipNewWeaponByRewardRecieved", &G::onEquipNewWeaponByRewardRecieved)
        .method("onEquipNewWeaponFromShopRecieved", &G::onEquipNewWeaponFromShopRecieved)
        .method("onRearmAirstrikeFromGameRecieved", &G::onRearmAirstrikeFromGameRecieved)
        .method("onMoneyX3RewardRecieved", &G::onMoneyX3RewardRecieved)
        .method("onAddFreeMoneyRewardRecieved", &G::onAddFreeMoneyRewardRecieved)
        .method("onUseUnlockFromLevel", &G::onUseUnlockFromLevel)
        .method("onUseUnlockFromShop", &G::onUseUnlockFromShop)
        .method("defaultWeaponUnlockDismiss", &G::defaultWeaponUnlockDismiss)
        .method("onAddFreeMoneyDissmised", &G::onAddFreeMoneyDissmised)
        .method("onMoneyX3Dismissed", &G::onMoneyX3Dismissed)
        .method("resetCurrentRewardedAdContext", &G::resetCurrentRewardedAdContext)
        .method("onAirStrikeRWFail", &G::onAirStrikeRWFail)
        .method("onMoneyContinueButton", &G::onMoneyContinueButton);
}

namespace {

Scheduler* scheduler() {
    Engine* engine = Engine::current();
    return engine ? &engine->scheduler() : nullptr;
}

void setActive(const Ref<GameObject>& object, bool active) {
    if (GameObject* o = object.get()) o->setActive(active);
}

template <class T>
void setActive(const Ref<T>& component, bool active) {
    if (T* c = component.get()) c->gameObject()->setActive(active);
}

void placeAt(Transform& t, const Ref<GameObject>& marker) {
    if (GameObject* m = marker.get()) t.setPositionAndRotation(m->transform().position(), m->transform().rotation());
}

CopterScript* copterOf(GameObject* copter) {
    return copter ? copter->getComponent<CopterScript>() : nullptr;
}

void reportEvent(std::string_view name) {
    if (ServiceHub* hub = ServiceHub::current()) hub->events().reportEvent(name);
}

}  // namespace

// --- lifecycle ----------------------------------------------------------------------------------------------------

void GameControllerScript::awake() {
    gameState = GameState::Loading;
}

void GameControllerScript::start() {
    Time::setTargetFrameRate(60);
    Tweens::setCapacity(500, 500);
    if (ServiceHub* hub = ServiceHub::current()) hub->design().initialize();

    PlayerMC* record = playerMC.get();
    if (!record) {
        // Nothing below can place the player in the campaign without the record.
        Log::error("GameControllerScript: playerMC is not set; the game cannot start");
        return;
    }
    reportMissingReferences();
    record->loadPrefs();
    daysSinceInstall = returnDaysSinceInastall();

    startGameCounts += 1;
    AnalyticsChannels::reportEvent("game_start", AnalyticsParams().add("count", startGameCounts));
    if (Scheduler* s = scheduler()) s->invoke(this, "checkInstallDateAndSendEvent", 5);
    record->savePrefs();

    assignCopter(record->currentCopterIndex, false);
    activateCurrentCopter();
    activateWeapon(record->currentWeaponIndex, record->returnWeaponLevel(record->currentWeaponIndex));

    if (record->isVibroEnabled == 0)
        if (ServiceHub* hub = ServiceHub::current()) hub->haptics().setEnabled(false);
    activateVibroIcons();

    if (MainMenuCanvasController* menu = mainMenuCanvas.get())
        menu->actualiseMainMoneyUI(record->money, record->money, false, 0);
    setActive(AirstrikeCanvas, false);
    setActive(missionCompleteCanvas, false);

    gameState = GameState::LevelLoad;
    activateCurrentAct();

    actualiseLinearProgressUI();
    if (MainMenuCanvasController* menu = mainMenuCanvas.get()) menu->actualiseBonusLevelButtons();

    if (BaseCanvasController* base = baseCanvasController.get()) {
        // Filling the shop's tabs arrives with the shop screen; until then it only starts hidden.
        Log::debug("GameControllerScript: shop assignSOAndInit/updateUI: built with the shop");
        setActive(base->shopCanvasController, false);
    }

    AudioListener::setVolume(record->isSoundEnabled == 1 ? 1.0f : 0.0f);

    if (MainMenuCanvasController* menu = mainMenuCanvas.get()) {
        menu->changeWeaponButtonVisible(record->isWeaponOpened(1), true, 0.7f);
        menu->changeShopButtonVisible(record->isShopAvailable(), true, 0.72f);
    }
    if (AdvManager* ads = advManager.get()) ads->initAdsSDK();
    if (MainMenuCanvasController* menu = mainMenuCanvas.get())
        menu->changeCopterButtonVisible(record->isMoreCoptersUnlocked(), true, 0.75f);

    setActive(changeWeaponCanvasController, false);

    if (tutorialState != 0) {
        setActive(tutorialStartGameCanvas, false);
        setActive(startGameCanvas, true);
    } else {
        setActive(tutorialStartGameCanvas, true);
        setActive(startGameCanvas, false);
        startTutorialLevel();
    }
    setActive(editorCanvas, showEditorCanvas);
}

void GameControllerScript::reportMissingReferences() const {
    // The flow skips what is missing; naming it once here tells the scene's author what to wire.
    const std::pair<const char*, bool> required[] = {
        {"tutorialAct", static_cast<bool>(tutorialAct)},
        {"statisticManager", static_cast<bool>(statisticManager)},
        {"advManager", static_cast<bool>(advManager)},
        {"startGameCanvas", static_cast<bool>(startGameCanvas)},
        {"tutorialStartGameCanvas", static_cast<bool>(tutorialStartGameCanvas)},
        {"mainMenuCanvas", static_cast<bool>(mainMenuCanvas)},
        {"LinearProgressUI", static_cast<bool>(LinearProgressUI)},
        {"levelProgressMenu", static_cast<bool>(levelProgressMenu)},
        {"startCamera", static_cast<bool>(startCamera)},
        {"mainCamera", static_cast<bool>(mainCamera)},
        {"baseMainCamPosition", static_cast<bool>(baseMainCamPosition)},
        {"baseStartCamPosition", static_cast<bool>(baseStartCamPosition)},
        {"mainGO", static_cast<bool>(mainGO)},
        {"focalPointObject", static_cast<bool>(focalPointObject)},
        {"TransitionCanvas", static_cast<bool>(TransitionCanvas)},
        {"TransitionCanvasBlackFocal", static_cast<bool>(TransitionCanvasBlackFocal)},
    };
    for (const auto& [field, set] : required)
        if (!set) Log::error(std::string("GameControllerScript.") + field + ": not set");
    if (acts.size() != actCount)
        Log::error("GameControllerScript.acts: " + std::to_string(acts.size()) + " acts set, expected " +
                   std::to_string(actCount));
    if (copters.size() != 2)
        Log::error("GameControllerScript.copters: " + std::to_string(copters.size()) + " copters set, expected 2");
}

void GameControllerScript::onApplicationQuit() {
    // Nothing is saved here: the record was saved after its last change.
    Log::info("OnApplicationQuit");
}

// --- start-up, acts and the main menu -----------------------------------------------------------------------------

ActControllerScript* GameControllerScript::selectedAct() const {
    if (tutorialState == 0) {
        ActControllerScript* act = tutorialAct ? tutorialAct->getComponent<ActControllerScript>() : nullptr;
        if (!act) Log::error("GameControllerScript: tutorialAct: no object with an ActControllerScript");
        return act;
    }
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
    ActControllerScript* act = currentActController.get();
    return act ? act->currentLevelController.get() : nullptr;
}

LevelType GameControllerScript::currentLevelType() const {
    LevelController* level = currentLevelController();
    return level ? level->levelType : LevelType::Common;
}

void GameControllerScript::activateCurrentAct() {
    PlayerMC* record = playerMC.get();
    setActive(startGameCanvas, true);
    setActive(mainMenuCanvas, true);
    if (record && record->shopFingerCount <= 1 && record->returnWeaponCurrentUnlockValue(1) == 200)
        showShopOpenFinger(2);
    reportEvent("main_menu");

    if (GameObject* rig = mainGO.get()) placeAt(rig->transform(), baseMainCamPosition);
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
    currentActController = act;
    if (act) act->gameController = this;

    if (record) {
        assignCopter(record->currentCopterIndex, false);
        activateCurrentCopter();
        activateWeapon(record->currentWeaponIndex, record->returnWeaponLevel(record->currentWeaponIndex));
    }
    if (act) act->activateLevel(currentLevelIndex);
    gameState = GameState::LevelActive;

    // The Gatling's idle shell casings stay out of the menu view.
    if (CopterScript* c = copterOf(copterObject.get())) {
        WeaponController* weapon = c->currentWeapon.get();
        if (weapon && weapon->weaponType == WeaponType::Gatling)
            for (const Ref<SleeveDispencerScript>& d : weapon->sleeveDispencers)
                if (SleeveDispencerScript* dispencer = d.get()) dispencer->hideAllSleeves();
    }
    LevelController* level = currentLevelController();
    if (level && level->decreaseFog) {
        RenderSettings::fogEndDistance = 75;
        RenderSettings::fogStartDistance = 10;
    }
}

void GameControllerScript::activateMainMenuUI() {
    PlayerMC* record = playerMC.get();
    const bool openWeaponScreen = record && record->shopFingerCount == 2 &&
                                  record->returnWeaponCurrentUnlockValue(1) >= 200 &&
                                  record->overalLevelsCount % 2 == 0 && record->haveCurrentWeaponAvailableUnlock();
    if (openWeaponScreen) {
        setActive(startGameCanvas, false);
        onChangeWeapon();
    } else {
        setActive(levelProgressMenu, false);
        setActive(LinearProgressUI, false);
        actualiseLinearProgressUI();
        refreshMainMenuButtons();
    }
    if (Scheduler* s = scheduler()) s->startCoroutine(this, transitionOffAfterTime(0.2f));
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
    setActive(LinearProgressUI, true);
    LinearProgressCanvas* strip = LinearProgressUI ? LinearProgressUI->getComponent<LinearProgressCanvas>() : nullptr;
    if (!strip || !playerMC) return;
    strip->actualise(currentActIndex, currentLevelIndex, playerMC->overalLevelsCount, currentActIndex == 0 ? 4 : -1);
}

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
    if (tutorialState != 0) return;
    if (TutorialCanvasScript* banner = TutorialCanvas ? TutorialCanvas->getComponent<TutorialCanvasScript>() : nullptr)
        banner->deactivate();
    tutorialState = 1;  // saved with the next save of the record
}

void GameControllerScript::assignCopter(int copterIndex, bool) {
    if (copterIndex < 0 || copterIndex >= static_cast<int>(copters.size()) || !copters[copterIndex]) {
        Log::error("GameControllerScript: copters: no copter at index " + std::to_string(copterIndex) + " (" +
                   std::to_string(copters.size()) + " set)");
        return;
    }
    GameObject* chosen = copters[static_cast<size_t>(copterIndex)].get();
    copterObject = chosen;
    Transform* rig = mainGO ? &mainGO->transform() : nullptr;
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
            script->switchCopterSound(c.get() == chosen);
        }
    chosen->transform().setLocalPosition(Vector3::zero());
    setCopterPropellers(chosen, true, -1);
    setCopterGunnerVisible(chosen, true);
    for (const Ref<GameObject>& c : copters) {
        GameObject* copter = c.get();
        if (!copter || copter == chosen) continue;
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

void GameControllerScript::switchToNextLevel() {
    ActControllerScript* act = currentActController.get();
    const LevelType finished = currentLevelType();
    if (act) act->deactivateCurrentLevel();
    if (Camera* cam = startCamera.get()) cam->setEnabled(true);
    setActive(TransitionCanvasBlackFocal, true);

    if (act && !act->isTutorialAct && (finished == LevelType::Common || finished == LevelType::BackView)) {
        const int finishedIndex = currentLevelIndex;
        currentLevelIndex += 1;
        if (act->levelCount() < finishedIndex + 2) {
            currentActIndex += 1;
            currentLevelIndex = 0;
            if (currentActIndex == static_cast<int>(acts.size())) currentActIndex = 0;
        }
    }
    if (PlayerMC* record = playerMC.get()) record->savePrefs();
    activateCurrentAct();
    activateMainMenuUI();
}

void GameControllerScript::replayLevel() {
    if (ActControllerScript* act = currentActController.get()) act->deactivateCurrentLevel();
    if (Camera* cam = startCamera.get()) cam->setEnabled(true);
    setActive(TransitionCanvasBlackFocal, true);
    if (PlayerMC* record = playerMC.get()) {
        record->overalLevelsCount -= 1;  // the replay's start raises it again
        record->savePrefs();
    }
    activateCurrentAct();
    setCopterPropellers(copterObject.get(), true, -1);
    setActive(levelProgressMenu, false);
    setActive(LinearProgressUI, false);
    actualiseLinearProgressUI();
    if (Scheduler* s = scheduler()) s->startCoroutine(this, transitionOffAfterTime(0.2f));
}

void GameControllerScript::onBonusMissionButton() {
    Log::info("StartBonusMission");
    if (AdvManager* ads = advManager.get(); ads && ads->isRewardedVideoAvailable()) {
        currentRewardedAdContext = RewardedAdContext::StartBonusLevel;
        ads->showRewardedByContext();  // the level starts when the reward arrives
        return;
    }
    if (Text* label = notReadyAdLabelBonusLevel.get()) {
        label->gameObject()->setActive(true);
        Tweens::kill(label);
        label->color.a = 200.0f / 255.0f;
        Sequence* flash = Tweens::sequence();
        flash->setTarget(label);
        flash->append(UiTweens::fadeTo(label, 1, 0.2f));
        flash->append(UiTweens::fadeTo(label, 0, 1)->setEase(Ease::InCirc));
    }
    Log::info("NoAdsAvailable");
}

void GameControllerScript::startBonusLevel() {
    PlayerMC* record = playerMC.get();
    ActControllerScript* act = currentActController.get();
    if (!record || !act || bonusLevelPaths.empty()) {
        // Leaves the main menu up and the counters untouched rather than start a level that is not there.
        Log::error(std::string("GameControllerScript: startBonusLevel: ") +
                   (bonusLevelPaths.empty() ? "bonusLevelPaths is empty" : "no player record or act"));
        return;
    }
    if (StatisticManager* stats = statisticManager.get())
        stats->sendEvent("startBonusLevel", {std::to_string(record->nextBonusLevelIndex)});

    act->deactivateCurrentLevel();
    if (Camera* cam = startCamera.get()) cam->setEnabled(true);
    setActive(TransitionCanvasBlackFocal, true);

    const int count = static_cast<int>(bonusLevelPaths.size());
    const int slot = ((record->nextBonusLevelIndex % count) + count) % count;
    act->activateLevelWithPath(bonusLevelPaths[static_cast<size_t>(slot)]);

    record->overalLevelsCount -= 1;  // the bonus level's start raises it again
    record->nextBonusLevelIndex += 1;
    record->nextBonusLevelCounter = record->overalLevelsCount + 5;
    record->savePrefs();

    setActive(copterObject, false);  // the gunner plays from the boat
    onStartButton();
}

// --- transition screen --------------------------------------------------------------------------------------------

void GameControllerScript::closeTransition(void (GameControllerScript::*then)()) {
    // A second tap while the screen closes would switch twice and skip a level.
    if (transitionClosing_) return;
    setActive(TransitionCanvasBlackFocal, false);
    Canvas* canvas = TransitionCanvas.get();
    if (!canvas) {
        (this->*then)();
        return;
    }
    canvas->gameObject()->setActive(true);
    transitionClosing_ = true;
    Ref<GameControllerScript> self(this);
    Tweens::scaleTo(canvas->transform(), 0.002f, 0.5f)->setEase(Ease::OutQuad)->onComplete([self, then] {
        if (GameControllerScript* gc = self.get()) {
            gc->transitionClosing_ = false;
            (gc->*then)();
        }
    });
}

void GameControllerScript::onTransitionOnNextLevel() {
    applyTimeScale(1);
    closeTransition(&GameControllerScript::switchToNextLevel);
}

void GameControllerScript::onTransitionOnReplayLevel() {
    applyTimeScale(1);
    closeTransition(&GameControllerScript::replayLevel);
}

void GameControllerScript::onTransitionOn() {
    closeTransition(&GameControllerScript::onTransitionOnComplete);
}

void GameControllerScript::onTransitionOnComplete() {
    setActive(TransitionCanvasBlackFocal, true);
}

void GameControllerScript::onTransitionOff() {
    setActive(startCamera, true);
    setActive(TransitionCanvasBlackFocal, false);
    Canvas* canvas = TransitionCanvas.get();
    if (!canvas) return;
    Ref<GameControllerScript> self(this);
    Tweens::scaleTo(canvas->transform(), 1, 1)->onComplete([self] {
        if (GameControllerScript* gc = self.get()) gc->transitionCanvasOff();
    });
}

void GameControllerScript::transitionCanvasOff() {
    setActive(TransitionCanvas, false);
}

Coroutine GameControllerScript::transitionOffAfterTime(float time) {
    co_await WaitForSeconds{time};
    onTransitionOff();
}

// --- level launch -------------------------------------------------------------------------------------------------

void GameControllerScript::onStartButton() {
    if (FingerCanvasController* finger = fingerCanvas.get()) finger->deactivateFinger(true);
    if (gameState != GameState::LevelActive) return;
    if (!currentLevelController()) {
        // A level that failed to load leaves the menu up rather than a started game with nothing in it.
        Log::error("GameControllerScript: onStartButton: no level is loaded; the menu stays");
        return;
    }
    if (ServiceHub* hub = ServiceHub::current()) hub->haptics().play(HapticPattern::Selection);

    setActive(LinearProgressUI, false);
    setActive(startGameCanvas, false);
    setActive(tutorialStartGameCanvas, false);
    setActive(mainMenuCanvas, false);
    setActive(levelProgressMenu, true);
    if (ProgressPanelScript* panel =
            levelProgressMenu ? levelProgressMenu->getComponent<ProgressPanelScript>() : nullptr)
        panel->animateStagesUIAppear();

    LevelController* level = currentLevelController();
    const LevelType type = currentLevelType();
    GameObject* rig = mainGO.get();
    GameObject* copter = copterObject.get();
    Camera* cam = startCamera.get();
    const int copterIndex = playerMC ? playerMC->currentCopterIndex : 0;

    if (type != LevelType::Boat) {
        // The copter not in use stays behind when the rig flies off.
        for (size_t i = 0; i < copters.size(); ++i)
            if (GameObject* c = copters[i].get(); c && static_cast<int>(i) != copterIndex)
                c->transform().setParent(&transform());
        setCopterPropellers(copter, true, 1);
    }

    Ref<GameControllerScript> self(this);
    auto then = [self](void (GameControllerScript::*fn)()) {
        return [self, fn] {
            if (GameControllerScript* gc = self.get()) (gc->*fn)();
        };
    };
    if (!cam) {
        Log::error("GameControllerScript: startCamera is not set; the level starts without its flight");
        onCameraSwitchComplete();
        return;
    }
    Transform& camT = cam->transform();

    if (type == LevelType::Boat) {
        GameObject* ship = level ? level->coastGuardShipController.get() : nullptr;
        Transform* marker = ship ? ship->transform().find("shootCamPosition") : nullptr;
        if (!marker) {
            Log::error(
                "GameControllerScript: the boat level has no coastGuardShipController with a "
                "shootCamPosition child; the camera stays where it is");
            marker = &camT;
        }
        Sequence* flight = Tweens::sequence();
        flight->setTarget(this)->setDelay(0.01f);
        flight->append(Tweens::moveTo(camT, marker->position(), 0.7f)->setEase(Ease::InOutSine));
        flight->join(Tweens::rotateTo(camT, marker->eulerAngles(), 0.5f)->setEase(Ease::OutQuad));
        flight->onComplete(then(&GameControllerScript::onCameraSwitchComplete));
    } else if (rig && copter) {
        const Vector3 p = rig->transform().position();
        const Vector3 r = copter->transform().right();
        const Vector3 u = copter->transform().up();
        const Vector3 f = copter->transform().forward();
        const Vector3 rigEnd = p + Vector3::up() * 6 - r * 3 - f * 9;
        const Vector3 rigEuler = rig->transform().eulerAngles();
        const Vector3 camPos = camT.position();

        Sequence* rigFlight = Tweens::sequence();
        rigFlight->setTarget(this);
        rigFlight->append(Tweens::moveTo(rig->transform(), rigEnd, 2)->setEase(Ease::InQuad));
        if (type == LevelType::Common) {
            rigFlight->join(
                Tweens::rotateTo(rig->transform(), rigEuler + Vector3(2.7f, -132, 18), 2)->setEase(Ease::InOutCirc));
            Sequence* camFlight = Tweens::sequence();
            camFlight->setTarget(this)->setDelay(0.7f);
            camFlight->append(Tweens::moveTo(camT, camPos + r * 6 + u * 0.2f - f * 6, 0.8f)->setEase(Ease::Linear));
            camFlight->append(Tweens::moveTo(camT, rigEnd, 0.5f)->setEase(Ease::Linear));
            camFlight->onComplete(then(&GameControllerScript::onCameraSwitchComplete));
            Tweens::rotateTo(camT, rigEuler + Vector3(2.7f, -132, 18), 1)->setEase(Ease::InOutSine)->setDelay(0.5f);
        } else {
            rigFlight->join(
                Tweens::rotateTo(rig->transform(), rigEuler + Vector3(0, -132, 0), 2)->setEase(Ease::InOutCirc));
            Sequence* camFlight = Tweens::sequence();
            camFlight->setTarget(this)->setDelay(0.7f);
            camFlight->append(Tweens::moveTo(camT, camPos - r * 10 + u * 4, 1.31f)->setEase(Ease::Linear));
            camFlight->onComplete(then(&GameControllerScript::backViewCameraHelper));
        }
    } else {
        Log::error("GameControllerScript: mainGO or the copter is not set; the level starts without its flight");
        onCameraSwitchComplete();
    }

    if (type != LevelType::Boat)
        if (Scheduler* s = scheduler()) s->invoke(this, "hideGunner", 1.5f);
    if (level && level->decreaseFog) openFog(type);
}

void GameControllerScript::openFog(LevelType type) {
    Tweens::floatTo(7.5f, 150, 3, [](float v) { RenderSettings::fogStartDistance = v; })->setEase(Ease::InQuad);
    Tweens::floatTo(75, type == LevelType::BackView ? 1000.0f : 350.0f, 3, [](float v) {
        RenderSettings::fogEndDistance = v;
    })->setEase(Ease::InQuad);
}

void GameControllerScript::backViewCameraHelper() {
    Camera* cam = startCamera.get();
    GameObject* marker = backViewCameraPos.get();
    if (!cam || !marker) {
        Log::error("GameControllerScript: backViewCameraPos is not set; the back-view flight ends where it is");
        onCameraSwitchComplete();
        return;
    }
    Ref<GameControllerScript> self(this);
    Sequence* leg = Tweens::sequence();
    leg->setTarget(this);
    leg->append(Tweens::moveTo(cam->transform(), marker->transform().position(), 0.6f)->setEase(Ease::Linear));
    leg->join(Tweens::rotateTo(cam->transform(), marker->transform().eulerAngles(), 0.5f)->setEase(Ease::InOutSine));
    leg->onComplete([self] {
        if (GameControllerScript* gc = self.get()) gc->onCameraSwitchComplete();
    });
}

void GameControllerScript::hideGunner() {
    setCopterGunnerVisible(copterObject.get(), false);
    if (currentLevelType() != LevelType::Common) return;
    CopterScript* c = copterOf(copterObject.get());
    if (WeaponController* w = c ? c->currentWeapon.get() : nullptr) w->repositionWeaponForIngame();
}

void GameControllerScript::onCameraSwitchComplete() {
    if (tutorialState == 0 && TutorialCanvas) {
        TutorialCanvas->setActive(true);
        if (TutorialCanvasScript* banner = TutorialCanvas->getComponent<TutorialCanvasScript>()) banner->activate();
    }
    Camera* inLevel = mainCamera.get();
    Camera* launch = startCamera.get();
    setActive(mainCamera, true);
    setActive(startCamera, false);
    if (currentLevelType() == LevelType::Common) {
        if (inLevel) {
            inLevel->transform().setLocalPosition(Vector3::zero());
            inLevel->transform().setLocalEulerAngles(Vector3::zero());
        }
        setCopterPropellers(copterObject.get(), false, -1);
    } else if (inLevel && launch) {
        inLevel->transform().setPositionAndRotation(launch->transform().position(), launch->transform().rotation());
    }
    const int copterIndex = playerMC ? playerMC->currentCopterIndex : 0;
    for (size_t i = 0; i < copters.size(); ++i)
        if (static_cast<int>(i) != copterIndex) setActive(copters[i], false);
    if (ActControllerScript* act = currentActController.get()) act->startCurrentLevel();
    gameState = GameState::LevelStarted;
}

// --- settings, links, rating prompt ---------------------------------------------------------------------------------

void GameControllerScript::onMenu() {
    if (FingerCanvasController* finger = fingerCanvas.get()) finger->deactivateFinger(false);
    // A second tap while the screen is up must not take the paused 0 as the scale to return to.
    const bool alreadyOpen = menuCanvas && menuCanvas->activeSelf();
    setActive(menuCanvas, true);
    activateSoundIcons();
    if (!alreadyOpen) oldTimeScale = Time::timeScale();
    applyTimeScale(0);
}

void GameControllerScript::onMenuClose() {
    setActive(menuCanvas, false);
    applyTimeScale(oldTimeScale);
}

void GameControllerScript::onSoundSwitch() {
    PlayerMC* record = playerMC.get();
    if (!record) return;
    record->isSoundEnabled = record->isSoundEnabled != 0 ? 0 : 1;
    AudioListener::setVolume(static_cast<float>(record->isSoundEnabled));
    activateSoundIcons();
    PlayerPrefs::instance().setInt("sound", record->isSoundEnabled);
    PlayerPrefs::instance().flush();
}

void GameControllerScript::onVibroSwitch() {
    PlayerMC* record = playerMC.get();
    if (!record) return;
    record->isVibroEnabled = record->isVibroEnabled != 0 ? 0 : 1;
    if (ServiceHub* hub = ServiceHub::current()) hub->haptics().setEnabled(record->isVibroEnabled != 0);
    activateVibroIcons();
    PlayerPrefs::instance().setInt("vibro", record->isVibroEnabled);
    PlayerPrefs::instance().flush();
}

void GameControllerScript::activateSoundIcons() {
    const int value = playerMC ? playerMC->isSoundEnabled : 1;
    setActive(soundOff, false);
    setActive(soundOn, false);
    if (value == 1) setActive(soundOn, true);
    if (value == 0) setActive(soundOff, true);
}

void GameControllerScript::activateVibroIcons() {
    const int value = playerMC ? playerMC->isVibroEnabled : 1;
    setActive(vibroOff, false);
    setActive(vibroOn, false);
    if (value == 1) setActive(vibroOn, true);
    if (value == 0) setActive(vibroOff, true);
}

namespace {

void openPage(const std::string& url, const char* what) {
    ServiceHub* hub = ServiceHub::current();
    if (!hub) {
        Log::warning(std::string("GameControllerScript: no services running; the ") + what + " page is not opened");
        return;
    }
    if (!hub->web().open(url)) Log::warning(std::string("GameControllerScript: the ") + what + " page did not open");
}

}  // namespace

void GameControllerScript::onTOU() {
    if (ServiceHub* hub = ServiceHub::current())
        openPage(hub->config().termsUrl, "terms of use");
    else
        openPage({}, "terms of use");
}

void GameControllerScript::onPrivacy() {
    if (ServiceHub* hub = ServiceHub::current())
        openPage(hub->config().privacyUrl, "privacy policy");
    else
        openPage({}, "privacy policy");
}

void GameControllerScript::onSupport() {
    if (ServiceHub* hub = ServiceHub::current())
        openPage(hub->config().supportUrl, "support");
    else
        openPage({}, "support");
}

void GameControllerScript::showRateUs() {
    Log::info("ShowRateUS");
    ServiceHub* hub = ServiceHub::current();
    if (!hub) {
        Log::warning("GameControllerScript: no services running; no review prompt");
        return;
    }
    _reviewManager = &hub->review();
    if (Scheduler* s = scheduler()) s->startCoroutine(this, rateUsWindow());
}

namespace {

// What the store answered. The service may answer after the routine has gone (its owner destroyed), so the answers
// live apart from the routine; the callbacks are made outside it so they never capture its frame.
struct ReviewAnswers {
    bool requested = false;
    ReviewErrorCode requestError = ReviewErrorCode::NoError;
    std::optional<ReviewInfo> info;
    bool launched = false;
    ReviewErrorCode launchError = ReviewErrorCode::NoError;
};

IReviewService::RequestCallback onRequested(std::shared_ptr<ReviewAnswers> answers) {
    return [answers](ReviewErrorCode error, std::optional<ReviewInfo> info) {
        answers->requestError = error;
        answers->info = info;
        answers->requested = true;
    };
}

IReviewService::LaunchCallback onLaunched(std::shared_ptr<ReviewAnswers> answers) {
    return [answers](ReviewErrorCode error) {
        answers->launchError = error;
        answers->launched = true;
    };
}

WaitUntil until(std::shared_ptr<ReviewAnswers> answers, bool ReviewAnswers::*flag) {
    return WaitUntil{[answers, flag] { return (*answers).*flag; }};
}

}  // namespace

Coroutine GameControllerScript::rateUsWindow() {
    IReviewService* review = _reviewManager;
    if (!review) co_return;
    std::shared_ptr<ReviewAnswers> answers = std::make_shared<ReviewAnswers>();
    review->requestReviewFlow(onRequested(answers));
    if (!answers->requested) co_await until(answers, &ReviewAnswers::requested);
    if (answers->requestError != ReviewErrorCode::NoError || !answers->info) {
        Log::info(enumName(answers->requestError));
        co_return;
    }
    _playReviewInfo = answers->info;
    review->launchReviewFlow(*_playReviewInfo, onLaunched(answers));
    if (!answers->launched) co_await until(answers, &ReviewAnswers::launched);
    _playReviewInfo.reset();
    if (answers->launchError != ReviewErrorCode::NoError) Log::info(enumName(answers->launchError));
}

// --- debug controls -----------------------------------------------------------------------------------------------

void GameControllerScript::onStageCompleteCheatButton() {
    if (gameState != GameState::LevelStarted) {
        PlayerMC* record = playerMC.get();
        if (!record) return;
        const int old = record->money;
        record->money += 500;
        if (MainMenuCanvasController* menu = mainMenuCanvas.get())
            menu->actualiseMainMoneyUI(old, record->money, true, 0);
        record->savePrefs();
        return;
    }
    LevelController* level = currentLevelController();
    StageController* stage = level ? level->currentStageController.get() : nullptr;
    if (stage && (stage->stageState == StageState::Active || stage->stageState == StageState::EndLoop))
        level->stageEnded();
}

void GameControllerScript::onNextLevelCheatButton() {
    switchToNextLevel();
}

void GameControllerScript::onDSSliderChaned() {
    LevelController* level = currentLevelController();
    StageController* stage = level ? level->currentStageController.get() : nullptr;
    if (stage && dsSlider) stage->setDSValue(dsSlider->value());
}

void GameControllerScript::onSpineEditAutoMove() {
    if (LevelController* level = currentLevelController()) level->onSpineEditAutoMove();
}

void GameControllerScript::onSpineEditToNextStage() {
    if (LevelController* level = currentLevelController()) level->onSpineEditToNextStage();
}

void GameControllerScript::onSpineEditMoveForward() {
    if (LevelController* level = currentLevelController()) level->onSpineEditMoveForward();
}

void GameControllerScript::onSpineEditMoveBackward() {
    if (LevelController* level = currentLevelController()) level->onSpineEditMoveBackward();
}

void GameControllerScript::onSpineRestartstage() {
    if (LevelController* level = currentLevelController()) level->onSpineRestartstage();
}

void GameControllerScript::onSaveEditSplines() {}

// --- level outcome ------------------------------------------------------------------------------------------------

void GameControllerScript::copterDestroyed() {
    onCopterDestroyed();
    gameState = GameState::CopterDestroyed;
}

void GameControllerScript::onLevelFail() {
    gameState = GameState::LevelFail;
    if (Scheduler* s = scheduler()) s->invoke(this, "showMissionFailedCanvas", 2);
}

void GameControllerScript::showMissionFailedCanvas() {
    setActive(missionFailedCanvas, true);
}

void GameControllerScript::startDeathCopterAnimations() {
    if (CopterScript* c = copterOf(copterObject.get())) {
        // The propellers wind down as it falls, the rear one slower.
        auto spin = [](GameObject* g, float speed) {
            if (Animator* a = g ? g->getComponent<Animator>() : nullptr) {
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
    Tweens::kill(&copter->transform());
    Tweens::kill(copter);
    const Transform& end = copterDeathEndPosition->transform();
    Sequence* fall = Tweens::sequence();
    fall->append(Tweens::moveTo(copter->transform(), end.position(), 5)->setEase(Ease::InCubic));
    fall->join(Tweens::localRotateTo(copter->transform(), end.localEulerAngles(), 5)->setEase(Ease::InCubic));
    copterDeathSeq = TweenHandle<Sequence>(fall);
}

void GameControllerScript::onReplayButton() {
    // No context: the replay video's reward arrives as None and replays.
    if (AdvManager* ads = advManager.get()) ads->showRewardedOnReplayAd();
}

void GameControllerScript::onFailedReplayButton() {
    onTransitionOnReplayLevel();
}

void GameControllerScript::onMissionCompleteButton() {
    Log::info("Mission complete Button");
    onTransitionOnNextLevel();
}

void GameControllerScript::countMoneyDisplay(int oldValue, int newValue) {
    if (MainMenuCanvasController* menu = mainMenuCanvas.get()) menu->actualiseMainMoneyUI(oldValue, newValue, true, 0);
}

void GameControllerScript::flashNotReadyLabel(Text* label) {
    if (!label) return;
    label->gameObject()->setActive(true);
    Tweens::kill(label);
    label->color.a = 200.0f / 255.0f;
    Sequence* flash = Tweens::sequence();
    flash->setTarget(label);
    flash->append(UiTweens::fadeTo(label, 0.75f, 0.01f));
    flash->append(UiTweens::fadeTo(label, 0, 0.2f));
}

void GameControllerScript::onMoneyX3Button() {
    if (AdvManager* ads = advManager.get(); ads && ads->isRewardedVideoAvailable()) {
        if (Button* b = moneyX3Button.get()) b->interactable = false;
        currentRewardedAdContext = RewardedAdContext::LevelCompleteX3Money;
        ads->showRewardedOnX3Money();
        return;
    }
    flashNotReadyLabel(moneyX3AdNotReadyLabel.get());
    Log::info("RewardedVideoNotReady");
}

void GameControllerScript::levelMoneyRewardRecieved() {
    setActive(moneyPanel, false);
    setActive(moneyContinueButton, false);
    PlayerMC* record = playerMC.get();
    if (!record) return;
    if (!record->isWeaponOpened(1)) {
        LevelController* level = currentLevelController();
        // The level controller shows the panel (it owns the result screen's timeline).
        const MethodInfo* show = level ? level->typeInfo().findMethod("showWeapon1UnlockPanel") : nullptr;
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
    if (index == -1) {
        onMissionCompleteButton();
        return;
    }
    BaseCanvasController* base = baseCanvasController.get();
    UnlockPanelController* panel = base && base->unlockPanelController
                                       ? base->unlockPanelController->getComponent<UnlockPanelController>()
                                       : nullptr;
    auto& progress = record->unlocksProgres.unlocksProgressArray;
    const float oldValue = index < static_cast<int>(progress.size())
                               ? static_cast<float>(progress[static_cast<size_t>(index)].progress)
                               : 0.0f;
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

// --- weapon-slot-1 unlock meter -------------------------------------------------------------------------------

void GameControllerScript::increaseWeaponUnlockCount(int unlockedWeaponIndex) {
    PlayerMC* record = playerMC.get();
    if (unlockedWeaponIndex != 1 || !record || !nomenklatura) return;
    auto& entries = record->weaponsUnlock.weaponsUnlockArray;
    if (entries.size() < 2) return;
    entries[1] += nomenklatura->returnWeapon1UnlockLevelIncrease();
    if (entries[1] < 100) return;  // saved with the next save of the record
    entries[1] = 200;
    record->savePrefs();
    if (GameObject* glow = weaponUnlockBGGlowImage.get()) glow->setActive(true);
    if (Scheduler* s = scheduler()) s->invoke(this, "showGlowRings", 0.05f);
}

void GameControllerScript::updateWeaponUnlockCounter(int weaponIndex) {
    if (weaponImageUnlockCounter > 100) weaponImageUnlockCounter = 100;
    const float counter = weaponImageUnlockCounter;
    if (weaponIndex != 1 && weaponIndex != 2) return;
    if (Text* label = weaponUnlockPercentsLabel.get()) label->text = std::to_string(static_cast<int>(counter)) + "%";
    if (weaponIndex == 1) {
        if (Image* image = CannonImage.get()) image->setFillAmount(counter / 100);
    } else if (Image* image = LaserImage.get()) {
        UiTweens::fillTo(image, counter / 100, 0.05f);
    }
}

void GameControllerScript::showGlowRing(GameObject* ring, float wait, float scaleTime) {
    if (!ring) return;
    Transform& t = ring->transform();
    const Vector3 scale = t.localScale();
    Tweens::kill(&t);
    Sequence* grow = Tweens::sequence();
    grow->append(Tweens::scaleTo(t, Vector3::zero(), 0.01f));
    grow->appendInterval(wait);
    Ref<GameObject> keep(ring);
    grow->appendCallback([keep] {
        if (GameObject* o = keep.get()) o->setActive(true);
    });
    grow->append(Tweens::scaleTo(t, scale, scaleTime)->setEase(Ease::OutBack));
}

void GameControllerScript::showGlowRings() {
    showGlowRing(glowAnim1.get(), 0.02f, 0.05f);
    showGlowRing(glowAnim2.get(), 0.01f, 0.06f);
}

// --- equip buttons of the weapon-unlock panel ---------------------------------------------------------------------

void GameControllerScript::onEquipNewWeapon() {
    if (!playerMC) return;
    playerMC->currentWeaponIndex = 1;
    activateWeapon(1, playerMC->returnWeaponLevel(1));
    onMissionCompleteButton();  // the level switch saves the choice
}

void GameControllerScript::onEquipNewWeaponByReward() {
    if (AdvManager* ads = advManager.get(); ads && ads->isRewardedVideoAvailable()) {
        currentRewardedAdContext = RewardedAdContext::UnlockWeaponFromReward;
        ads->showRewardedOnUnlockWeaponFromReward();
        return;
    }
    flashNotReadyLabel(notReadyAdLabel.get());
    Log::info("RewardedVideoNotReady");
}

void GameControllerScript::onEquipNewWeaponFromShop() {
    if (AdvManager* ads = advManager.get(); ads && ads->isRewardedVideoAvailable()) {
        currentRewardedAdContext = RewardedAdContext::UnlockWeaponFromShop;
        ads->showRewardedOnUnlockWeaponFromShop();
        return;
    }
    flashNotReadyLabel(notReadyAdLabel.get());
}

// --- later features -----------------------------------------------------------------------------------------------

void GameControllerScript::onCopterDestroyed() {
    if (CopterScript* c = copterOf(copterObject.get())) c->playMainDeathFX();
    if (Camera* cam = mainCamera.get()) Tweens::shakePosition(cam->transform(), 0.6f, 0.06f, 100, 1, false, true);
    if (Scheduler* s = scheduler()) {
        s->invoke(this, "startDeathCopterAnimations", 0.15f);
        s->invoke(this, "showMissionFailedCanvas", 3);
    }
    LevelController* level = currentLevelController();
    const float spent = level ? Time::time() - level->timeLevelStarted : 0.0f;
    AnalyticsChannels::reportEvent("level_fail", AnalyticsParams()
                                                     .add("level", playerMC ? playerMC->overalLevelsCount : 0)
                                                     .add("reason", "copter_destroyed")
                                                     .add("time_spent", static_cast<int>(std::floor(spent))));
}

void GameControllerScript::onChangeWeapon() {
    // The weapon-change screen is not in the game yet: the menu that opened it must stay usable.
    Log::debug("onChangeWeapon: built with the weapon-change screen");
    setActive(startGameCanvas, true);
}

void GameControllerScript::showShopOpenFinger(float _delay) {
    FingerCanvasController* finger = fingerCanvas.get();
    PlayerMC* record = playerMC.get();
    if (!finger || !record || finger->isFingerActive || record->shopFingerCount > 2) return;
    record->shopFingerCount += 1;
    record->savePrefs();
    MainMenuCanvasController* menu = mainMenuCanvas.get();
    GameObject* button = menu ? menu->changeWeaponMainButton.get() : nullptr;
    RectTransform* rect = button ? button->getComponent<RectTransform>() : nullptr;
    const Vector2 at = rect ? rect->position() : Vector2{};
    const auto w = static_cast<float>(Screen::width());
    const auto h = static_cast<float>(Screen::height());
    finger->activateFinger(_delay, at + Vector2{0.15f * w, 0}, at + Vector2{0.2f * w, -0.02f * h}, 1, 0);
}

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

// --- rewarded-video rewards ---------------------------------------------------------------------------------------

void GameControllerScript::onEquipNewWeaponByRewardRecieved() {
    if (!playerMC) return;
    playerMC->currentWeaponIndex = 2;
    activateWeapon(2, playerMC->returnWeaponLevel(2));
    playerMC->savePrefs();
    currentRewardedAdContext = RewardedAdContext::None;
    onMissionCompleteButton();
}

void GameControllerScript::onEquipNewWeaponFromShopRecieved() {
    if (!playerMC) return;
    playerMC->currentWeaponIndex = 2;
    activateWeapon(2, playerMC->returnWeaponLevel(2));
    playerMC->savePrefs();
    currentRewardedAdContext = RewardedAdContext::None;
}

void GameControllerScript::onRearmAirstrikeFromGameRecieved() {
    applyTimeScale(1);
    airstrikeFillCounter = 1;
    airstrikesAvailable = 1;
    updateAirstrikeUI();
    setActive(AirstrikeStrikeBWIcon, false);
}

void GameControllerScript::onMoneyX3RewardRecieved() {
    if (!playerMC) return;
    const int old = playerMC->money;
    playerMC->money += 3 * levelMoney;
    countMoneyDisplay(old, playerMC->money);
    if (statisticManager) statisticManager->sendCurrensyGainEvent("level_complete_x3", 3 * levelMoney);
    playerMC->savePrefs();
    currentRewardedAdContext = RewardedAdContext::None;
    levelMoneyRewardRecieved();
}

void GameControllerScript::onAddFreeMoneyRewardRecieved() {
    if (!playerMC || !nomenklatura) return;
    const int old = playerMC->money;
    playerMC->money += nomenklatura->returnFreeMoneyValue();
    countMoneyDisplay(old, playerMC->money);
    if (statisticManager) statisticManager->sendCurrensyGainEvent("free_money", nomenklatura->returnFreeMoneyValue());
    playerMC->savePrefs();
    currentRewardedAdContext = RewardedAdContext::None;
}

void GameControllerScript::onWeaponUnlock(int index, int price) {
    currentRewardedAdContext = RewardedAdContext::None;
    if (!playerMC) return;
    playerMC->currentWeaponIndex = index;
    playerMC->unlockWeapon(index);
    playerMC->money -= price;
    if (statisticManager)
        statisticManager->sendCurrensySpendEvent("weapon_unlock", "weapon_" + std::to_string(index), price, 1);
    playerMC->savePrefs();
}

void GameControllerScript::onUseUnlockFromLevel() {
    BaseCanvasController* base = baseCanvasController.get();
    const UnlockPanelController* panel = base && base->unlockPanelController
                                             ? base->unlockPanelController->getComponent<UnlockPanelController>()
                                             : nullptr;
    if (panel && playerMC &&
        (panel->unlockSO.type == UnlockType::Helmet || panel->unlockSO.type == UnlockType::Decal)) {
        auto& progress = playerMC->unlocksProgres.unlocksProgressArray;
        if (panel->order >= 0 && panel->order < static_cast<int>(progress.size())) {
            progress[static_cast<size_t>(panel->order)].progress = 200;
            // Applying the item to the copters goes through the shop's selection once the shop exists.
            playerMC->savePrefs();
        } else {
            Log::error("GameControllerScript: onUseUnlockFromLevel: the unlock panel offered catalogue position " +
                       std::to_string(panel->order) + ", outside the record");
        }
    }
    applyTimeScale(1);
    currentRewardedAdContext = RewardedAdContext::None;
    currentRewardAdContext_indexValue = -1;
    onMissionCompleteButton();
}

void GameControllerScript::onUseUnlockFromShop() {
    if (playerMC && propsContainer &&
        (currentRewardedAdContext == RewardedAdContext::UseUnlockHelmetFromShop ||
         currentRewardedAdContext == RewardedAdContext::UseUnlockDecalFromShop)) {
        const UnlockType type = currentRewardedAdContext == RewardedAdContext::UseUnlockHelmetFromShop
                                    ? UnlockType::Helmet
                                    : UnlockType::Decal;
        const int position = propsContainer->returnIndexForTypeAndIndex(type, currentRewardAdContext_indexValue);
        auto& progress = playerMC->unlocksProgres.unlocksProgressArray;
        if (position >= 0 && position < static_cast<int>(progress.size())) {
            progress[static_cast<size_t>(position)].progress = 200;
            playerMC->savePrefs();
        } else {
            // A paid video must not write outside the record; the shop asked for an item the catalogue lacks.
            Log::error("GameControllerScript: onUseUnlockFromShop: no " + enumName(type) + " with index " +
                       std::to_string(currentRewardAdContext_indexValue) + " in the catalogue");
        }
    }
    applyTimeScale(1);
    currentRewardedAdContext = RewardedAdContext::None;
    currentRewardAdContext_indexValue = -1;
}

// --- rewarded-video dismissals ------------------------------------------------------------------------------------

void GameControllerScript::defaultWeaponUnlockDismiss() {
    currentRewardedAdContext = RewardedAdContext::None;
}

void GameControllerScript::onAddFreeMoneyDissmised() {
    currentRewardedAdContext = RewardedAdContext::None;
}

void GameControllerScript::onMoneyX3Dismissed() {
    currentRewardedAdContext = RewardedAdContext::None;
    onMoneyContinueButton();
}

void GameControllerScript::resetCurrentRewardedAdContext() {
    applyTimeScale(1);
    currentRewardedAdContext = RewardedAdContext::None;
    currentRewardAdContext_indexValue = -1;
}

void GameControllerScript::onAirStrikeRWFail() {
    currentRewardedAdContext = RewardedAdContext::None;
    applyTimeScale(1);
}

void GameControllerScript::onMoneyContinueButton() {
    if (!playerMC) return;
    // Paid once per result screen: the button disables itself, and a second press before it hides pays nothing.
    if (Button* b = moneyContinueButton.get()) {
        if (!b->interactable) return;
        b->interactable = false;
    }
    const int old = playerMC->money;
    playerMC->money += levelMoney;
    countMoneyDisplay(old, playerMC->money);
    if (statisticManager) statisticManager->sendCurrensyGainEvent("level_complete", levelMoney);
    playerMC->savePrefs();
    levelMoneyRewardRecieved();
}

}  // namespace rl
