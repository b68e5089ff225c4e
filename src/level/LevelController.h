#pragma once
// The hub of a loaded level, on the root of every level template. When the template is created it gathers the
// stages, soldiers and destroyable props and wires them to itself; when the act enables it, it arms the copter (or
// the boat) and places the start camera; when the level starts it runs the stages one after another and, after the
// last one, hands over to the end-of-level sequence. `levelState` gates input, the rig moves and the loss paths.
//
// Aiming and firing, damage routing, the airstrike and the end-of-level sequence live on this class too, each in a
// LevelController*.cpp file named for it; their fields are declared here in the class's order.
#include <string>
#include <vector>

#include "game/GameEnums.h"
#include "platform/content/TypeBuilder.h"
#include "platform/core/Ref.h"
#include "platform/input/PadAim.h"
#include "platform/input/TouchPhase.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Ray.h"
#include "platform/physics/RaycastHit.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenHandle.h"

namespace rl {

class Camera;
class CarrierScript;
class CoastGuardShipController;
class CopterScript;
class GameControllerScript;
class ProgressPanelScript;
class StageActor;
class StageController;

class LevelController : public Component {
    RL_COMPONENT(LevelController, Component)
public:
    // Crosshair limits as fractions of the screen's width and height.
    static constexpr float maxFPXFraction = 0.95f;
    static constexpr float minFPXFraction = 0.05f;
    static constexpr float maxFPYFraction = 0.83f;
    static constexpr float minFPYFraction = 0.05f;
    static constexpr float convoyFriendlyFireScale = 0.1f;  // share of a hit's damage a convoy vehicle takes

    Ref<GameControllerScript> gameController;    // set by the act before enableLevel
    Ref<GameObject> copterObject;                // the game controller's copter; set by the act before enableLevel
    Ref<CopterScript> currentCopterScript;       // the copter component of copterObject (enableLevel)
    Ref<GameObject> destroyableBuildingsObject;  // template: its direct children are the level's props
    std::vector<Ref<GameObject>> destroyableBuildingsObjects;  // those children, in child order (creation)
    std::vector<Ref<StageActor>> enemiesArray;                 // every red soldier ("redman") of the level (creation)
    std::vector<Ref<GameObject>> alliesArray;  // every allied soldier ("blueman") of the level (creation)
    LevelState levelState = LevelState::Idle;
    Ref<GameObject> stagesObject;         // template: its direct children are the stages, in play order
    std::vector<Ref<GameObject>> stages;  // those children, in child order (creation)
    int currentStageIndex = 0;            // 0-based
    Ref<GameObject> onScreenFocalPoint;   // the crosshair; set by the act before enableLevel
    Vector3 focalTouchDelta;              // offset between finger and crosshair
    bool decreaseFog = true;              // read by the launch
    Ref<Camera> endLevelCamera;           // template
    Ref<GameObject> endLevelShootObject;  // template: what the gun fires at after the last common stage
    LevelType levelType = LevelType::Common;
    float maxFPX = 0, minFPX = 0, maxFPY = 0, minFPY = 0;  // crosshair limits in pixels (creation)
    float basePropsExplosionRadius = 1;
    int tutorShootsCounter = 0;
    Color fogColor{0.5f, 0.5f, 0.5f, 1};  // template: the scene's fog colour while this level is loaded
    bool isShooting = false;
    float maxMainCameraFOV = 74;                      // degrees the main camera widens to while a stage starts
    float minMainCameraFOV = 60;                      // degrees it narrows to while a stage is active
    float currentMainCmaeraFOV = 60;                  // applied by setCameraFOV; minMainCameraFOV at creation
    StageState currentStageState = StageState::None;  // the first stage's state as startLevel found it
    Ref<Camera> mainCamera;                           // the game controller's, taken before the first frame tick
    Ray ray;
    RaycastHit hit;
    RaycastHit hitOnScreen;
    float timeLevelStarted = 0;  // game time at startLevel
    float noShootTime = 0;
    Ref<StageController> currentStageController;
    bool show3Stars = false;
    Ref<CarrierScript> carrierScript;  // template, optional: the deck the level starts on
    // template, boat levels: the ship's object, carrying its CoastGuardShipController
    Ref<GameObject> coastGuardShipController;
    std::string KillLabelPrefab;   // template path, copied from the game controller by enableLevel
    std::string blueManKillLabel;  // template path of the label over a killed ally
    bool isAirstrikeUnlocked = false;
    bool isAirstrikeLevel = false;  // template: the level that introduces the airstrike
    bool airstrikeUIWasActivated = false;
    int initialAirstrikesCount = 0;  // template: airstrikes granted when the level is enabled

    // Creation: gathers stages, props and soldiers, sets the fog and the crosshair limits.
    void awake() override;
    // Takes the game controller's main camera and hides it until the launch shows it.
    void start() override;
    // The no-shoot timer, the end-level fire and the input.
    void update() override;
    // The fire: a ray through the crosshair on every physics tick while a finger is down.
    void fixedUpdate() override;

    // Aiming and firing. Positions are screen pixels (z = 0 for touches); the finger id is not used.
    void HandleTouch(int touchFingerId, const Vector3& touchPosition, TouchPhase touchPhase);
    void moveFocalToNewPos(const Vector3& screenPos);
    void Shoot(const Vector3& pos, GameObject* _gameObject);
    void stopShooting();
    void hideFocal();
    void showFocal();
    Vector3 focalPosition() const;  // the crosshair's screen position

    void enableLevel();
    void startLevel();
    // The current stage is over: the next one starts, or after the last one the level is won.
    void stageEnded();
    void toNextStage();
    void enableStage(int _n);
    void disableStage(int _n);
    void setStageShouldEnd();
    // Loss paths; a second call in the same state changes nothing.
    void onCopterDestroed();
    void onConvoyFail();
    // The only writer of levelState after creation: the new state's effects first, then the store.
    void setLevelState(LevelState newState);
    bool isLevelInteractable() const { return levelState == LevelState::Active; }

    // The ship of a boat level (the controller on coastGuardShipController), or null.
    CoastGuardShipController* ship() const;
    // The stage at an index, or null when the index is outside the level or the object has no stage.
    StageController* stageAt(int index) const;
    int stageCount() const { return static_cast<int>(stages.size()); }

    // Rig operations used by the stages' travel; ignored while the level is Idle or CopterDestroyed.
    void updateCameraPositions(const Vector3& _newCamPos, const Vector3& _lookAtPos);
    void updateMainGOPosition(const Vector3& _newBaseGOPos, const Vector3& _minusPosition, bool _ignoreRotation);
    void setCameraFOV();

    // Spline edit tools of the debug editor panel (through the game controller).
    void onSpineEditAutoMove();
    void onSpineEditToNextStage();
    void onSpineEditMoveForward();
    void onSpineEditMoveBackward();
    void onSpineRestartstage();

    // Stage progress shown on the stage panel (0..1 for the current stage).
    void updateStageProgressUI(float progress);

    // The damage routine: a direct hit on what the tag of the hit object says it is, then area damage to every
    // prop and red soldier of the level strictly within _r. A null object is logged and ignored.
    virtual void applyDamage(float _damage, const Vector3& _pos, float _r, GameObject* _gameObject);
    // The player's shot that just called applyDamage: the hit marker at the crosshair says whether it damaged a
    // living soldier or prop, or killed one.
    void confirmShot();
    // A prop blew up: soldiers within the base radius times the scale take `force`; five kills or more show a label.
    void explodeObject(const Vector3& pos, float force, float explosionRangeScale);
    void showKillLabel(const Vector3& pos, int x);
    // The multi-kill label's text and colour for x kills; no text means the template's own (1500 and more).
    static std::string killLabelText(int x);
    void enemyKilledOrPropDestroyed(float value);

    // The airstrike panel, shown only once the airstrike is unlocked for this level; animated, it slides in from
    // the right after delay seconds, once per level.
    virtual void activateAirstrikeUI(bool animated, float delay);
    virtual void hideAirstrikeUI();
    // The strike, only while the current stage is Active or EndLoop and no strike runs: the stage pauses, the
    // camera pulls back, the copter turns and fires its rockets, the game drops into slow motion and comes back.
    void applyAirStrike();
    void launchAirstrikeRockets();
    void startSlowmo();
    void startMidMo();
    void endAirStrike();
    void onEndAirStrikeComplete();
    bool isAirstrikeRunning() const { return airstrikeRunning_; }

    // Plays the end-of-level sequence (playCompletionSequence); tests replace it.
    virtual void startEndLevelVisual();
    // The end of the level: the end-level camera, slow motion, the score and the mission-complete screen's money
    // buttons. startEndLevelVisual plays it; tests that replace startEndLevelVisual call it directly.
    void playCompletionSequence();
    // The money buttons and the clean-up of the result screen at the end of the title's drop.
    void onMissionCompleteUIArived();
    // After the money is paid while weapon slot 1 is locked: its unlock meter advances by one level's worth.
    void showWeapon1UnlockPanel();
    void showWeaponUnlockPanel();
    void updateWeaponCounterUI(float _value);
    // The haptics service's soft tick, given with each star.
    void lightHaptic();

protected:
    // The copter's current weapon, the copter and the ship's gun as the fire uses them (tests replace them).
    // Without a copter or weapon the weapon is never ready, nor the ship's gun without a ship.
    virtual bool weaponIsReady();
    virtual void weaponShoot(const Vector3& pos, GameObject* target);
    virtual void weaponRotateGunTo(const Vector3& screenPos, const Vector3& hitPos);
    virtual void weaponStopShooting();
    virtual void copterRotateToShootPoint(const Vector3& screenPos);
    virtual bool shipWeaponIsReady();
    virtual void shipShoot(const Vector3& pos, GameObject* target);
    virtual void shipRotateGunTo(const Vector3& hitPos);

    // Calls into the copter, its weapons and the coast guard ship (the ship's are in docs/not-built-yet.md).
    virtual void armCopter();                           // the copter's level, weapon and airstrike rockets
    virtual void armShip(int weaponLevel);              // the ship's controllers and its gun at this level
    virtual void placeStartCameraOnShip();              // the start camera at the ship's startCamPosition
    virtual void activateSideRocketsWeapon();           // back-view copter
    virtual void destroyThrownObject(GameObject& obj);  // the projectile's own clean-up before it is destroyed

private:
    // What the last applyDamage did to living soldiers and props.
    struct DamageOutcome {
        bool hit = false;
        bool kill = false;
    };
    DamageOutcome lastDamage_;
    void damageActor(StageActor& actor, const Vector3& pos, float damage);

    GameObject* rig() const;
    void setFocalPosition(const Vector3& p);
    void castThroughFocal(RaycastHit& into);
    // The pad or keyboard: the stick moves the crosshair, the fire button (or auto-fire) holds the gun down.
    void handlePad();
    void stopPadFiring();
    // Auto-fire: with the option on and the pad in use, the crosshair resting on a living enemy, a live prop or an
    // incoming rocket is enough to fire; off the target the gun stops.
    bool autoFireOnTarget();
    bool isAutoFireTarget(const GameObject* hitObject) const;
    // Auto-fire with the mouse: once the pointer moves (no button held), the crosshair sits under it and fires
    // while it rests on a target. False while that is not how the player aims.
    bool handleHoverAim();
    void stopHoverFiring();
    PadAim padAim_;
    bool padFiring_ = false;
    RaycastHit autoFireHit_;
    Vector2 hoverMouse_;
    bool hoverMouseSeen_ = false;  // hoverMouse_ holds a position to compare against
    bool hoverAiming_ = false;     // the pointer moved while auto-fire was on: it aims
    bool hoverFiring_ = false;
    void aim();
    void showDamageNumber(const Vector3& pos, int value, float size);
    GameObject* instantiate(const std::string& path);
    void setCrosshairActive(bool active);
    void removeThrownObjects();
    void wireStage(GameObject& stageObject);
    void showStageBar(int index);
    ProgressPanelScript* stagePanel() const;
    void activateCopter();
    void placeStartFromCarrier();
    void placeEndLevelCamera();
    Camera* strikeCamera() const;
    static std::string objectPath(const GameObject& o);
    // The strike's slow motion; the end-of-level sequence owns the time scale once the level is won.
    void setStrikeTimeScale(float scale);

    bool airstrikeRunning_ = false;
    TweenHandle<Tween> strikeCameraMove_;  // the pull-back, cut short when the strike ends
};

}  // namespace rl
