#include "fx/CameraShake.h"

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/math/Random.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"
#include "player/AccessibilityOptions.h"

namespace rl {

RL_REGISTER_COMPONENT(CameraShake)

void CameraShake::describe(TypeBuilder<CameraShake>&) {}

namespace {
Ref<CameraShake> gInstance;
}  // namespace

CameraShake* CameraShake::instance() {
    return gInstance.get();
}

void CameraShake::awake() {
    gInstance = this;
}

void CameraShake::onDestroy() {
    if (gInstance.get() == this) gInstance = nullptr;
}

void CameraShake::update() {
    const float t = Time::unscaledTime();
    _fakeDelta = t - _timeAtLastFrame;
    _timeAtCurrentFrame = t;
    _timeAtLastFrame = t;
}

void CameraShake::ShakeAndReturn(float duration, float amount, const Vector3& endPos) {
    CameraShake* shaker = instance();
    if (!shaker) return;
    shaker->startShake(duration, amount);
    // Not stopped by a later shake: after overlapping shakes the last return still runs.
    Sequence* seq = Tweens::sequence();
    seq->appendInterval(duration);
    seq->append(Tweens::localMoveTo(shaker->transform(), endPos, 0.2f)->setEase(Ease::OutBounce));
}

void CameraShake::Shake(float duration, float amount) {
    if (CameraShake* shaker = instance()) shaker->startShake(duration, amount);
}

void CameraShake::startShake(float duration, float amount) {
    _originalPos = transform().localPosition();
    Engine* engine = Engine::current();
    if (!engine) return;
    engine->scheduler().stopAllCoroutines(this);
    engine->scheduler().startCoroutine(this, shakeRoutine(duration, amount));
}

Coroutine CameraShake::shakeRoutine(float duration, float amount) {
    float remaining = duration;
    while (remaining > 0) {
        // The draw is made with shakes off too, so the option changes nothing but the camera's motion.
        const Vector3 offset = Random::global().insideUnitSphere();
        transform().setLocalPosition(_originalPos + offset * AccessibilityOptions::current().shakeStrength(amount));
        remaining -= _fakeDelta;
        co_await WaitForFrame{};
    }
    transform().setLocalPosition(_originalPos);
}

}  // namespace rl
