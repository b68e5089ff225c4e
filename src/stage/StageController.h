#pragma once
// One stage of a level: the rig's path through it (the flow spline, with the look-at spline giving the point the
// rig faces) and the soldiers and props that belong to it. Started by its level, it waits for its splines, flies
// the rig to the start of its path, wakes its actors and then advances the rig along the path every frame tick.
// Levels' authors can pause a stage and move along its splines by hand (the Edit state).
#include <vector>

#include "game/GameEnums.h"
#include "platform/content/TypeBuilder.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenHandle.h"

namespace rl {

class CoastGuardShipController;
class GameControllerScript;
class LevelController;
class Spline;
class StageActor;

class StageController : public Component {
    RL_COMPONENT(StageController, Component)
public:
    static constexpr float fovRiseDegreesPerSecond = 7;   // while Starting
    static constexpr float fovFallDegreesPerSecond = 12;  // while Active on common levels
    static constexpr float commonStartMoveSeconds = 3;
    static constexpr float backViewTurnSeconds = 2.5f;
    static constexpr float backViewStartMoveSeconds = 3;
    static constexpr float boatStartSeconds = 1;
    static constexpr float stageClearedProgress = 0.92f;  // share of the targets that ends a running stage
    static constexpr float convoyWearPerFrame = 0.1f;     // per frame tick, not per second

    StageType stageType = StageType::KillEmAll;
    Ref<LevelController> levelController;  // set when the level is created
    StageState stageState = StageState::Idle;
    Ref<Spline> flowSpline;               // the rig's path
    Ref<Spline> lookAtSpline;             // the point the rig faces
    float currentDS = 0;                  // travel position: a spline parameter, or a distance (see below)
    bool interpoltionByDistance = false;  // false: currentDS is a parameter 0..1; true: world units along the path
    float dS = 0.04f;                     // travel speed in currentDS units per second of game time
    float maxDS = 1;                      // where the path ends; a back-view stage sets its flow length at start
    int stageNumber = 0;                  // 1-based position among the level's stages (set when the level is created)
    bool waitForSplineInitialisation = false;
    std::vector<Ref<StageActor>> redManEnemies;     // gathered by startStage
    std::vector<Ref<StageActor>> destroyableProps;  // gathered by startStage
    std::vector<Ref<StageActor>> blueManAllies;     // gathered by startStage
    bool wasSplineComplet = false;                  // the end of the flow spline has been reached
    float timeToCheck = 1;                          // seconds to the next objectives check
    bool stageShouldEnd = false;                    // the objectives are met
    float stageEndByFullDestroyCount = 0;
    Ref<GameObject> helperCanvas;  // optional hint panel
    bool showHelperOnStart = false;
    bool hideHelperOnEnd = true;
    float showHelperDelay = 0;                   // seconds before the hint slides in
    float showHelperDuration = 1;                // seconds the hint stays
    Vector3 baseHelperCanvasPosition;            // the hint panel's authored position (creation)
    std::vector<Ref<GameObject>> convoyObjects;  // convoy vehicles of a convoy stage
    float firstBlueManKillTimer = 5;
    float currentBlueManKillTimer = 0;
    float lastRedManKilledRatio = 0.001f;

    void awake() override;
    void update() override;

    void enableStage();
    void disableStage();
    // Runs once, when the splines are ready and the stage is Idle: the start move and waking the stage's actors.
    void startStage();
    // The new state's effects, then the store, whatever the old state.
    void setStagestate(StageState _newState);
    void onStartCamEndMove();
    void switchEditStage();

    // Spline edit controls.
    void restartStage();
    void onSplinePlus();
    void onSplineMinus();
    void setDSValue(float _value);

    // Objectives: the check by stage type, the counts the copter and the progress bar read, the end of the stage.
    bool isStageCompleted();
    // How many more soldiers or props must fall before the check above passes while the stage runs (the ones
    // that must be destroyed included); -1 for stages whose objective is not a count (fly-over, convoy).
    int targetsLeft() const;
    int redMansKilled() const;
    int redMansOveral() const { return static_cast<int>(redManEnemies.size()); }
    int buildingsKilled() const;
    int buildingsOveral() const { return static_cast<int>(destroyableProps.size()); }
    float redManKilledRatio() const;  // never below 0.001
    void EndStageAfterTime();         // the delayed end, by its own name
    void startAirStrike();
    void endAirstrike();
    void activateEndStageAllyAction();
    // Target queries: soldiers and props are drawn alike alive or dead. The first two and the last need a
    // non-empty list (a programmer's mistake otherwise); getRandomBlueMan answers null for none.
    GameObject* getRandomEnemy();
    GameObject* getRandomVisibleEnemy();
    GameObject* returnRandomDestructableBuilding();
    GameObject* getRandomBlueMan();
    // The ally-support penalty: one living ally dies.
    void killBlueMan();

    // Loss reactions and the hint panel.
    virtual void onCopterDestroyed();
    virtual void onConvoyObjectFail();
    virtual void onStageShouldEnd();
    virtual void showHelperCanvas();
    virtual void hideHelperCanvas();

protected:
    // Calls into the coast guard ship, the copter and convoy vehicles.
    virtual void shipShowHandsHideBlueMan();
    virtual void shipUpdateCamPosition();
    virtual void shipStartMovingIfMoving();  // only a ship whose boatType is Moving starts
    virtual bool shipIsMoving() const;       // a boat level's ship whose boatType is Moving
    virtual void rotateCopterToShootPoint(const Vector3& screenPoint);
    virtual void activateConvoyObject(GameObject& vehicle);

    // Completion checks, full-destroy countdown, ally checks and convoy wear, once per frame tick after travel.
    virtual void updateObjectives();
    // Some soldier or counted prop of this stage still stands: the convoy is under fire.
    bool stageEnemiesFighting() const;

private:
    CoastGuardShipController* levelShip() const;  // the ship on a boat level, else null
    GameControllerScript* gameController() const;
    LevelType levelType() const;
    bool splinesReady() const;
    Vector3 flowAt(float ds) const;  // by distance or the fast lookup, as the stage travels
    void startCommonMove(GameObject& rig);
    void startBackViewMove(GameObject& rig);
    void gatherActors();
    void travelActive(float dt);
    void raiseFov(float dt);
    void travelWaitingToComplete(float dt);
    void travelEndLoop(float dt);
    void glideFlyOver(float dt);
    void showEdit();
    void placeRigExact();

    TweenHandle<Tween> moveTween_;      // the start move of the rig
    TweenHandle<Tween> turnTween_;      // the start turn of the rig
    TweenHandle<Sequence> startDelay_;  // boat levels: the pause before the stage is active
    TweenHandle<Sequence> helperSequence_;
};

}  // namespace rl
