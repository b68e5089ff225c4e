#include "actors/PalmScript.h"

#include "platform/math/Random.h"
#include "platform/physics/Collider.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"

namespace rl {

RL_REGISTER_COMPONENT(PalmScript)

namespace {

constexpr float kBreakForce = 0.5f;  // hits at or below this leave the palm standing
constexpr float kSkipSeconds = 0.05f;

void setYaw(const Ref<GameObject>& o, float yaw) {
    if (GameObject* g = o.get()) {
        const Vector3 e = g->transform().localEulerAngles();
        g->transform().setLocalEulerAngles({e.x, yaw, e.z});
    }
}

}  // namespace

void PalmScript::describe(TypeBuilder<PalmScript>& t) {
    t.field("completed", &PalmScript::completed)
        .field("baseRot", &PalmScript::baseRot)
        .field("skipTimer", &PalmScript::skipTimer)
        .field("isAlive", &PalmScript::isAlive)
        .field("basePalm", &PalmScript::basePalm)
        .field("highCrack1", &PalmScript::highCrack1)
        .field("lowCrack1", &PalmScript::lowCrack1)
        .field("lowCrack2", &PalmScript::lowCrack2)
        .field("palmCollider", &PalmScript::palmCollider);
}

void PalmScript::start() {
    baseRot = transform().eulerAngles();
    const float yaw = static_cast<float>(Random::global().range(0, 360));
    setYaw(basePalm, yaw);
    setYaw(highCrack1, yaw);
    setYaw(lowCrack1, yaw);
    setYaw(lowCrack2, yaw);
}

void PalmScript::update() {
    if (skipTimer > 0) skipTimer -= Time::deltaTime();
}

void PalmScript::onDestroy() {
    if (highCrack1) Tweens::kill(highCrack1->transform());
    sequence.kill();
}

void PalmScript::affect(const Vector3&, float force, float) {
    if (!isAlive || skipTimer > 0) return;
    skipTimer = kSkipSeconds;
    if (force <= kBreakForce) return;
    isAlive = false;
    Random& rng = Random::global();
    if (basePalm) basePalm->setActive(false);
    if (GameObject* crown = highCrack1.get()) {
        crown->setActive(true);
        const float yaw = crown->transform().localEulerAngles().y;
        const Vector3 fall{rng.range(-12.f, -4.f), rng.range(-50.f, 50.f) + yaw, 0};
        Tweens::localRotateTo(crown->transform(), fall, rng.range(1.5f, 3.f))->setEase(Ease::OutBack);
    }
    GameObject* stump = rng.range(0, 2) == 0 ? lowCrack1.get() : lowCrack2.get();
    if (stump) stump->setActive(true);
    if (palmCollider) palmCollider->setEnabled(false);
}

}  // namespace rl
