#include "weapons/SphereBulletScript.h"

#include "level/LevelController.h"
#include "platform/core/Log.h"
#include "platform/math/Random.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"

namespace rl {

RL_REGISTER_COMPONENT(SphereBulletScript)

void SphereBulletScript::describe(TypeBuilder<SphereBulletScript>& t) {
    t.field("isInstantBullet", &SphereBulletScript::isInstantBullet)
        .field("speed", &SphereBulletScript::speed)
        .field("damageRadius", &SphereBulletScript::damageRadius)
        .field("damage", &SphereBulletScript::damage)
        .field("accuracity", &SphereBulletScript::accuracity)
        .field("feedbackValue", &SphereBulletScript::feedbackValue)
        .field("localScaleValue", &SphereBulletScript::localScaleValue)
        .field("bulletBodyGO", &SphereBulletScript::bulletBodyGO)
        .field("trailFX", &SphereBulletScript::trailFX)
        .field("explosionFX", &SphereBulletScript::explosionFX)
        .field("waterExplosionFX", &SphereBulletScript::waterExplosionFX)
        .field("rockExplosionFX", &SphereBulletScript::rockExplosionFX)
        .field("sandExplosionFX", &SphereBulletScript::sandExplosionFX)
        .field("grassExplosionFX", &SphereBulletScript::grassExplosionFX)
        .field("buildingExplosionFX", &SphereBulletScript::buildingExplosionFX)
        .field("vehicleExplosionFX", &SphereBulletScript::vehicleExplosionFX)
        .field("actualParticleSystem", &SphereBulletScript::actualParticleSystem)
        .field("levelController", &SphereBulletScript::levelController)
        .field("_targetPos", &SphereBulletScript::_targetPos)
        .field("_gameObject", &SphereBulletScript::_gameObject)
        .field("isFree", &SphereBulletScript::isFree)
        .field("deactivateTimer", &SphereBulletScript::deactivateTimer)
        .field("maxDeactivateTimer", &SphereBulletScript::maxDeactivateTimer);
}

void SphereBulletScript::awake() {
    dectivate();
}

void SphereBulletScript::onDestroy() {
    mySeq.kill(false);
}

void SphereBulletScript::update() {
    if (deactivateTimer <= 0) return;
    deactivateTimer -= Time::deltaTime();
    if (deactivateTimer <= 0) gameObject()->setActive(false);
}

void SphereBulletScript::hideEffect(const Ref<ParticleSystem>& fx) {
    ParticleSystem* ps = fx.get();
    if (!ps) return;
    ps->stop(true, ParticleStopBehavior::StopEmittingAndClear);
    ps->gameObject()->setActive(false);
}

void SphereBulletScript::dectivate() {
    if (GameObject* body = bulletBodyGO.get()) body->setActive(false);
    for (const Ref<ParticleSystem>* fx : {&explosionFX, &waterExplosionFX, &rockExplosionFX, &sandExplosionFX,
                                          &grassExplosionFX, &buildingExplosionFX, &vehicleExplosionFX, &trailFX})
        hideEffect(*fx);
}

void SphereBulletScript::activate() {
    if (isInstantBullet) return;
    dectivate();
    if (ParticleSystem* trail = trailFX.get()) {
        trail->gameObject()->setActive(true);
        trail->play();
    }
    deactivateTimer = 10;  // a flight that never completes still switches itself off
    if (GameObject* body = bulletBodyGO.get()) body->setActive(true);
}

void SphereBulletScript::moveTo(const Vector3& pos, float _damage) {
    Random& rng = Random::global();
    const float rx = rng.range(-accuracity, accuracity);
    const float rz = rng.range(-accuracity, accuracity);
    _targetPos = Vector3(pos.x + rx, pos.y, pos.z + rz);
    Transform& t = transform();
    const float distance = (_targetPos - t.position()).magnitude();
    damage = _damage;
    if ((pos - t.position()).sqrMagnitude() > 0) t.lookAt(pos);
    t.setLocalScale(Vector3(localScaleValue, localScaleValue, localScaleValue));

    if (isInstantBullet) {
        t.setPosition(_targetPos);
        onEffect();
        return;
    }
    mySeq.kill(false);
    const float duration = speed > 0 ? distance / speed : 0;
    Sequence* seq = Tweens::sequence();
    seq->append(Tweens::moveTo(t, _targetPos, duration)->setEase(Ease::OutQuad));
    seq->join(Tweens::scaleTo(t, 1.0f, duration)->setEase(Ease::OutQuad));
    seq->setTarget(gameObject())->onComplete([this] { onEffect(); });
    mySeq = seq;
}

void SphereBulletScript::resetBullet() {
    mySeq.kill(false);
}

void SphereBulletScript::onEffect() {
    if (!isInstantBullet)
        if (ParticleSystem* trail = trailFX.get()) trail->stop();
    activateExplosionFx();
    GameObject* hit = _gameObject.get();
    if (LevelController* level = levelController.get()) {
        level->applyDamage(damage, transform().position(), damageRadius, hit);
        level->confirmShot();
    } else
        Log::debug("SphereBulletScript: no level; hit of " + std::to_string(damage) + " dropped");
    deactivateTimer = maxDeactivateTimer;
}

void SphereBulletScript::activateExplosionFx() {
    actualParticleSystem.reset();
    GameObject* hit = _gameObject.get();
    if (!hit || hit->compareTag("sky")) return;
    ParticleSystem* chosen = nullptr;
    bool matched = false;
    const std::pair<const char*, const Ref<ParticleSystem>*> byTag[] = {
        {"water", &waterExplosionFX},    {"island", &explosionFX},     {"rock", &rockExplosionFX},
        {"sand", &sandExplosionFX},      {"grass", &grassExplosionFX}, {"building", &buildingExplosionFX},
        {"vehicle", &vehicleExplosionFX}};
    for (const auto& [tag, fx] : byTag)
        if (hit->compareTag(tag)) {
            chosen = fx->get();
            matched = true;
        }
    if (!matched || !chosen) chosen = explosionFX.get();
    actualParticleSystem = chosen;
    if (!chosen) return;
    chosen->gameObject()->setActive(true);
    if (isInstantBullet) chosen->transform().setPosition(transform().position() + Vector3(0, 0.5f, 0));
    if (GameObject* body = bulletBodyGO.get()) body->setActive(false);
    chosen->play();
}

}  // namespace rl
