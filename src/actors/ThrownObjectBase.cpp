#include "actors/ThrownObjectBase.h"

#include "fx/CameraShake.h"
#include "game/GameControllerScript.h"
#include "platform/core/Engine.h"
#include "platform/math/Random.h"
#include "platform/scene/Scene.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"
#include "weapons/CopterScript.h"

namespace rl {

RL_REGISTER_COMPONENT(ThrownObjectBase)

void ThrownObjectBase::describe(TypeBuilder<ThrownObjectBase>& t) {
    using T = ThrownObjectBase;
    t.field("gameController", &T::gameController)
        .field("targetGO", &T::targetGO)
        .field("offset", &T::offset)
        .field("speed", &T::speed)
        .field("col", &T::col)
        .field("movementFX", &T::movementFX)
        .field("destroyFX", &T::destroyFX)
        .field("wasShakeActivated", &T::wasShakeActivated)
        .field("copterDamage", &T::copterDamage)
        .method("destroy", &T::destroy)
        .method("destroyGO", &T::destroyGO);
}

// --- lifecycle --------------------------------------------------------------------------------------------------

void ThrownObjectBase::update() {
    baseUpdate();
}

// --- operations -------------------------------------------------------------------------------------------------

void ThrownObjectBase::activate(GameObject*) {}

void ThrownObjectBase::activateBase(GameObject* _targetGO) {
    Random& rng = Random::global();
    offset = {rng.range(-4.0f, 4.0f), rng.range(-5.0f, 7.0f), rng.range(-2.0f, 2.0f)};
    targetGO = _targetGO;
    if (Collider* c = col.get()) c->setEnabled(true);
    if (ParticleSystem* fx = movementFX.get()) fx->play();
}

Vector3 ThrownObjectBase::aimPoint() const {
    const GameObject* target = targetGO.get();
    return (target ? target->transform().position() : transform().position()) + offset;
}

void ThrownObjectBase::baseUpdate() {
    if (exploded_ || wasShakeActivated || !targetGO) return;
    if ((transform().position() - aimPoint()).magnitude() >= explodeDistance) return;
    GameObject* target = targetGO.get();
    destroy();
    wasShakeActivated = true;
    CameraShake::ShakeAndReturn(shakeSeconds, shakeAmount, Vector3::zero());
    if (CopterScript* copter = target ? target->getComponent<CopterScript>() : nullptr)
        copter->takeThrownHit(copterDamage);
}

void ThrownObjectBase::destroy() {
    if (exploded_) return;
    exploded_ = true;
    if (ParticleSystem* fx = destroyFX.get()) {
        if (ParticleSystem* trail = movementFX.get()) trail->stop();
        fx->gameObject()->setActive(true);
        if (GameObject* target = targetGO.get()) fx->transform().setParent(&target->transform(), true);
        fx->play();
        // Re-parented, the explosion outlives this object; it goes once it has played.
        gameObject()->scene().destroy(fx->gameObject(), destroyFXSeconds);
    }
    if (Collider* c = col.get()) c->setEnabled(false);
    Tweens::kill(transform());
    if (Engine* engine = Engine::current()) engine->scheduler().invoke(this, "destroyGO", destroyDelay);
}

void ThrownObjectBase::destroyGO() {
    gameObject()->scene().destroy(gameObject());
}

}  // namespace rl
