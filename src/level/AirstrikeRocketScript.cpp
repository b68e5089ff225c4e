#include "level/AirstrikeRocketScript.h"

#include <cassert>

#include "level/LevelController.h"
#include "platform/camera/Camera.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tweens.h"
#include "player/AccessibilityOptions.h"

namespace rl {

RL_REGISTER_COMPONENT(AirstrikeRocketScript)

void AirstrikeRocketScript::describe(TypeBuilder<AirstrikeRocketScript>& t) {
    using R = AirstrikeRocketScript;
    t.field("rocketFirePS", &R::rocketFirePS)
        .field("explodePS", &R::explodePS)
        .field("launchPS", &R::launchPS)
        .field("levelController", &R::levelController)
        .field("rocketObject", &R::rocketObject)
        .field("lastPoint", &R::lastPoint)
        .field("target", &R::target)
        .field("initialLocalPosition", &R::initialLocalPosition)
        .field("initialLocalRotation", &R::initialLocalRotation)
        .field("initialParent", &R::initialParent)
        .method("reinit", &R::reinit)
        .method("explode", &R::explode);
}

namespace {

void playFx(ParticleSystem* fx) {
    if (!fx) return;
    fx->gameObject()->setActive(true);
    fx->play();
}

}  // namespace

void AirstrikeRocketScript::onDestroy() {
    flight_.kill(false);
    spin_.kill(false);
}

void AirstrikeRocketScript::reinit() {
    if (flight_) {
        // Re-armed mid-flight (the level was left): it must not land on the new level.
        flight_.kill(false);
        if (ParticleSystem* fire = rocketFirePS.get()) fire->stop();
    }
    spin_.kill(false);
    if (GameObject* parent = initialParent.get()) {
        Transform& t = transform();
        t.setParent(&parent->transform(), false);
        t.setLocalPosition(initialLocalPosition);
        t.setLocalRotation(initialLocalRotation);
    }
    if (GameObject* body = rocketObject.get()) body->setActive(true);
}

void AirstrikeRocketScript::launchRocket(const std::vector<Vector3>& _path, float _startDelay, float _dt,
                                         GameObject* _target) {
    assert(!_path.empty());
    if (_path.empty()) return;
    Transform& t = transform();
    // A rocket launched again without a reinit keeps the mount it left.
    if (Transform* parent = t.parent()) {
        initialLocalPosition = t.localPosition();
        initialLocalRotation = t.localRotation();
        initialParent = parent->gameObject();
    }
    t.setParent(nullptr, true);
    t.lookAt(_target ? _target->transform().position() : _path.back());

    lastPoint = _path.back();
    target = _target;
    playFx(rocketFirePS.get());
    if (ParticleSystem* flash = launchPS.get()) {
        const LevelController* level = levelController.get();
        if (GameObject* copter = level ? level->copterObject.get() : nullptr)
            flash->transform().setParent(&copter->transform(), true);
        playFx(flash);
    }

    flight_.kill(false);
    Ref<AirstrikeRocketScript> self(this);
    Sequence* flight = Tweens::sequence();
    flight->appendInterval(_startDelay);
    flight->append(Tweens::path(t, _path, _dt, PathType::CatmullRom, 10)->setLookAhead(0.01f)->setEase(Ease::InSine));
    flight->onComplete([self] {
        if (AirstrikeRocketScript* rocket = self.get()) rocket->explode();
    });
    flight_ = flight;

    spin_.kill(false);
    if (GameObject* body = rocketObject.get())
        spin_ = Tweens::localRotateTo(body->transform(), Vector3{0, 0, 36000}, 5, RotateMode::FastBeyond360)
                    ->setEase(Ease::InCirc);
}

void AirstrikeRocketScript::explode() {
    LevelController* level = levelController.get();
    if (level) level->applyDamage(damage, lastPoint, damageRadius, target.get());
    if (ParticleSystem* fire = rocketFirePS.get()) fire->stop();

    Camera* cam = level ? level->mainCamera.get() : nullptr;
    if (!cam) cam = Camera::main();
    if (cam)
        Tweens::shakePosition(cam->transform(), 0.1f, AccessibilityOptions::current().shakeStrength(0.5f), 20, 90,
                              false, true);

    if (ParticleSystem* boom = explodePS.get()) {
        // Placed before it plays, so a world-space burst starts where the rocket landed.
        Transform& fx = boom->transform();
        fx.setParent(nullptr, true);
        fx.setRotation(Quaternion::identity());
        fx.setPosition(lastPoint + Vector3::up() * 0.5f);
        playFx(boom);
    }
    if (GameObject* body = rocketObject.get()) body->setActive(false);
}

}  // namespace rl
