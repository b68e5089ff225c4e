#include "weapons/SleeveScript.h"

#include "platform/math/Random.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"

namespace rl {

RL_REGISTER_COMPONENT(SleeveScript)

void SleeveScript::describe(TypeBuilder<SleeveScript>& t) {
    t.field("isActive", &SleeveScript::isActive)
        .field("dx", &SleeveScript::dx)
        .field("dy", &SleeveScript::dy)
        .field("maxDy", &SleeveScript::maxDy)
        .field("maxDx", &SleeveScript::maxDx)
        .field("deactTimer", &SleeveScript::deactTimer)
        .field("maxDeactTimer", &SleeveScript::maxDeactTimer)
        .field("needToDeact", &SleeveScript::needToDeact)
        .field("sleeveMesh", &SleeveScript::sleeveMesh)
        .field("fadeMaterial", &SleeveScript::fadeMaterial)
        .field("sleeveRenderer", &SleeveScript::sleeveRenderer)
        .field("isFadeMaterial", &SleeveScript::isFadeMaterial)
        .field("id", &SleeveScript::id);
}

void SleeveScript::activate(int _id, const Vector3& forward, float _dx, float _dy, int rx) {
    id = _id;
    if (GameObject* mesh = sleeveMesh.get()) mesh->transform().setEulerAngles(forward);
    isActive = true;
    dx = _dx;
    dy = _dy;
    needToDeact = true;
    deactTimer = maxDeactTimer;
    if (rx > 0) {
        const Vector3 e = transform().localEulerAngles();
        transform().setLocalEulerAngles(Vector3(static_cast<float>(rx), e.y, e.z));
    }
    if (isFadeMaterial)
        if (Renderer* r = sleeveRenderer.get()) {
            Tweens::kill(TweenId(id));
            r->material().color = Color(0.65f, 0.2f, 0, 1);
            Ref<Renderer> target = r;
            Tweens::colorTo(
                r, [target] { return target ? target->material().color : Color::black(); },
                [target](Color c) {
                    if (Renderer* rr = target.get()) rr->material().color = c;
                },
                Color::black(), Random::global().range(0.5f, 2.5f))
                ->setId(TweenId(id));
        }
}

void SleeveScript::update() {
    if (isActive) {
        dy -= 0.02f;  // per frame, as the fall was tuned
        const float dt = Time::deltaTime();
        transform().setLocalPosition(transform().localPosition() + Vector3(dx * dt, 0, 0));
        transform().setLocalPosition(transform().localPosition() + Vector3(0, dy * dt, 0));
    }
    if (needToDeact) {
        deactTimer -= Time::deltaTime();
        if (deactTimer < 0) hide();
    }
}

void SleeveScript::hide() {
    isActive = false;
    needToDeact = false;
    gameObject()->setActive(false);
}

}  // namespace rl
