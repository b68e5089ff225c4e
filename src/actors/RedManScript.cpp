#include "actors/RedManScript.h"

#include <algorithm>

#include "actors/ActorCalls.h"
#include "actors/ShowHealthAndDamage.h"
#include "actors/ThrowSpotBase.h"
#include "actors/ZoneSphereController.h"
#include "game/GameControllerScript.h"
#include "level/LevelController.h"
#include "platform/core/Engine.h"
#include "platform/graphics/Animator.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/graphics/Renderer.h"
#include "platform/math/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Scene.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "player/AccessibilityOptions.h"
#include "stage/StageController.h"

namespace rl {

RL_REGISTER_COMPONENT(RedManScript)

namespace {

constexpr float kDeathCharge = 0.01f;  // airstrike charge per death, red or blue

float uniform(float a, float b) {
    return Random::global().range(a, b);
}

void show(const Ref<GameObject>& o, bool visible) {
    if (GameObject* g = o.get()) g->setActive(visible);
}

bool everyFifthFrame() {
    return Time::frameCount() % 5 == 0;
}

}  // namespace

void RedManScript::describe(TypeBuilder<RedManScript>& t) {
    t.field("maxHp", &RedManScript::maxHp)
        .field("currentHP", &RedManScript::currentHP)
        .field("isAlive", &RedManScript::isAlive)
        .field("shootDelay", &RedManScript::shootDelay)
        .field("isAlly", &RedManScript::isAlly)
        .field("isUnarmed", &RedManScript::isUnarmed)
        .field("isWaveFromStart", &RedManScript::isWaveFromStart)
        .field("isAttackingAlly", &RedManScript::isAttackingAlly)
        .field("mustBeDestroyedForStageEnd", &RedManScript::mustBeDestroyedForStageEnd)
        .field("maxdistanceFromHelicopterToActivateShooting",
               &RedManScript::maxdistanceFromHelicopterToActivateShooting)
        .field("mindistanceFromHelicopterToActivateShooting",
               &RedManScript::mindistanceFromHelicopterToActivateShooting)
        .field("RandomRotate", &RedManScript::RandomRotate)
        .field("randomRotation", &RedManScript::randomRotation)
        .field("baseObject", &RedManScript::baseObject)
        .field("destroyedObject", &RedManScript::destroyedObject)
        .field("AKObject", &RedManScript::AKObject)
        .field("AKObjectPassive", &RedManScript::AKObjectPassive)
        .field("shootFX", &RedManScript::shootFX)
        .field("akParent", &RedManScript::akParent)
        .field("shootFxLocalPos", &RedManScript::shootFxLocalPos)
        .field("isBigMan", &RedManScript::isBigMan)
        .field("showHealthAndDamage", &RedManScript::showHealthAndDamage)
        .field("showHealthBar", &RedManScript::showHealthBar)
        .field("healtBarBaseGo", &RedManScript::healtBarBaseGo)
        .field("healtBarProgressGO", &RedManScript::healtBarProgressGO)
        .field("isManagedShooting", &RedManScript::isManagedShooting)
        .field("shootDelayRandomMax", &RedManScript::shootDelayRandomMax)
        .field("shootDelayRandomMin", &RedManScript::shootDelayRandomMin)
        .field("throwSpots", &RedManScript::throwSpots)
        .field("managedShootFX", &RedManScript::managedShootFX)
        .field("isShootingActivatedByHelicopterDistance", &RedManScript::isShootingActivatedByHelicopterDistance)
        .field("distanceFromHelicopterToActivateShooting", &RedManScript::distanceFromHelicopterToActivateShooting)
        .field("isShootingActivated", &RedManScript::isShootingActivated)
        .field("noDeathRandomImpulse", &RedManScript::noDeathRandomImpulse)
        .field("isRunningFromStart", &RedManScript::isRunningFromStart)
        .field("startPoint", &RedManScript::startPoint)
        .field("startPointRandom", &RedManScript::startPointRandom)
        .field("endPoint", &RedManScript::endPoint)
        .field("endPointRandom", &RedManScript::endPointRandom)
        .field("keepLookingToEndRoint", &RedManScript::keepLookingToEndRoint)
        .field("speed", &RedManScript::speed)
        .field("speedRandom", &RedManScript::speedRandom)
        .field("startDelay", &RedManScript::startDelay)
        .field("startDelayRandom", &RedManScript::startDelayRandom)
        .field("shouldRunAtStageEnd", &RedManScript::shouldRunAtStageEnd)
        .field("endStagePoint", &RedManScript::endStagePoint)
        .field("endStagePointRandom", &RedManScript::endStagePointRandom)
        .field("isEndStageRunningActivated", &RedManScript::isEndStageRunningActivated)
        .field("maxBRLifeTime", &RedManScript::maxBRLifeTime)
        .field("currentRBLifeCounter", &RedManScript::currentRBLifeCounter)
        .field("wasRBDeactivated", &RedManScript::wasRBDeactivated)
        .field("hideOnEndPointReached", &RedManScript::hideOnEndPointReached)
        .field("targetToShoot", &RedManScript::targetToShoot)
        .field("hipsRB", &RedManScript::hipsRB)
        .field("lookAtRotationDelta", &RedManScript::lookAtRotationDelta)
        .field("isBillboardAtStart", &RedManScript::isBillboardAtStart)
        .field("orientBilboardToCamera", &RedManScript::orientBilboardToCamera)
        .field("bilboard", &RedManScript::bilboard)
        .field("hitCollider", &RedManScript::hitCollider)
        .field("specialZones", &RedManScript::specialZones)
        .method("onEndPointArrived", &RedManScript::onEndPointArrived)
        .method("switchToShoot", &RedManScript::switchToShoot)
        .method("switchToGlory", &RedManScript::switchToGlory)
        .method("activateEndStageRun", &RedManScript::activateEndStageRun)
        .method("killTweens", &RedManScript::killTweens)
        .method("delayedManagedThrowObject", &RedManScript::delayedManagedThrowObject);
}

// --- lifecycle ------------------------------------------------------------------------------------------------------

void RedManScript::awake() {
    showHealthAndDamage = gameObject()->getComponent<ShowHealthAndDamage>();
}

void RedManScript::start() {
    const float d = distanceFromHelicopterToActivateShooting;
    distanceFromHelicopterToActivateShooting =
        uniform(d + mindistanceFromHelicopterToActivateShooting, d + maxdistanceFromHelicopterToActivateShooting);
    shootDelay = uniform(2, 4);
    animator = gameObject()->getComponentInChildren<Animator>(true);
    if (animator) animator->speed = uniform(0.8f, 1.2f);
    currentHP = maxHp;

    show(baseObject, true);
    if (AKObject) AKRB = AKObject->getComponent<Rigidbody>();
    // Soldiers start in whole stages during play: the search buffers are kept, the lists sized once.
    static std::vector<Collider*> foundColliders;
    gameObject()->getComponentsInChildren(foundColliders, true);
    rigColliders.assign(foundColliders.begin(), foundColliders.end());
    static std::vector<Rigidbody*> foundRigidbodies;
    gameObject()->getComponentsInChildren(foundRigidbodies, true);
    rigRigidbodies.assign(foundRigidbodies.begin(), foundRigidbodies.end());
    show(destroyedObject, false);

    if (isBillboardAtStart) {
        show(baseObject, false);
        show(bilboard, true);
    } else {
        show(bilboard, false);
    }

    setRagdoll(false);
    if (hipsRB) hipsRB->gameObject()->setActive(false);
    if (hitCollider) hitCollider->setEnabled(true);

    if (isUnarmed) show(AKObjectPassive, false);

    lookAtRotationDelta = uniform(-20, 20);
    const Vector3 e = transform().eulerAngles();
    transform().setEulerAngles({e.x, e.y + lookAtRotationDelta + e.z, 0});

    if (!isCurrentStage() && animator) animator->setEnabled(false);

    if (showHealthBar) {
        if (healtBarProgressGO) healtBarProgressGO->setFillAmount(1);
        show(healtBarBaseGo, false);
    }
}

void RedManScript::update() {
    GameObject* model = baseObject ? baseObject.get() : gameObject();
    sideMarker_.update(model, isAlly, isAlive, AccessibilityOptions::current().colorBlindSides != 0);
    if (isAlly)
        updateAlly();
    else
        updateEnemy();
}

void RedManScript::onDestroy() {
    killTweens();
}

// --- operations -----------------------------------------------------------------------------------------------------

void RedManScript::activateIfNeeded(Transform& levelParent) {
    if (animator) animator->setEnabled(true);
    akParent = levelParent.gameObject();
    if (isBillboardAtStart) {
        show(bilboard, false);
        show(baseObject, true);
        orientBilboardToCamera = false;
    }
    StageController* stage = levelController ? levelController->currentStageController.get() : nullptr;
    if (!stage && levelController) stage = levelController->stageAt(levelController->currentStageIndex);

    if (isAlly) {
        setAnim(false, false, true, false, false);
        if (!isAttackingAlly) {
            if (isWaveFromStart)
                setBool("isWave", true);
            else if (isUnarmed)
                setBool("isIdleAlly", true);
            else
                setBool("isIdle", true);
            return;
        }
        targetToShoot = stage && !stage->redManEnemies.empty() ? stage->getRandomEnemy() : nullptr;
        if (isRunningFromStart) {
            if (animator) animator->rebind();
            setBool("isRunning", true);
            setBool("isIdle", false);
            startRun();
            return;
        }
        if (!isShootingActivated) switchToShoot();
        return;
    }

    if (isRunningFromStart) {
        if (animator) animator->rebind();
        setAnim(true, false, false, false, false);
        if (keepLookingToEndRoint) {
            if (targetToShoot)
                transform().lookAt(targetToShoot->transform());
            else if (endPoint)
                transform().lookAt(endPoint->transform());
        }
        startRun();
    }
    if (Random::global().range(0, 2) == 1) targetToShoot = stage ? stage->getRandomBlueMan() : nullptr;
    if (!isRunningFromStart && !isShootingActivatedByHelicopterDistance) switchToShoot();
}

float RedManScript::returnZoneScaler(const Vector3& pos) const {
    return ZoneSphereController::scalerAt(specialZones, pos);
}

bool RedManScript::applyDamage(float damage) {
    if (!isAlive) return false;
    currentHP -= damage;
    if (showHealthBar) {
        show(healtBarBaseGo, true);
        if (healtBarProgressGO) healtBarProgressGO->setFillAmount(currentHP / maxHp);
    }
    if (currentHP > 0) return false;
    // Death by hit: a hard hit throws the body four times as high.
    Vector3 impulse;
    if (!noDeathRandomImpulse) {
        const float k = damage > 200 ? 4.f : 1.f;
        impulse = {uniform(-1, 1) * 200, k * uniform(0.6f, 1.5f) * 200, uniform(-1, 1) * 200};
    }
    if (!isUnarmed) {
        if (isBigMan)
            show(AKObject, false);
        else
            dropRifle(true);
    }
    die(impulse, true);
    return true;
}

bool RedManScript::applyDamage(const Vector3& origin, float damage, float) {
    if (isAlly || !isAlive) return false;
    currentHP -= damage;
    if (showHealthBar) {
        show(healtBarBaseGo, true);
        if (healtBarProgressGO) healtBarProgressGO->setFillAmount(currentHP / maxHp);
    }
    if (currentHP > 0) return false;
    Vector3 impulse;
    if (!noDeathRandomImpulse) {
        const Vector3 d = (transform().position() - origin).normalized();
        impulse = (d + Vector3::up() * uniform(0.6f, 1.6f)) * (10 * damage);
    }
    if (!isUnarmed && !isBigMan) dropRifle(false);
    die(impulse, false);
    return true;
}

void RedManScript::killBlueMan(const Vector3& origin) {
    if (!isAlive) return;
    const Vector3 from = origin - transform().right() - transform().up();
    Vector3 impulse;
    if (!noDeathRandomImpulse) {
        const Vector3 d = (transform().position() - from).normalized();
        impulse = (d + Vector3::up() * uniform(0.6f, 1.6f)) * (10 * 15.f);
    }
    if (!isUnarmed && !isBigMan) dropRifle(false);
    die(impulse, false);
}

void RedManScript::switchToShoot() {
    isShootingActivated = true;
    setBool("isShooting", !isManagedShooting);
    setBool("isRunning", false);
    setBool("isIdle", isManagedShooting);
    keepLookingToEndRoint = false;
}

void RedManScript::activateEndStageRun() {
    if (!isAlive) return;
    if (!shouldRunAtStageEnd) {
        if (Engine* engine = Engine::current()) engine->scheduler().invoke(this, "switchToGlory", 5);
        return;
    }
    isEndStageRunningActivated = true;
    endPoint = endStagePoint;
    endPointRandom = endStagePointRandom;
    Vector3 target = endPoint ? endPoint->transform().position() : transform().position();
    target.x += uniform(-endPointRandom.x, endPointRandom.x);
    target.z += uniform(-endPointRandom.z, endPointRandom.z);
    runTo(target, 0);
    if (targetToShoot)
        transform().lookAt(targetToShoot->transform());
    else if (endStagePoint)
        transform().lookAt(endStagePoint->transform());
    setBool("isIdle", false);
    setBool("isShooting", false);
    setBool("isRunning", true);
}

void RedManScript::killTweens() {
    Tweens::kill(transform());
    startSeq.kill();
}

void RedManScript::onEndPointArrived() {
    if (hideOnEndPointReached) {
        isAlive = false;
        gameObject()->setActive(false);
    } else if (isEndStageRunningActivated) {
        switchToGlory();
    } else {
        switchToShoot();
    }
}

void RedManScript::switchToGlory() {
    if (animator) animator->setEnabled(false);
}

void RedManScript::managedShoot() {
    setBool("isShooting", true);
    setBool("isRunning", false);
    setBool("isIdle", false);
    if (Engine* engine = Engine::current()) engine->scheduler().invoke(this, "delayedManagedThrowObject", 1.52f);
}

void RedManScript::delayedManagedThrowObject() {
    if (!isAlive) return;
    setBool("isShooting", false);
    setBool("isRunning", false);
    setBool("isIdle", true);
    if (managedShootFX && levelController) {
        ParticleSystem* fx = managedShootFX.get();
        GameObject* copy = gameObject()->scene().clone(*fx->gameObject(), &levelController->transform());
        if (copy) {
            copy->transform().setPositionAndRotation(fx->transform().position(), fx->transform().rotation());
            copy->transform().setLocalScale({4, 4, 4});
            if (auto* ps = copy->getComponent<ParticleSystem>()) ps->play();
        }
    }
    // A soldier off screen holds his rocket: the gunner must be able to see what he is to shoot down.
    const Renderer* body = objectiveBody()->getComponentInChildren<Renderer>();
    if (LevelController* level = levelController.get(); level && body && body->isVisible()) {
        GameObject* copter = level->copterObject.get();
        for (auto& spot : throwSpots)
            if (ThrowSpotBase* s = spot.get()) s->activateThrowableObject(level, level->transform().parent(), copter);
    }
}

GameObject* RedManScript::objectiveBody() {
    return baseObject ? baseObject.get() : gameObject();
}

// --- internals ------------------------------------------------------------------------------------------------------

void RedManScript::startRun() {
    Vector3 target = endPoint ? endPoint->transform().position() : transform().position();
    if (endPointRandom.x != 0 || endPointRandom.y != 0 || endPointRandom.z != 0) {
        target.x += uniform(-endPointRandom.x, endPointRandom.x);
        target.z += uniform(-endPointRandom.z, endPointRandom.z);
    }
    runTo(target, startDelay + uniform(-startDelayRandom, startDelayRandom));
}

void RedManScript::runTo(const Vector3& target, float delay) {
    const float v = speed + uniform(-speedRandom, speedRandom);
    const float distance = Vector3::distance(transform().position(), target);
    // A standing or backward speed would never arrive: arrive at once instead of dividing by it.
    const float duration = v > 0 ? distance / v : 0;
    startSeq.kill();
    Sequence* seq = Tweens::sequence();
    if (delay > 0) seq->appendInterval(delay);
    seq->append(Tweens::moveTo(transform(), target, duration)->setEase(Ease::Linear));
    seq->appendCallback([this] { onEndPointArrived(); });
    seq->setTarget(gameObject());
    startSeq = seq;
}

void RedManScript::setRagdoll(bool on) {
    for (const auto& ref : rigColliders) {
        Collider* c = ref.get();
        if (!c) continue;
        if (!on && c->gameObject()->compareTag("stickPoint")) continue;
        c->setEnabled(on);
    }
    for (const auto& ref : rigRigidbodies) {
        Rigidbody* r = ref.get();
        if (!r) continue;
        r->isKinematic = !on;
        r->detectCollisions = on;
    }
}

void RedManScript::dropRifle(bool withImpulse) {
    GameObject* rifle = AKObject.get();
    if (!rifle) return;
    if (akParent) rifle->transform().setParent(&akParent->transform());
    if (Rigidbody* rb = AKRB.get()) {
        rb->isKinematic = false;
        rb->useGravity = true;
        rb->detectCollisions = true;
        if (withImpulse)
            rb->addForce({uniform(-1, 1) * 50, uniform(1.6f, 2.5f) * 50, uniform(-1, 1) * 50}, ForceMode::Impulse);
    }
}

void RedManScript::die(const Vector3& hipsImpulse, bool hideBar) {
    if (hideBar && showHealthBar) show(healtBarBaseGo, false);
    if (hipsRB) hipsRB->gameObject()->setActive(true);
    setRagdoll(true);
    if (hitCollider) hitCollider->setEnabled(false);
    if (animator) animator->setEnabled(false);
    show(baseObject, false);
    show(destroyedObject, true);
    if (Rigidbody* hips = hipsRB.get()) hips->addForce(hipsImpulse, ForceMode::Impulse);
    isAlive = false;
    killTweens();
    // The airstrike's charge goes through the level, like a prop's, so that it is counted in one place.
    if (levelController) levelController->enemyKilledOrPropDestroyed(kDeathCharge);
}

void RedManScript::updateRagdollClock(bool hideHips) {
    if (wasRBDeactivated) return;
    currentRBLifeCounter += Time::deltaTime();
    if (currentRBLifeCounter <= maxBRLifeTime) return;
    wasRBDeactivated = true;
    setRagdoll(false);
    if (hideHips && hipsRB) hipsRB->gameObject()->setActive(false);
}

void RedManScript::updateEnemy() {
    if (!isAlive) {
        // A soldier hidden at its end point has no ragdoll to freeze.
        if (gameObject()->activeInHierarchy()) updateRagdollClock(true);
        return;
    }
    LevelController* level = levelController.get();
    const bool fifth = everyFifthFrame();
    if (fifth && !isShootingActivated && isShootingActivatedByHelicopterDistance) {
        if (GameObject* heli = copter();
            heli && Vector3::distance(heli->transform().position(), transform().position()) <
                        distanceFromHelicopterToActivateShooting)
            switchToShoot();
    }
    bool skipShooting = false;
    if (level && level->levelState == LevelState::Active) {
        if (isCurrentStage()) shootDelay -= Time::deltaTime() * uniform(0.5f, 2);
        if (shootDelay < 0) {
            if (!isShootingActivated) {
                skipShooting = true;
            } else if (level->levelType == LevelType::Common) {
                ActorCalls::callByName(copter(), "playRandomMuzzle");
                shootDelay = 2;
            }
        }
    }
    if (!skipShooting && isShootingActivated) {
        if (isManagedShooting) {
            shootDelay -= Time::deltaTime();
            if (shootDelay <= 0) {
                managedShoot();
                shootDelay = uniform(shootDelayRandomMin, shootDelayRandomMax);
            }
        }
        if (RandomRotate) {
            randomRotation = uniform(-10, 10);
            RandomRotate = false;
        }
    }
    if (fifth && showHealthBar && healtBarBaseGo && currentHP < maxHp) {
        if (GameObject* r = rig()) {
            Transform& bar = healtBarBaseGo->transform();
            bar.lookAt(r->transform());
            bar.setLocalEulerAngles(bar.localEulerAngles() + Vector3{90, 0, 0});
            bar.setLocalEulerAngles(bar.localEulerAngles() + Vector3{0, 0, 180});
        }
    }
    if (fifth && !keepLookingToEndRoint) {
        GameObject* aim = targetToShoot ? targetToShoot.get() : rig();
        if (aim) faceYaw(aim->transform().position(), randomRotation + (isBigMan ? 0.f : 70.f));
    }
    if (fifth && isBillboardAtStart && orientBilboardToCamera && bilboard) {
        if (GameObject* heli = copter()) bilboard->transform().lookAt(heli->transform());
    }
}

void RedManScript::updateAlly() {
    if (!isAlive) {
        if (gameObject()->activeInHierarchy()) updateRagdollClock(false);
        return;
    }
    const bool fifth = everyFifthFrame();
    if (fifth && isWaveFromStart) {
        if (GameObject* r = rig()) faceYaw(r->transform().position(), lookAtRotationDelta);
    }
    if (isAttackingAlly && !isEndStageRunningActivated) {
        if (fifth && keepLookingToEndRoint && !targetToShoot && endPoint) transform().lookAt(endPoint->transform());
        if (fifth && isShootingActivated && targetToShoot) faceYaw(targetToShoot->transform().position(), 70);
        LevelController* level = levelController.get();
        if (level && level->levelState == LevelState::Active && isCurrentStage()) shootDelay -= Time::deltaTime();
    }
    if (fifth && isBillboardAtStart && orientBilboardToCamera && bilboard) {
        if (GameObject* heli = copter()) bilboard->transform().lookAt(heli->transform());
    }
}

void RedManScript::setAnim(bool running, bool shooting, bool idle, bool idleAlly, bool wave) {
    setBool("isRunning", running);
    setBool("isShooting", shooting);
    setBool("isIdle", idle);
    setBool("isIdleAlly", idleAlly);
    setBool("isWave", wave);
}

void RedManScript::setBool(const char* name, bool value) {
    if (Animator* a = animator.get()) a->setBool(name, value);
}

void RedManScript::faceYaw(const Vector3& target, float offset) {
    transform().lookAt(target);
    transform().setEulerAngles({0, transform().eulerAngles().y + offset, 0});
}

bool RedManScript::isCurrentStage() const {
    return levelController && stageAsset == levelController->currentStageIndex + 1;
}

GameObject* RedManScript::rig() const {
    if (!levelController || !levelController->gameController) return nullptr;
    return levelController->gameController->mainGO.get();
}

GameObject* RedManScript::copter() const {
    return levelController ? levelController->copterObject.get() : nullptr;
}

}  // namespace rl
