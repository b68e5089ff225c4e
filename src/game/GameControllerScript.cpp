// The game controller's fields, by-name methods and lifecycle; its operations live in the GameController*.cpp files
// named for what they do.
#include "game/GameControllerScript.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "game/ActControllerScript.h"
#include "game/GameControllerHelpers.h"
#include "platform/camera/Camera.h"
#include "platform/core/Log.h"
#include "platform/graphics/AudioListener.h"
#include "platform/math/Mathf.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFocusNavigator.h"
#include "player/Nomenklatura.h"
#include "player/PlayerMC.h"
#include "player/PropsContainer.h"
#include "player/WeaponDescriptionModel.h"
#include "services/AdvManager.h"
#include "services/AnalyticsChannels.h"
#include "services/StatisticManager.h"
#include "ui/AirstrikePanel.h"
#include "ui/BaseCanvasController.h"
#include "ui/ChangeWeaponCanvasController.h"
#include "ui/FingerCanvasController.h"
#include "ui/MainMenuCanvasController.h"
#include "ui/MissionCompleteScreen.h"
#include "ui/SettingsScreen.h"
#include "ui/ShopCanvasController.h"
#include "ui/TransitionScreen.h"
#include "ui/WeaponUnlockPanel.h"

namespace rl {

// Makes the component known to the engine by its name; describe below supplies the names of its
// fields and methods.
RL_REGISTER_COMPONENT(GameControllerScript)

using namespace gamecontroller;

// The constructors and the destructor are defined here, after the panel headers are included, so
// the compiler sees those types whole wherever it builds, copies or destroys the members. Moving
// the definitions into the header would make each file that includes it need those panel types as
// well.
GameControllerScript::GameControllerScript() = default;
// Copies member by member, so a member added later is copied by its own rules and needs no line
// here.
GameControllerScript::GameControllerScript(const GameControllerScript& other) = default;
GameControllerScript::~GameControllerScript() = default;

// Binds text names to members. Calls that go by name, such as the scheduler's invoke with
// "hideGunner" or "checkInstallDateAndSendEvent", depend on these strings, and the compiler cannot
// check that the two sides agree. A C++ member can be renamed freely as long as its string stays;
// a changed string must be changed wherever it is used, in code and in saved data. Odd spellings
// in the strings, such as "secomdCopterUnlockedPosition", are therefore part of the contract and
// must be kept.
void GameControllerScript::describe(TypeBuilder<GameControllerScript>& t) {
    using G = GameControllerScript;
    // A field with two arguments lives in the controller itself. One with three lives in a panel
    // object that the controller holds: "deathIcon" is reached through missionComplete and
    // "menuCanvas" through settings. The outside sees one flat list, so a name must be unique
    // across the controller and all its panels, and a field can move between panels without its
    // string changing. Members left out, such as copterDeathSeq and wonLevelStepPending, cannot be
    // reached by name.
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
        .field("missionCompleteCanvas", &G::missionComplete, &MissionCompleteScreen::missionCompleteCanvas)
        .field("deathIcon", &G::missionComplete, &MissionCompleteScreen::deathIcon)
        .field("deathCounter", &G::missionComplete, &MissionCompleteScreen::deathCounter)
        .field("moneyCounter", &G::missionComplete, &MissionCompleteScreen::moneyCounter)
        .field("continueButton", &G::missionComplete, &MissionCompleteScreen::continueButton)
        .field("replayButton", &G::missionComplete, &MissionCompleteScreen::replayButton)
        .field("clearOnImage", &G::missionComplete, &MissionCompleteScreen::clearOnImage)
        .field("clearOnImageCentral", &G::missionComplete, &MissionCompleteScreen::clearOnImageCentral)
        .field("fadeImage", &G::missionComplete, &MissionCompleteScreen::fadeImage)
        .field("missionCaption", &G::missionComplete, &MissionCompleteScreen::missionCaption)
        .field("titleImage", &G::missionComplete, &MissionCompleteScreen::titleImage)
        .field("BGGlow", &G::missionComplete, &MissionCompleteScreen::BGGlow)
        .field("Sparkles", &G::missionComplete, &MissionCompleteScreen::Sparkles)
        .field("Shevron", &G::missionComplete, &MissionCompleteScreen::Shevron)
        .field("StarsBG", &G::missionComplete, &MissionCompleteScreen::StarsBG)
        .field("star1", &G::missionComplete, &MissionCompleteScreen::star1)
        .field("star2", &G::missionComplete, &MissionCompleteScreen::star2)
        .field("star3", &G::missionComplete, &MissionCompleteScreen::star3)
        .field("moneyPanel", &G::missionComplete, &MissionCompleteScreen::moneyPanel)
        .field("moneyValue", &G::missionComplete, &MissionCompleteScreen::moneyValue)
        .field("moneyIcon", &G::missionComplete, &MissionCompleteScreen::moneyIcon)
        .field("moneyContinueButton", &G::missionComplete, &MissionCompleteScreen::moneyContinueButton)
        .field("moneyX3Button", &G::missionComplete, &MissionCompleteScreen::moneyX3Button)
        .field("moneyX3AdNotReadyLabel", &G::missionComplete, &MissionCompleteScreen::moneyX3AdNotReadyLabel)
        .field("freeMoneyAdNotReadyLabel", &G::freeMoneyAdNotReadyLabel)
        .field("freeMoneyButton", &G::freeMoneyButton)
        .field("UnlockWeaponPanel", &G::weaponUnlock, &WeaponUnlockPanel::UnlockWeaponPanel)
        .field("EquipWeaponButton", &G::weaponUnlock, &WeaponUnlockPanel::EquipWeaponButton)
        .field("EquipWeaponRewardButton", &G::weaponUnlock, &WeaponUnlockPanel::EquipWeaponRewardButton)
        .field("CannonImageBG", &G::weaponUnlock, &WeaponUnlockPanel::CannonImageBG)
        .field("CannonImage", &G::weaponUnlock, &WeaponUnlockPanel::CannonImage)
        .field("LaserImageBG", &G::weaponUnlock, &WeaponUnlockPanel::LaserImageBG)
        .field("LaserImage", &G::weaponUnlock, &WeaponUnlockPanel::LaserImage)
        .field("weaponUnlockBGGlowImage", &G::weaponUnlock, &WeaponUnlockPanel::weaponUnlockBGGlowImage)
        .field("weaponUnlockPercentsLabel", &G::weaponUnlock, &WeaponUnlockPanel::weaponUnlockPercentsLabel)
        .field("cannonNameLabel", &G::weaponUnlock, &WeaponUnlockPanel::cannonNameLabel)
        .field("laserNameLabel", &G::weaponUnlock, &WeaponUnlockPanel::laserNameLabel)
        .field("glowAnim1", &G::weaponUnlock, &WeaponUnlockPanel::glowAnim1)
        .field("glowAnim2", &G::weaponUnlock, &WeaponUnlockPanel::glowAnim2)
        .field("notReadyAdLabel", &G::weaponUnlock, &WeaponUnlockPanel::notReadyAdLabel)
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
        .field("TransitionCanvas", &G::transition, &TransitionScreen::TransitionCanvas)
        .field("TransitionCanvasBlackFocal", &G::transition, &TransitionScreen::TransitionCanvasBlackFocal)
        .field("menuCanvas", &G::settings, &SettingsScreen::menuCanvas)
        .field("soundOff", &G::settings, &SettingsScreen::soundOff)
        .field("soundOn", &G::settings, &SettingsScreen::soundOn)
        .field("vibroOff", &G::settings, &SettingsScreen::vibroOff)
        .field("vibroOn", &G::settings, &SettingsScreen::vibroOn)
        .field("linkAddressLabel", &G::settings, &SettingsScreen::linkAddressLabel)
        .field("colorBlindValue", &G::settings, &SettingsScreen::colorBlindValue)
        .field("screenShakeValue", &G::settings, &SettingsScreen::screenShakeValue)
        .field("reducedFlashesValue", &G::settings, &SettingsScreen::reducedFlashesValue)
        .field("autoFireValue", &G::settings, &SettingsScreen::autoFireValue)
        .field("textScaleValue", &G::settings, &SettingsScreen::textScaleValue)
        .field("hitMarksValue", &G::settings, &SettingsScreen::hitMarksValue)
        .field("levelProgressMenu", &G::levelProgressMenu)
        .field("AirstrikeCanvas", &G::airstrikePanel, &AirstrikePanel::AirstrikeCanvas)
        .field("AirstrikeFillImage", &G::airstrikePanel, &AirstrikePanel::AirstrikeFillImage)
        .field("AirstrikeAdIcon", &G::airstrikePanel, &AirstrikePanel::AirstrikeAdIcon)
        .field("AirstrikeStrikeIcon", &G::airstrikePanel, &AirstrikePanel::AirstrikeStrikeIcon)
        .field("AirstrikeStrikeBWIcon", &G::airstrikePanel, &AirstrikePanel::AirstrikeStrikeBWIcon)
        .field("AirstrikeHintImage", &G::airstrikePanel, &AirstrikePanel::AirstrikeHintImage)
        .field("airstrikeCounter", &G::airstrikePanel, &AirstrikePanel::airstrikeCounter)
        .field("adNotReadyLabel", &G::airstrikePanel, &AirstrikePanel::adNotReadyLabel)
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
        .method("onColorBlindSwitch", &G::onColorBlindSwitch)
        .method("onScreenShakeSwitch", &G::onScreenShakeSwitch)
        .method("onReducedFlashesSwitch", &G::onReducedFlashesSwitch)
        .method("onAutoFireSwitch", &G::onAutoFireSwitch)
        .method("onTextScaleSwitch", &G::onTextScaleSwitch)
        .method("onHitMarksSwitch", &G::onHitMarksSwitch)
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
        .method("onSaveEditSplines", &G::onSaveEditSplines)
        .method("onUndoEditSplines", &G::onUndoEditSplines);
    // Level outcome, weapons, the airstrike and the rewarded-video handlers.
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
        .method("onChangeWeaponOK", &G::onChangeWeaponOK)
        .method("onAdUnlockWeaponButton", &G::onAdUnlockWeaponButton)
        .method("moneyWeaponUnlock", &G::moneyWeaponUnlock)
        .method("onWeaponLevelUp", &G::onWeaponLevelUp)
        .method("onChangeCopterButton", &G::onChangeCopterButton)
        .method("switchCoptersActivities", &G::switchCoptersActivities)
        .method("onCoptersSwitchComplete", &G::onCoptersSwitchComplete)
        .method("onShopButton", &G::onShopButton)
        .method("onShopCloseButton", &G::onShopCloseButton)
        .method("applyDecal", &G::applyDecal)
        .method("applyHelmet", &G::applyHelmet)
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

// --- lifecycle ----------------------------------------------------------------------------------------------------

void GameControllerScript::awake() {
    // onStartButton accepts a press only in LevelActive, so from here until the level is ready the
    // start button does nothing but deactivate the finger.
    gameState = GameState::Loading;
}

// Brings the game up in an order that matters. The record is loaded first, because the copter, the
// outfit, the weapon, the money, the sound and the menu buttons are all set from it. Then the
// copter is chosen and armed, the act is activated, and the menu, shop and ads follow. The choice
// between the tutorial and the normal start canvas comes near the end, after the act is in place.
// References that are missing are mostly skipped; only a missing record stops the whole method.
void GameControllerScript::start() {
    Time::setTargetFrameRate(60);
    // Set before the steps below, which may already start tweens, so the room is there when the
    // first one is made.
    Tweens::setCapacity(500, 500);
    if (ServiceHub* hub = ServiceHub::current()) hub->design().initialize();

    PlayerMC* record = playerMC.get();
    if (!record) {
        // Nothing below can place the player in the campaign without the record.
        Log::error("GameControllerScript: playerMC is not set; the game cannot start");
        // gameState is still the Loading set by awake, so onStartButton goes on refusing presses.
        return;
    }
    // playerMC is not in that method's list, because it has just been tested here and its absence
    // has its own message. The check only logs, so start goes on whatever it finds.
    reportMissingReferences();
    // The pad's glyphs on the buttons its own buttons press (confirm and back are the navigator's).
    if (UiFocusNavigator* focus = UiFocusNavigator::current()) {
        // The first argument is the name of the method that the button calls, so it has to match
        // the string in describe. The other two are the labels, one for the pad and one for the
        // keyboard.
        focus->setButtonPrompt("onAirStrike", "Y", "F");
        focus->setButtonPrompt("onMenu", "START", "ESC");
    }
    // Until this runs the record does not hold the player's saved values, so each read of it below
    // has to stay after this line.
    record->loadPrefs();
    // Worked out anew on each start, and before the install-date check is scheduled, so the value
    // is already there when that check runs 5 seconds later.
    daysSinceInstall = returnDaysSinceInastall();

    // Counted before the event goes out, so the event includes this start: a count of 0 is sent as
    // 1. The saturating add holds the count at the type's limit, where a plain one would overflow.
    startGameCounts = Mathf::saturatingAdd(startGameCounts, 1);
    AnalyticsChannels::reportEvent("game_start", AnalyticsParams().add("count", startGameCounts));
    // Called by name after 5 seconds, so the string must match the one in describe. Without a
    // scheduler the check is left out and the rest of start goes on.
    if (Scheduler* s = scheduler()) s->invoke(this, "checkInstallDateAndSendEvent", 5);
    record->savePrefs();

    // Comes first among the copter steps: the outfit, the activation and the weapon below all
    // follow the choice made here from the saved index.
    assignCopter(record->currentCopterIndex, false);
    // The copters may have started before the record was read: both wear what it says.
    for (const Ref<GameObject>& c : copters)
        if (CopterScript* copter = copterOf(c.get())) {
            // Done for the copter not in use as well, so it already wears the saved decal and
            // helmet when the player switches to it. Entries that are empty or have no
            // CopterScript are skipped.
            copter->setDecal(record->currentDecalsIndex);
            copter->setHelmet(record->currentHelmetIndex);
        }
    activateCurrentCopter();
    // The weapon is held by the copter's script, in currentWeapon, so the copter has to be chosen
    // before a weapon is activated. The level is looked up with the same index as the weapon, so
    // the two cannot disagree.
    activateWeapon(record->currentWeaponIndex, record->returnWeaponLevel(record->currentWeaponIndex));

    // Only the off setting is passed on; otherwise the haptics keep the state they already have.
    // Just 0 counts as off here, while the sound setting further down must be exactly 1 to count
    // as on. A stored 2 would leave vibration alone but mute the sound.
    if (record->isVibroEnabled == 0)
        if (ServiceHub* hub = ServiceHub::current()) hub->haptics().setEnabled(false);
    // Called whether or not vibration is on, and after the setting has been applied, so the
    // settings screen has its icons set before it is first opened.
    activateVibroIcons();

    // The old and the new value are the same and the third argument is false, so the sum is simply
    // put in place. countMoneyDisplay passes two different values and true for a reward.
    if (MainMenuCanvasController* menu = mainMenuCanvas.get())
        menu->actualiseMainMoneyUI(record->money, record->money, false, 0);
    // The airstrike panel and the result screen belong to a running or finished level, so both are
    // put away before the first act is activated, whatever the scene had left visible.
    airstrikePanel->hide();
    setActive(missionComplete->missionCompleteCanvas, false);

    // Set before the act is activated, so a state that the activation itself sets is not
    // overwritten afterwards.
    gameState = GameState::LevelLoad;
    activateCurrentAct();

    actualiseLinearProgressUI();
    if (MainMenuCanvasController* menu = mainMenuCanvas.get()) menu->actualiseBonusLevelButtons();

    if (ShopCanvasController* shop = shopCanvas()) {
        // The shop is filled and refreshed while its object has not yet been hidden, and hidden
        // last, so it is ready the first time the player opens it. Hiding it first would leave
        // these two calls to work on an inactive object.
        shop->assignSOAndInit();
        shop->updateUI();
        shop->gameObject()->setActive(false);
    }

    // Sets the volume of the global listener, so it covers all the game's sound and not just this
    // object's. Both cases are written, so an earlier volume is never left standing.
    AudioListener::setVolume(record->isSoundEnabled == 1 ? 1.0f : 0.0f);

    if (MainMenuCanvasController* menu = mainMenuCanvas.get()) {
        // Weapon 1 being open is also the test that levelMoneyRewardRecieved uses to choose
        // between the weapon panel and a free unlock, so the button and the result screen follow
        // the same rule.
        menu->changeWeaponButtonVisible(record->isWeaponOpened(1), true, 0.7f);
        menu->changeShopButtonVisible(record->isShopAvailable(), true, 0.72f);
    }
    // Without an advManager the game still runs: onReplayButton then does nothing, and
    // onMoneyX3Button shows its label that no video is ready.
    if (AdvManager* ads = advManager.get()) ads->initAdsSDK();
    if (MainMenuCanvasController* menu = mainMenuCanvas.get())
        menu->changeCopterButtonVisible(record->isMoreCoptersUnlocked(), true, 0.75f);

    setActive(changeWeaponCanvasController, false);

    // A tutorialState of 0 means that the tutorial is still to be played. Exactly one of the two
    // start canvases ends up active, since each branch sets both and does not rely on how the
    // scene was saved. onCameraSwitchComplete tests the same value to decide whether to show the
    // tutorial banner.
    if (tutorialState != 0) {
        setActive(tutorialStartGameCanvas, false);
        setActive(startGameCanvas, true);
    } else {
        setActive(tutorialStartGameCanvas, true);
        setActive(startGameCanvas, false);
        // Runs after activateCurrentAct, so the tutorial level takes over from whatever that call
        // set up. Both start canvases are already set at this point.
        startTutorialLevel();
    }
    // Written in both directions, so an editor canvas left visible in the scene is hidden when the
    // flag is off.
    setActive(editorCanvas, showEditorCanvas);
}

// Gathers pairs of a field's name and whether it is set, then logs the ones that are not. It
// changes nothing and stops nothing; the methods that use the fields do their own tests. A missing
// startCamera, for example, is named here at start and again by onStartButton, which then starts
// the level without a flight. A new reference that the game needs should get a pair in this list,
// with the same name as in describe so the message points to the right field.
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
        {"TransitionCanvas", static_cast<bool>(transition->TransitionCanvas)},
        {"TransitionCanvasBlackFocal", static_cast<bool>(transition->TransitionCanvasBlackFocal)},
    };
    // One message for each missing field, so several gaps show up in a single run. An unset mainGO
    // gives "GameControllerScript.mainGO: not set".
    for (const auto& [field, set] : required)
        if (!set) Log::error(std::string("GameControllerScript.") + field + ": not set");
    // A wrong count is reported but the list is used as it is, so code that picks an act by index
    // still has to check the range.
    if (acts.size() != actCount)
        Log::error("GameControllerScript.acts: " + std::to_string(acts.size()) + " acts set, expected " +
                   std::to_string(actCount));
    // The game expects a pair, the copter in use and the spare one. The loops over copters go by
    // the list's real size, so a different count does not break them. An entry that is present but
    // empty is not noticed here, since only the size is tested.
    if (copters.size() != 2)
        Log::error("GameControllerScript.copters: " + std::to_string(copters.size()) + " copters set, expected 2");
}

void GameControllerScript::onApplicationQuit() {
    // Nothing is saved here: the record was saved after its last change.
    Log::info("OnApplicationQuit");
}

}  // namespace rl
