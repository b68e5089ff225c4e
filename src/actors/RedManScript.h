#pragma once
// One soldier: a red enemy the player shoots or, with isAlly, a blue ally the player protects. It waits for its
// stage, then runs, idles, waves or shoots by its flags; it dies as a ragdoll (real rigid bodies) and drops its
// rifle, and its ragdoll is frozen again a few seconds later. An enemy's shooting is only shown: it makes the copter
// flash a muzzle from time to time and never hurts it.
#include <vector>

#include "actors/ShowHealthAndDamage.h"
#include "actors/SideMarker.h"
#include "platform/content/TypeBuilder.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TweenHandle.h"
#include "stage/StageActor.h"

namespace rl {

class Animator;
class Collider;
class Image;
class ParticleSystem;
class Rigidbody;
class ThrowSpotBase;

class ZoneSphereController;

class RedManScript : public StageActor {
    RL_COMPONENT(RedManScript, StageActor)
public:
    float maxHp = 20;
    float currentHP = 0;  // maxHp at start
    bool isAlive = true;
    // stageAsset (the stage number, current stage index + 1) is the base's.
    float shootDelay = 4;  // shot timer; redrawn in [2, 4] at start
    bool isAlly = false;
    bool isUnarmed = false;
    bool isWaveFromStart = false;
    bool isAttackingAlly = false;
    bool mustBeDestroyedForStageEnd = false;
    float maxdistanceFromHelicopterToActivateShooting = 30;
    float mindistanceFromHelicopterToActivateShooting = 15;
    bool RandomRotate = true;                      // draw randomRotation once when shooting starts
    float randomRotation = 0;                      // degrees
    Ref<GameObject> baseObject;                    // the living model
    Ref<GameObject> destroyedObject;               // the ragdoll
    Ref<GameObject> AKObject;                      // the rifle dropped at death
    Ref<GameObject> AKObjectPassive;               // hidden at start for unarmed soldiers
    Ref<GameObject> shootFX;                       // kept for the content; nothing reads it
    Ref<GameObject> akParent;                      // where the dropped rifle goes; the level at activation
    Vector3 shootFxLocalPos;                       // kept for the content
    bool isBigMan = false;                         // its rifle vanishes at death; no 70 degree aim offset
    Ref<ShowHealthAndDamage> showHealthAndDamage;  // from the same object at creation
    bool showHealthBar = false;
    Ref<GameObject> healtBarBaseGo;
    Ref<Image> healtBarProgressGO;
    bool isManagedShooting = false;
    float shootDelayRandomMax = 2;
    float shootDelayRandomMin = 3;
    std::vector<Ref<ThrowSpotBase>> throwSpots;  // launchers of managed shooting
    Ref<ParticleSystem> managedShootFX;
    bool isShootingActivatedByHelicopterDistance = false;
    float distanceFromHelicopterToActivateShooting = 50;  // redrawn at start
    bool isShootingActivated = false;
    bool noDeathRandomImpulse = false;
    bool isRunningFromStart = false;
    Ref<GameObject> startPoint;  // kept for the content
    Vector3 startPointRandom;    // kept for the content
    Ref<GameObject> endPoint;
    Vector3 endPointRandom;  // half-widths on x and z
    bool keepLookingToEndRoint = false;
    float speed = 1;
    float speedRandom = 0;
    float startDelay = 0;
    float startDelayRandom = 0;
    bool shouldRunAtStageEnd = false;
    Ref<GameObject> endStagePoint;
    Vector3 endStagePointRandom;
    bool isEndStageRunningActivated = false;
    float maxBRLifeTime = 6;  // seconds the ragdoll stays physical
    float currentRBLifeCounter = 0;
    bool wasRBDeactivated = false;
    bool hideOnEndPointReached = false;
    Ref<GameObject> targetToShoot;
    // levelController is the base's.
    std::vector<Ref<Collider>> rigColliders;     // start
    std::vector<Ref<Rigidbody>> rigRigidbodies;  // start
    Ref<Animator> animator;                      // start
    Ref<Rigidbody> hipsRB;
    Ref<Rigidbody> AKRB;            // start
    float lookAtRotationDelta = 0;  // degrees, drawn in [-20, 20] at start
    TweenHandle<Sequence> startSeq;
    bool isBillboardAtStart = true;
    bool orientBilboardToCamera = true;
    Ref<GameObject> bilboard;
    Ref<Collider> hitCollider;
    std::vector<Ref<ZoneSphereController>> specialZones;

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    void activateIfNeeded(Transform& levelParent) override;
    float returnZoneScaler(const Vector3& pos) const override;
    // Direct hit; true when it killed.
    bool applyDamage(float damage);
    // Explosion from `origin`; allies take nothing. True when it killed.
    bool applyDamage(const Vector3& origin, float damage, float radius);
    void killBlueMan(const Vector3& origin) override;
    void switchToShoot();
    void activateEndStageRun() override;
    void killTweens();
    void onEndPointArrived();
    void switchToGlory();
    void managedShoot();
    void delayedManagedThrowObject();

    bool objectiveAlive() const override { return isAlive; }
    bool objectiveMustBeDestroyed() const override { return mustBeDestroyedForStageEnd; }
    GameObject* objectiveBody() override;
    void takeDamage(const Vector3&, float damage) override { applyDamage(damage); }
    bool takeExplosionDamage(const Vector3& origin, float damage, float radius) override {
        return applyDamage(origin, damage, radius);
    }
    ShowHealthAndDamage* damageDisplay() override { return showHealthAndDamage.get(); }

private:
    SideMarker sideMarker_;
    void startRun();
    void runTo(const Vector3& target, float delay);
    void setRagdoll(bool on);
    void dropRifle(bool withImpulse);
    void die(const Vector3& hipsImpulse, bool hideBar);
    void updateEnemy();
    void updateAlly();
    void updateRagdollClock(bool hideHips);
    void setAnim(bool running, bool shooting, bool idle, bool idleAlly, bool wave);
    void setBool(const char* name, bool value);
    void faceYaw(const Vector3& target, float offset);
    bool isCurrentStage() const;
    GameObject* rig() const;
    GameObject* copter() const;
};

}  // namespace rl
