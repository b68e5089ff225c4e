#pragma once
// Every breakable thing that is not a soldier: vehicles, towers, buildings, launchers, boss vehicles. It swaps its
// intact model for damage stages and a wreck, may explode, takes its riders and its dependent prop with it and
// charges the airstrike. An attacking prop raises an alarm, fills a red countdown gauge and, for Rockets, launches
// a missile that destroys the copter unless the prop breaks before the attack starts.
#include <limits>
#include <vector>

#include "actors/ShowHealthAndDamage.h"
#include "game/GameEnums.h"
#include "platform/content/TypeBuilder.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TweenHandle.h"
#include "stage/StageActor.h"

namespace rl {

class Collider;
class CutBuildingPartScript;
class Image;
class ParticleSystem;
class SplineFollower;
class ThrowSpotBase;
class ZoneSphereController;

class DestroyblePropScript : public StageActor {
    RL_COMPONENT(DestroyblePropScript, StageActor)
public:
    Ref<GameObject> baseObject;  // the intact model
    bool isStagedDestroy = false;
    int currentDestroyStage = 0;  // 0 intact, 1 and 2 the damage models shown
    Ref<GameObject> destroyStage1;
    Ref<GameObject> destroyStage2;
    Ref<GameObject> destroyedObject;  // the wreck
    bool isCuttedObject = false;
    std::vector<Ref<CutBuildingPartScript>> cuttedParts;  // start
    // levelController is the base's (set by the level or by the parent prop).
    std::vector<Ref<GameObject>> onBoardEnemies;
    std::vector<Ref<Collider>> collidersToOffOnDeath;
    std::vector<Ref<ParticleSystem>> psToStopOnDeath;
    Ref<ParticleSystem> destroyFX;
    float maxHp = 100;
    bool isExplodable = false;
    float ExplosionForce = 0;
    float ExplosionRangeScale = 1;
    float currentHP = 0;  // maxHp at start
    // stageAsset is the base's.
    bool affectableByDamage = true;
    bool shouldBeDestroyed = true;
    bool mustBeDestroyedForStageEnd = false;
    bool stageEndWhenDistroyed = false;
    Ref<SplineFollower> splineController;
    bool isActivatedByTrigger = false;
    float splineStartDelay = 0;
    float currentSplineStartDelay = 0;
    bool isActivated = false;
    Ref<GameObject> objectToActivate;
    AttackBuildingType attackBuildingType = AttackBuildingType::None;
    float activationTimer = 0;           // seconds after the stage start: the alarm
    float animationActivationTimer = 0;  // seconds after the stage start: the launcher animation (0: none)
    float attackStartTimer = 1;          // seconds after the stage start: the attack
    float currentAttackTimer = std::numeric_limits<float>::lowest();  // the attack clock; lowest until the stage starts
    bool wasActivated = false;
    bool wasAttackStarted = false;
    Ref<GameObject> activeRocketDockMissile;
    Ref<ParticleSystem> activeRocketDockMissileFX1;
    Ref<ParticleSystem> activeRocketDockMissileFX2;
    Ref<GameObject> activationAnimationBaseGO;
    Ref<GameObject> alarmBaseGO;
    Ref<GameObject> alarmAnimationGO;
    Vector3 alarmGOBaseScale;  // start
    Ref<Image> radialRedImage;
    bool isBoss = false;
    Ref<ShowHealthAndDamage> showHealthAndDamage;  // from the same object at creation
    std::vector<Ref<ZoneSphereController>> specialZones;
    std::vector<Ref<ThrowSpotBase>> throwSpots;  // the boss's launchers
    bool isShootingActivated = false;
    float shootStartDelay = 10;
    float shootDelayRandomMax = 2;
    float shootDelayRandomMin = 3;
    float currentShootDelay = 0;
    bool shootRandomSpot = false;
    bool showHealthBar = false;
    Ref<GameObject> healtBarBaseGo;
    Ref<Image> healtBarProgressGO;
    bool isAlive = true;
    TweenHandle<Sequence> alarmSeq;
    Ref<GameObject> childObject;                    // a dependent prop destroyed together with this one
    Ref<DestroyblePropScript> childObjectDPScript;  // start
    Ref<GameObject> parentObject;                   // on a dependent prop: the prop it belongs to

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    void activateIfNeeded(Transform& levelParent) override;
    void activateIfNeeded();
    void activateByTrigger();
    float returnZoneScaler(const Vector3& pos) const override;
    void applyDamage(const Vector3& pos, float damage);
    void destroyBuilding();
    void activateAttackingBuilding();
    void startAttackingBuilding();
    void attackByTimer();
    void onAttackSucceed();
    void showAlarm();
    void hideAlarm(bool animated);
    // Seconds the Rockets missile flies from `distance` metres away from the rig.
    static float missileFlightTime(float distance);

    bool objectiveAlive() const override { return isAlive; }
    bool objectiveMustBeDestroyed() const override { return mustBeDestroyedForStageEnd; }
    bool objectiveCounted() const override { return shouldBeDestroyed; }
    bool objectiveEndsStageWhenDestroyed() const override { return stageEndWhenDistroyed; }
    void takeDamage(const Vector3& pos, float damage) override { applyDamage(pos, damage); }
    ShowHealthAndDamage* damageDisplay() override { return showHealthAndDamage.get(); }

private:
    void throwFromSpots();
    void setStage(int stage);
    void runLauncherAnimation();
    void updateAttack();
    GameObject* rig() const;
    bool cannonEquipped() const;
    bool splinePlayed_ = false;
};

}  // namespace rl
