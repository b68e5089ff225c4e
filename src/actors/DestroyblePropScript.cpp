#include "actors/DestroyblePropScript.h"

#include <algorithm>

#include "actors/CutBuildingPartScript.h"
#include "actors/RedManScript.h"
#include "actors/ShowHealthAndDamage.h"
#include "actors/ThrowSpotBase.h"
#include "actors/ZoneSphereController.h"
#include "game/GameControllerScript.h"
#include "level/LevelController.h"
#include "platform/core/Log.h"
#include "platform/graphics/AudioSource.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/math/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/services/ServiceHub.h"
#include "platform/spline/SplineFollower.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "player/PlayerMC.h"
#include "stage/StageController.h"

namespace rl {

RL_REGISTER_COMPONENT(DestroyblePropScript)

namespace {

constexpr float kDestroyCharge = 0.03f;  // airstrike charge per destroyed prop
constexpr float kOnBoardDamage = 100;    // what a breaking prop deals to each living rider

void show(const Ref<GameObject>& o, bool visible) {
    if (GameObject* g = o.get()) g->setActive(visible);
}

bool isAttacking(AttackBuildingType type) {
    return type == AttackBuildingType::Rockets || type == AttackBuildingType::BigMissile;
}

}  // namespace

void DestroyblePropScript::describe(TypeBuilder<DestroyblePropScript>& t) {
    t.field("baseObject", &DestroyblePropScript::baseObject)
        .field("isStagedDestroy", &DestroyblePropScript::isStagedDestroy)
        .field("currentDestroyStage", &DestroyblePropScript::currentDestroyStage)
        .field("destroyStage1", &DestroyblePropScript::destroyStage1)
        .field("destroyStage2", &DestroyblePropScript::destroyStage2)
        .field("destroyedObject", &DestroyblePropScript::destroyedObject)
        .field("isCuttedObject", &DestroyblePropScript::isCuttedObject)
        .field("onBoardEnemies", &DestroyblePropScript::onBoardEnemies)
        .field("collidersToOffOnDeath", &DestroyblePropScript::collidersToOffOnDeath)
        .field("psToStopOnDeath", &DestroyblePropScript::psToStopOnDeath)
        .field("destroyFX", &DestroyblePropScript::destroyFX)
        .field("maxHp", &DestroyblePropScript::maxHp)
        .field("isExplodable", &DestroyblePropScript::isExplodable)
        .field("ExplosionForce", &DestroyblePropScript::ExplosionForce)
        .field("ExplosionRangeScale", &DestroyblePropScript::ExplosionRangeScale)
        .field("currentHP", &DestroyblePropScript::currentHP)
        .field("affectableByDamage", &DestroyblePropScript::affectableByDamage)
        .field("shouldBeDestroyed", &DestroyblePropScript::shouldBeDestroyed)
        .field("mustBeDestroyedForStageEnd", &DestroyblePropScript::mustBeDestroyedForStageEnd)
        .field("stageEndWhenDistroyed", &DestroyblePropScript::stageEndWhenDistroyed)
        .field("splineController", &DestroyblePropScript::splineController)
        .field("isActivatedByTrigger", &DestroyblePropScript::isActivatedByTrigger)
        .field("splineStartDelay", &DestroyblePropScript::splineStartDelay)
        .field("currentSplineStartDelay", &DestroyblePropScript::currentSplineStartDelay)
        .field("isActivated", &DestroyblePropScript::isActivated)
        .field("objectToActivate", &DestroyblePropScript::objectToActivate)
        .field("attackBuildingType", &DestroyblePropScript::attackBuildingType)
        .field("activationTimer", &DestroyblePropScript::activationTimer)
        .field("animationActivationTimer", &DestroyblePropScript::animationActivationTimer)
        .field("attackStartTimer", &DestroyblePropScript::attackStartTimer)
        .field("wasActivated", &DestroyblePropScript::wasActivated)
        .field("wasAttackStarted", &DestroyblePropScript::wasAttackStarted)
        .field("activeRocketDockMissile", &DestroyblePropScript::activeRocketDockMissile)
        .field("activeRocketDockMissileFX1", &DestroyblePropScript::activeRocketDockMissileFX1)
        .field("activeRocketDockMissileFX2", &DestroyblePropScript::activeRocketDockMissileFX2)
        .field("activationAnimationBaseGO", &DestroyblePropScript::activationAnimationBaseGO)
        .field("alarmBaseGO", &DestroyblePropScript::alarmBaseGO)
        .field("alarmAnimationGO", &DestroyblePropScript::alarmAnimationGO)
        .field("radialRedImage", &DestroyblePropScript::radialRedImage)
        .field("isBoss", &DestroyblePropScript::isBoss)
        .field("showHealthAndDamage", &DestroyblePropScript::showHealthAndDamage)
        .field("specialZones", &DestroyblePropScript::specialZones)
        .field("isShootingActivated", &DestroyblePropScript::isShootingActivated)
        .field("shootStartDelay", &DestroyblePropScript::shootStartDelay)
        .field("shootDelayRandomMax", &DestroyblePropScript::shootDelayRandomMax)
        .field("shootDelayRandomMin", &DestroyblePropScript::shootDelayRandomMin)
        .field("currentShootDelay", &DestroyblePropScript::currentShootDelay)
        .field("shootRandomSpot", &DestroyblePropScript::shootRandomSpot)
        .field("throwSpots", &DestroyblePropScript::throwSpots)
        .field("showHealthBar", &DestroyblePropScript::showHealthBar)
        .field("healtBarBaseGo", &DestroyblePropScript::healtBarBaseGo)
        .field("healtBarProgressGO", &DestroyblePropScript::healtBarProgressGO)
        .field("isAlive", &DestroyblePropScript::isAlive)
        .field("childObject", &DestroyblePropScript::childObject)
        .field("parentObject", &DestroyblePropScript::parentObject)
        .method("activateByTrigger", &DestroyblePropScript::activateByTrigger)
        .method("destroyBuilding", &DestroyblePropScript::destroyBuilding)
        .method("activateAttackingBuilding", &DestroyblePropScript::activateAttackingBuilding)
        .method("startAttackingBuilding", &DestroyblePropScript::startAttackingBuilding)
        .method("onAttackSucceed", &DestroyblePropScript::onAttackSucceed);
}

// --- lifecycle ------------------------------------------------------------------------------------------------------

void DestroyblePropScript::awake() {
    showHealthAndDamage = gameObject()->getComponent<ShowHealthAndDamage>();
}

void DestroyblePropScript::start() {
    currentHP = maxHp;
    if (!baseObject) Log::debug("DestroyblePropScript: no baseObject on " + gameObject()->name());
    show(baseObject, true);
    show(destroyedObject, false);
    if (isAttacking(attackBuildingType) && alarmBaseGO) {
        alarmGOBaseScale = alarmBaseGO->transform().localScale();
        hideAlarm(false);
    }
    if (childObject) {
        childObjectDPScript = childObject->getComponent<DestroyblePropScript>();
        if (DestroyblePropScript* child = childObjectDPScript.get()) {
            child->levelController = levelController;
            child->stageAsset = stageAsset;
        }
    }
    if (showHealthBar) {
        if (healtBarProgressGO) healtBarProgressGO->setFillAmount(1);
        show(healtBarBaseGo, false);
    }
    if (isCuttedObject) {
        cuttedParts.clear();
        const float pieceHp = std::clamp(maxHp / 100, 1.f, 5.f);
        for (CutBuildingPartScript* piece : gameObject()->getComponentsInChildren<CutBuildingPartScript>(true)) {
            piece->hp = pieceHp;
            cuttedParts.emplace_back(piece);
        }
    }
}

void DestroyblePropScript::update() {
    const float dt = Time::deltaTime();
    if (isActivated) {
        if (currentSplineStartDelay >= 0) {
            currentSplineStartDelay -= dt;
            if (currentSplineStartDelay < 0 && splineController && isAlive && !splinePlayed_) {
                splinePlayed_ = true;
                splineController->play();
            }
        }
        if (isBoss && isAlive) {
            if (!isShootingActivated) {
                shootStartDelay -= dt;
                if (shootStartDelay <= 0) {
                    isShootingActivated = true;
                    currentShootDelay = Random::global().range(shootDelayRandomMin, shootDelayRandomMax);
                }
            } else {
                currentShootDelay -= dt;
                if (currentShootDelay <= 0) {
                    currentShootDelay = Random::global().range(shootDelayRandomMin, shootDelayRandomMax);
                    throwFromSpots();
                }
            }
        }
    }
    if (isAlive && showHealthBar && healtBarBaseGo && healtBarBaseGo->activeSelf() && currentHP < maxHp) {
        if (GameObject* r = rig()) {
            Transform& bar = healtBarBaseGo->transform();
            bar.lookAt(r->transform());
            bar.setLocalEulerAngles(bar.localEulerAngles() + Vector3{90, 0, 0});
            bar.setLocalEulerAngles(bar.localEulerAngles() + Vector3{0, 0, 180});
        }
    }
    if (isAlive && attackBuildingType != AttackBuildingType::None) updateAttack();
}

void DestroyblePropScript::onDestroy() {
    alarmSeq.kill();
    Tweens::kill(transform());
}

// --- operations -----------------------------------------------------------------------------------------------------

void DestroyblePropScript::activateIfNeeded(Transform&) {
    activateIfNeeded();
}

void DestroyblePropScript::activateIfNeeded() {
    // Along the chain of dependent props; a chain that loops back is a content mistake, cut it off.
    DestroyblePropScript* p = this;
    for (int guard = 0; p && guard < 64; ++guard) {
        if (!p->isActivatedByTrigger) p->isActivated = true;
        if (p->splineController) p->currentSplineStartDelay = p->splineStartDelay;
        if (isAttacking(p->attackBuildingType)) p->currentAttackTimer = 0;
        DestroyblePropScript* next = p->childObjectDPScript.get();
        if (!next && p->childObject) next = p->childObject->getComponent<DestroyblePropScript>();
        p = next == this ? nullptr : next;
    }
}

void DestroyblePropScript::activateByTrigger() {
    isActivated = true;
}

float DestroyblePropScript::returnZoneScaler(const Vector3& pos) const {
    return ZoneSphereController::scalerAt(specialZones, pos);
}

void DestroyblePropScript::applyDamage(const Vector3& pos, float damage) {
    if (!affectableByDamage || !isAlive || parentObject) return;
    currentHP -= damage;
    const float f = currentHP / maxHp;
    if (showHealthBar) {
        show(healtBarBaseGo, true);
        if (healtBarProgressGO) healtBarProgressGO->setFillAmount(f);
    }
    if (isCuttedObject) {
        CutBuildingPartScript* nearest = nullptr;
        float best = 99999.9f;
        for (const auto& ref : cuttedParts) {
            CutBuildingPartScript* piece = ref.get();
            if (!piece) continue;
            const float d = Vector3::distance(piece->transform().position(), pos);
            if (d < best) {
                best = d;
                nearest = piece;
            }
        }
        if (nearest && nearest->isAlive) nearest->damage(cannonEquipped() ? maxHp / 100 : maxHp / 500);
    }
    if (isStagedDestroy) {
        if (f > 0 && f < 0.66f && currentDestroyStage == 0) setStage(1);
        if (f > 0 && f < 0.33f && currentDestroyStage == 1) setStage(2);
    }
    if (currentHP <= 0) destroyBuilding();
}

void DestroyblePropScript::destroyBuilding() {
    if (!isAlive) return;
    if (DestroyblePropScript* child = childObjectDPScript.get(); child && child != this) child->destroyBuilding();
    isAlive = false;
    show(healtBarBaseGo, false);
    if (isExplodable && levelController)
        levelController->explodeObject(transform().position(), ExplosionForce, ExplosionRangeScale);
    if (splineController) splineController->pause();
    if (objectToActivate) {
        if (auto* other = objectToActivate->getComponent<DestroyblePropScript>()) other->activateByTrigger();
    }
    if (isAttacking(attackBuildingType)) hideAlarm(false);
    for (const auto& ref : onBoardEnemies) {
        GameObject* o = ref.get();
        auto* soldier = o ? o->getComponent<RedManScript>() : nullptr;
        if (soldier && soldier->isAlive) soldier->applyDamage(kOnBoardDamage);
    }
    if (ServiceHub* hub = ServiceHub::current()) hub->haptics().play(HapticPattern::Rigid);
    if (baseObject) {
        if (Transform* parent = baseObject->transform().parent()) {
            for (BoxCollider* box : parent->gameObject()->getComponents<BoxCollider>())
                box->center.y = -0.5f * box->center.y;
        }
    }
    for (const auto& ref : collidersToOffOnDeath)
        if (Collider* c = ref.get()) c->setEnabled(false);
    show(baseObject, false);
    if (isStagedDestroy) {
        show(destroyStage1, false);
        show(destroyStage2, false);
    }
    for (const auto& ref : psToStopOnDeath)
        if (ParticleSystem* ps = ref.get()) ps->stop();
    show(destroyedObject, true);
    if (ParticleSystem* fx = destroyFX.get()) {
        fx->gameObject()->setActive(true);
        fx->play();
        AudioSource* sound = fx->gameObject()->getComponent<AudioSource>();
        PlayerMC* player = levelController && levelController->gameController
                               ? levelController->gameController->playerMC.get()
                               : nullptr;
        if (sound && player && player->isSoundEnabled == 1) sound->play();
    }
    if (isCuttedObject) {
        for (const auto& ref : cuttedParts)
            if (CutBuildingPartScript* piece = ref.get(); piece && piece->isAlive) piece->damage(999);
    }
    if (levelController) levelController->enemyKilledOrPropDestroyed(kDestroyCharge);
}

void DestroyblePropScript::activateAttackingBuilding() {
    if (!isAlive) return;
    wasActivated = true;
    showAlarm();
}

void DestroyblePropScript::startAttackingBuilding() {
    wasAttackStarted = true;
}

void DestroyblePropScript::attackByTimer() {
    wasAttackStarted = true;
    hideAlarm(true);
    if (attackBuildingType != AttackBuildingType::Rockets || !activeRocketDockMissile) return;
    GameObject* r = rig();
    if (!r) return;
    Transform& missile = activeRocketDockMissile->transform();
    const Vector3 target = r->transform().position();
    const float duration = missileFlightTime(Vector3::distance(transform().position(), target));
    Sequence* seq = Tweens::sequence();
    seq->append(Tweens::moveTo(missile, target, duration)->setEase(Ease::InCirc));
    seq->join(
        Tweens::localRotateTo(missile, missile.localEulerAngles() + Vector3{0, 0, 36000}, 5, RotateMode::FastBeyond360)
            ->setEase(Ease::InCirc));
    // The arrival is a callback at the end of the move, not of the longer spin.
    seq->insertCallback(duration, [this] { onAttackSucceed(); });
    seq->setTarget(activeRocketDockMissile.get());
    if (activeRocketDockMissileFX1) activeRocketDockMissileFX1->play();
    if (activeRocketDockMissileFX2) activeRocketDockMissileFX2->play();
}

void DestroyblePropScript::onAttackSucceed() {
    show(activeRocketDockMissile, false);
    if (levelController) levelController->onCopterDestroed();
}

void DestroyblePropScript::showAlarm() {
    if (GameObject* alarm = alarmBaseGO.get()) {
        Tweens::kill(alarm->transform());
        Tweens::scaleTo(alarm->transform(), alarmGOBaseScale, 0.5f)->setEase(Ease::OutElastic);
    }
    alarmSeq.kill();
    if (GameObject* pulse = alarmAnimationGO.get()) {
        Sequence* seq = Tweens::sequence();
        seq->append(Tweens::scaleTo(pulse->transform(), 0.8f, 0.5f));
        seq->append(Tweens::scaleTo(pulse->transform(), 1.f, 0.5f));
        seq->setLoops(-1)->setEase(Ease::InOutSine);
        seq->setTarget(pulse);
        alarmSeq = seq;
    }
}

void DestroyblePropScript::hideAlarm(bool animated) {
    if (GameObject* alarm = alarmBaseGO.get()) {
        Tweens::kill(alarm->transform());
        if (animated)
            Tweens::scaleTo(alarm->transform(), Vector3{}, 0.5f)->setEase(Ease::InBack);
        else
            alarm->transform().setLocalScale({});
    }
    alarmSeq.kill();
}

float DestroyblePropScript::missileFlightTime(float distance) {
    const float seconds = (distance - 50) / 15;
    return seconds < 1 ? 1.5f : seconds;
}

// --- internals ------------------------------------------------------------------------------------------------------

void DestroyblePropScript::setStage(int stage) {
    currentDestroyStage = stage;
    show(baseObject, false);
    if (stage == 1) {
        show(destroyStage1, true);
    } else {
        show(destroyStage1, false);
        show(destroyStage2, true);
    }
}

void DestroyblePropScript::runLauncherAnimation() {
    GameObject* part = activationAnimationBaseGO.get();
    if (!part) return;
    if (attackBuildingType == AttackBuildingType::Rockets) {
        if (GameObject* r = rig()) Tweens::lookAt(part->transform(), r->transform().position(), 3);
    } else if (attackBuildingType == AttackBuildingType::BigMissile) {
        Tweens::localRotateTo(part->transform(), {-90, 0, 0}, 15)->setEase(Ease::InOutSine);
    }
}

void DestroyblePropScript::updateAttack() {
    LevelController* level = levelController.get();
    StageController* stage = level ? level->stageAt(level->currentStageIndex) : nullptr;
    if (stage && stage->stageState != StageState::Airstrike) currentAttackTimer += Time::deltaTime();
    if (!wasActivated && currentAttackTimer >= activationTimer) {
        wasActivated = true;
        showAlarm();
    }
    if (animationActivationTimer > 0 && animationActivationTimer < currentAttackTimer) {
        animationActivationTimer = 0;
        runLauncherAnimation();
    }
    if (wasActivated && currentAttackTimer < attackStartTimer && level && level->levelState == LevelState::Active) {
        if (GameObject* r = rig(); r && alarmBaseGO) alarmBaseGO->transform().lookAt(r->transform());
        if (Image* gauge = radialRedImage.get())
            gauge->setFillAmount((currentAttackTimer - activationTimer) / (attackStartTimer - activationTimer));
    }
    if (currentAttackTimer >= attackStartTimer && !wasAttackStarted) attackByTimer();
}

GameObject* DestroyblePropScript::rig() const {
    if (!levelController || !levelController->gameController) return nullptr;
    return levelController->gameController->mainGO.get();
}

bool DestroyblePropScript::cannonEquipped() const {
    const PlayerMC* player =
        levelController && levelController->gameController ? levelController->gameController->playerMC.get() : nullptr;
    return player && PlayerMC::returnWeaponTypeForIndex(player->currentWeaponIndex) == WeaponType::Cannon;
}

void DestroyblePropScript::throwFromSpots() {
    LevelController* level = levelController.get();
    if (!level || throwSpots.empty()) return;
    GameObject* copter = level->copterObject.get();
    Transform* root = level->transform().parent();
    if (shootRandomSpot) {
        const auto i = static_cast<size_t>(Random::global().range(0, static_cast<int>(throwSpots.size())));
        if (ThrowSpotBase* spot = throwSpots[i].get()) spot->activateThrowableObject(level, root, copter);
        return;
    }
    for (auto& ref : throwSpots)
        if (ThrowSpotBase* spot = ref.get()) spot->activateThrowableObject(level, root, copter);
}

}  // namespace rl
