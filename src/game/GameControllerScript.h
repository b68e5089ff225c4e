#pragma once
// The game controller: exactly one, on the main scene object, alive for the whole run. It owns the game state and
// the player's place in the campaign, holds the references to every collaborator, camera and screen, and carries
// the handlers of the menus' buttons. Every other component reaches the rest of the game through it.
//
// Fields are declared (and registered) in the order the game's design lists them. The screens keep theirs in
// plain parts (src/ui, held in Boxed members), registered here under the same names and in the same order, so a
// file that draws one screen includes only that screen's header. A few kinds are not content fields: the running
// copter death sequence and the review flow's state live only while the game runs.
#include <optional>
#include <string>
#include <vector>

#include "game/GameEnums.h"
#include "platform/content/TypeBuilder.h"
#include "platform/core/Boxed.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/services/IReviewService.h"
#include "platform/time/Coroutine.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TweenHandle.h"

namespace rl {

struct AccessibilityOptions;
class ActControllerScript;
class AdvManager;
class AirstrikePanel;
class BaseCanvasController;
class Button;
class Camera;
class Canvas;
class ChangeWeaponCanvasController;
class CopterScript;
class FingerCanvasController;
class Image;
class LevelController;
class MainMenuCanvasController;
class MissionCompleteScreen;
class Nomenklatura;
class PlayerMC;
class PropsContainer;
class SettingsScreen;
class ShopCanvasController;
class SplineEditorScript;
class Slider;
class StatisticManager;
class Text;
class TransitionScreen;
class WeaponController;
class WeaponDescriptionModel;
class WeaponUnlockPanel;

class GameControllerScript : public Component {
    RL_COMPONENT(GameControllerScript, Component)
public:
    static constexpr int actCount = 4;  // acts[] is always indexed modulo this

    // Defined where the screens are complete types.
    GameControllerScript();
    GameControllerScript(const GameControllerScript& other);
    ~GameControllerScript() override;

    // Campaign position and game state.
    std::vector<Ref<GameObject>> acts;  // the campaign's acts, each with an ActControllerScript
    Ref<GameObject> tutorialAct;        // its ActControllerScript has isTutorialAct set
    std::vector<std::string> bonusLevelPaths;
    int currentActIndex = 0;                        // persisted
    int currentLevelIndex = 0;                      // level within the act; persisted
    int tutorialState = 0;                          // 0 = tutorial not completed, 1 = completed; persisted
    Ref<ActControllerScript> currentActController;  // the act whose level is instantiated
    GameState gameState = GameState::Loading;

    // Collaborators.
    Ref<PropsContainer> propsContainer;
    Ref<Nomenklatura> nomenklatura;
    Ref<PlayerMC> playerMC;
    Ref<StatisticManager> statisticManager;

    // Debug tools screen.
    bool showEditorCanvas = false;  // the scene (or --debug-controls) enables the debug controls
    Ref<GameObject> editorCanvas;
    Ref<Slider> dsSlider;  // spline-edit speed

    // Screens.
    Ref<BaseCanvasController> baseCanvasController;
    Ref<GameObject> startGameCanvas;
    Ref<GameObject> tutorialStartGameCanvas;
    Ref<MainMenuCanvasController> mainMenuCanvas;
    Ref<GameObject> LinearProgressUI;  // carries the LinearProgressCanvas
    Ref<GameObject> TutorialCanvas;    // carries the TutorialCanvasScript
    Ref<GameObject> missionFailedCanvas;
    Ref<ChangeWeaponCanvasController> changeWeaponCanvasController;
    // Result screen (its fields are registered here under their own names).
    Boxed<MissionCompleteScreen> missionComplete;
    Ref<Text> freeMoneyAdNotReadyLabel;     // weapon-change screen
    Ref<Button> freeMoneyButton;            // weapon-change screen
    Boxed<WeaponUnlockPanel> weaponUnlock;  // the weapon-unlock panel of the result screen
    Ref<Text> notReadyAdLabelBonusLevel;    // bonus-level button
    Ref<FingerCanvasController> fingerCanvas;

    // Cameras and markers.
    Ref<Camera> startCamera;               // menu and launch camera
    Ref<Camera> mainCamera;                // in-level camera
    Ref<GameObject> baseMainCamPosition;   // menu pose of the rig
    Ref<GameObject> baseStartCamPosition;  // menu pose of the start camera
    Ref<GameObject> copterDestroyCameraPosition;
    Ref<GameObject> backViewCameraPos;
    Ref<GameObject> mainGO;            // the rig the stages move; carries the copter
    Ref<GameObject> copterObject;      // the copter in use, set by assignCopter
    Ref<GameObject> focalPointObject;  // the on-screen crosshair, handed to each level
    Ref<GameObject> copterDeathEndPosition;

    // Transition and settings screens, stage panel.
    Boxed<TransitionScreen> transition;
    Boxed<SettingsScreen> settings;
    Ref<GameObject> levelProgressMenu;  // carries the ProgressPanelScript

    // Airstrike controls.
    Boxed<AirstrikePanel> airstrikePanel;

    // A level played directly (--level) that is no act's level, e.g. a bonus level or one being written: it takes
    // the place of the act's level each time the act is activated. Not a content field.
    std::string directLevelPath;

    // Debug switch: play a clone of testLevel instead of the act's level template.
    bool useTestLevel = false;
    Ref<GameObject> testLevel;

    // Counters kept for the player record and analytics.
    int airstrikeUnlocked = 0;           // 1 once the airstrike is available; persisted
    float weaponImageUnlockCounter = 0;  // percent shown by the weapon-unlock meter
    int startGameCounts = 0;             // app starts; persisted
    int daysSinceInstall = -1;           // set at scene start
    int adsViewed = 0;                   // persisted
    bool ret1EventWasSend = false;       // persisted

    // Copters.
    std::vector<Ref<GameObject>> copters;          // the two helicopters
    Ref<GameObject> secomdCopterUnlockedPosition;  // parking place of the copter not in use
    // The copter's CopterScript is looked up on copterObject each time, never kept.
    std::vector<Ref<WeaponDescriptionModel>> weaponDescriptions;  // one per weapon slot, in slot order
    TweenHandle<Sequence> copterDeathSeq;                         // the running death fall; not a content field
    Ref<AdvManager> advManager;
    std::string KillLabelPrefab;  // template path of the floating kill label

    // Airstrike, result screen and the pending rewarded video.
    bool isAistrikeButtonPressed = false;
    int levelMoney = 0;                                                    // earned in the level just completed
    float oldTimeScale = 1;                                                // kept while the settings screen is open
    Vector3 oldCamPos;                                                     // start camera pose kept while the
    Vector3 oldCamRot;                                                     // weapon-change screen or shop is open
    RewardedAdContext currentRewardedAdContext = RewardedAdContext::None;  // purpose of the pending video
    int currentRewardAdContext_indexValue = -1;  // cosmetic index a pending shop video pays for
    float airstrikeFillCounter = 0;
    int airstrikesAvailable = 0;
    IReviewService* _reviewManager = nullptr;   // the review flow in progress; not a content field
    std::optional<ReviewInfo> _playReviewInfo;  // what its request gave; not a content field
    bool rateUsAtMenu = false;                  // the rating prompt waits for the main menu; not a content field

    // --- lifecycle ---
    void awake() override;
    // The start-up sequence.
    void start() override;
    // The pad's Start button opens and closes the settings, as Esc does.
    void update() override;
    void onApplicationQuit() override;

    // --- start-up, acts and the main menu ---
    // Resets the menu scene, picks the act, places the copter and has the act instantiate the current level.
    void activateCurrentAct();
    // After a level switch: the main menu (or the weapon-change screen by itself), then the transition opens.
    void activateMainMenuUI();
    void actualiseLinearProgressUI();
    // Arms the record's current weapon slot at weaponLevel on the current copter; weaponIndex is not consulted.
    void activateWeapon(int weaponIndex, int weaponLevel);
    // Whole days since the install moment stored under "DateInitialized"; 0 when there is none or its text cannot
    // be read (logged).
    int returnDaysSinceInastall() const;
    void checkInstallDateAndSendEvent();
    void startTutorialLevel();
    // The tutorial's shots are done; a second call changes nothing.
    void completeTutorial();
    // Makes copters[copterIndex] the current copter under the rig and parks the other; animated is not consulted.
    void assignCopter(int copterIndex, bool animated);
    // The act and level the controller's indices select now (the tutorial act while the tutorial is not done).
    ActControllerScript* selectedAct() const;
    // The level controller of the instantiated level, or null.
    LevelController* currentLevelController() const;
    // The CopterScript of copterObject, or null.
    CopterScript* currentCopterScript() const;

    // --- level switches and the transition screen ---
    void switchToNextLevel();
    // Where switchToNextLevel goes from the level being played.
    struct CampaignPosition {
        int act = 0;
        int level = 0;
    };
    CampaignPosition nextCampaignPosition() const;
    // What the record saves: once a won level's pay is taken, the step to the next level goes with it in the
    // same flush, so a run that ends before the level switch neither replays nor pays that level again.
    CampaignPosition campaignPositionToSave() const;
    bool wonLevelStepPending = false;  // the won level was paid; the switch to the next level has not happened
    void replayLevel();
    // Reward of the StartBonusLevel video: plays the next bonus level in the current act's slot at once.
    virtual void startBonusLevel();
    void onBonusMissionButton();
    void onTransitionOnNextLevel();
    virtual void onTransitionOnReplayLevel();
    void onTransitionOn();
    void onTransitionOnComplete();
    void onTransitionOff();
    void transitionCanvasOff();
    // Waits time seconds of game time, then onTransitionOff().
    Coroutine transitionOffAfterTime(float time);

    // --- level launch ---
    void onStartButton();
    void backViewCameraHelper();
    void hideGunner();
    void onCameraSwitchComplete();

    // --- settings, links, rating prompt and debug controls ---
    void onMenu();
    // The Esc key: opens the settings screen, or closes it when it is up.
    void onMenuKey();
    void onMenuClose();
    void onSoundSwitch();
    void onVibroSwitch();
    void activateSoundIcons();
    void activateVibroIcons();
    // Accessibility: each button flips its option (the text size steps 100, 125, 150 %), shows it and writes its
    // key to the store at once, as the sound switch does.
    void onColorBlindSwitch();
    void onScreenShakeSwitch();
    void onReducedFlashesSwitch();
    void onAutoFireSwitch();
    void onTextScaleSwitch();
    void onHitMarksSwitch();
    void activateAccessibilityLabels();
    void onTOU();
    void onPrivacy();
    void onSupport();
    void openLink(const std::string& url, const char* what);
    void showRateUs();
    // The rating prompt never covers a result screen: it opens once the main menu is back.
    void showRateUsAtMenu();
    Coroutine rateUsWindow();
    void onStageCompleteCheatButton();
    void onNextLevelCheatButton();
    void onDSSliderChaned();
    void onSpineEditAutoMove();
    void onSpineEditToNextStage();
    void onSpineEditMoveForward();
    void onSpineEditMoveBackward();
    void onSpineRestartstage();
    // The spline editor (on editorCanvas): SAVE writes the moved points into the level's file and reloads the
    // level from it; UNDO (or Ctrl+Z) puts the last moved point back.
    void onSaveEditSplines();
    void onUndoEditSplines();

    // --- level outcome (called by the level controller) ---
    // The copter was destroyed: the death reaction, then gameState CopterDestroyed.
    virtual void copterDestroyed();
    // The level failed (a convoy was lost): gameState LevelFail, the failure screen 2 seconds later.
    virtual void onLevelFail();
    void showMissionFailedCanvas();
    // The copter's fall and the camera's move to the wreck, 0.15 s after the death.
    void startDeathCopterAnimations();
    // Failure screen: the replay behind a video (nothing when none is ready) and the plain replay.
    void onReplayButton();
    void onFailedReplayButton();
    // Leaves the result screen for the next level.
    void onMissionCompleteButton();
    // The result screen's x3 button: the video when one is ready, else the flashing not-ready label.
    void onMoneyX3Button();
    // After the level money was paid: the weapon-unlock panel, the cosmetic unlock panel or the next level.
    void levelMoneyRewardRecieved();
    // A purchase refused for lack of money.
    void shakeMainMoney();

    // --- weapon-slot-1 unlock meter and the equip buttons of the weapon-unlock panel ---
    void increaseWeaponUnlockCount(int unlockedWeaponIndex);
    // The counting tween stored its value in weaponImageUnlockCounter; this caps it and shows it.
    void updateWeaponUnlockCounter(int weaponIndex);
    void showGlowRings();
    void onEquipNewWeapon();
    void onEquipNewWeaponByReward();
    void onEquipNewWeaponFromShop();

    // --- weapon-change screen, weapon unlocks and upgrades, the copter switch ---
    virtual void onChangeWeapon();
    void onChangeWeaponOK();
    // Unlock slot i (1..3) for a video, or for its price when the money covers it.
    void onAdUnlockWeaponButton(int i);
    void moneyWeaponUnlock(int i);
    // Weapon level 0 to 1 of an opened slot.
    void onWeaponLevelUp(int index);
    void onChangeCopterButton();
    void switchCopters();
    void switchCoptersActivities();
    void showCopterActivity(GameObject* copter);
    void hideCopterActivity(GameObject* copter);
    void onCoptersSwitchComplete();
    // The weapon of a slot on the current copter: shown at its weapon level while browsing; its power-ups applied
    // again after an upgrade; what a bought step shows (the hand dismissed, the power-up animation, the money
    // counted down from oldMoney, the screen redrawn at the slot).
    void showCopterWeapon(int slot);
    void applyCopterWeaponPowerUps(int slot);
    void showUpgradeBought(int slot, int oldMoney);

    // --- cosmetics and the shop ---
    void onShopButton();
    void onShopCloseButton();
    // Both copters wear the decal (helmet) with that number; saved.
    void applyDecal(int _decalIndex);
    void applyHelmet(int _helmetIndex);
    // The shop screen's controller, or null.
    ShopCanvasController* shopCanvas() const;

    // --- airstrike ---
    // Kills charge it: a full charge (1 or more) makes one airstrike available; then the panel is redrawn.
    void increaseAirstrikeFillcounter(float value);
    // The panel: fill, counter and icons; the hint when the charge has just filled on the airstrike level's first
    // stage.
    void updateAirstrikeUI();
    // The airstrike's button is on screen (the pad's airstrike button does what a tap on it would).
    bool isAirstrikeButtonShown() const;
    // The airstrike button: the strike, else the rearm video (the game pauses), else the not-ready warning.
    void onAirStrike();

    // --- the copter's loss, the weapon-change screen, the shop's pointing hand, the airstrike's unlock ---
    virtual void onCopterDestroyed();
    virtual void showShopOpenFinger(float _delay);
    virtual void unlockAirstrike();

    // Rewarded-video rewards, called by the ad manager for the pending context.
    virtual void onEquipNewWeaponByRewardRecieved();
    virtual void onEquipNewWeaponFromShopRecieved();
    virtual void onRearmAirstrikeFromGameRecieved();
    virtual void onMoneyX3RewardRecieved();
    virtual void onAddFreeMoneyRewardRecieved();
    virtual void onWeaponUnlock(int index, int price);
    virtual void onUseUnlockFromLevel();
    virtual void onUseUnlockFromShop();

    // Rewarded-video dismissals, called by the ad manager for the context at that moment.
    virtual void defaultWeaponUnlockDismiss();
    virtual void onAddFreeMoneyDissmised();
    virtual void onMoneyX3Dismissed();
    virtual void resetCurrentRewardedAdContext();
    // The rearm video could not be shown.
    virtual void onAirStrikeRWFail();

    // The result screen's continue button: pays the plain level money.
    virtual void onMoneyContinueButton();

    // Sets the time scale and the matching physics step (0.02 x scale), as every time-scale change must.
    static void applyTimeScale(float scale);

private:
    // The SplineEditorScript on editorCanvas, or none.
    SplineEditorScript* splineEditor() const;
    // Logs each reference the flow needs that the scene left empty.
    void reportMissingReferences() const;
    // The copter's propellers and gunner through its CopterScript; a copter without one is left as it is.
    void setCopterPropellers(GameObject* copter, bool enabled, float speed);
    void setCopterGunnerVisible(GameObject* copter, bool visible);
    void activateCurrentCopter();
    void switchAccessibilityOption(int AccessibilityOptions::*option, const char* key);
    void storeAccessibilityOption(const char* key, int value);
    LevelType currentLevelType() const;
    void refreshMainMenuButtons();
    void openFog(LevelType type);
    void countMoneyDisplay(int oldValue, int newValue);
    void closeTransition(void (GameControllerScript::*then)());
    // The start camera's pose is kept in oldCamPos/oldCamRot and it flies to the marker over 1 s.
    void moveStartCameraTo(GameObject* marker);
    // Back to the kept pose over 0.75 s; `screen` is hidden when the turn completes.
    void moveStartCameraBack(GameObject* screen);
    // The menu's side buttons hidden (weapon-change screen and shop opened) or shown with their slides.
    void hideMainMenuSideButtons();
    void showMainMenuSideButtons(float weaponDelay, float shopDelay, float copterDelay);
    void setMainMenuButtonsInteractable(bool interactable);
    // The shop's tab of that type selects the item (which wears it and saves).
    void selectInShop(UnlockType type, int index);
    // The weapon-change screen redrawn at its current tab (free money paid or not).
    void redrawWeaponScreenTab();
    // The current copter's weapon of a slot, or null.
    WeaponController* copterWeapon(int slot) const;
    bool transitionClosing_ = false;  // the transition screen is closing towards a switch
};

}  // namespace rl
