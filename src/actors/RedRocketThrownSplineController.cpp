#include "actors/RedRocketThrownSplineController.h"

#include "platform/math/Random.h"
#include "platform/tween/Tweens.h"

namespace rl {

RL_REGISTER_COMPONENT(RedRocketThrownSplineController)

void RedRocketThrownSplineController::describe(TypeBuilder<RedRocketThrownSplineController>&) {}

namespace {

Vector3 jitter(Random& rng, float r) {
    const float x = rng.range(-r, r);
    const float y = rng.range(-r, r);
    return {x, y, rng.range(-r, r)};
}

}  // namespace

std::vector<Vector3> RedRocketThrownSplineController::pathPoints(const Vector3& from, const Vector3& to) {
    Random& rng = Random::global();
    const Vector3 line = to - from;
    const float d = line.magnitude();
    const Vector3 p1 = from + line.normalized() * 2;
    const float r2 = rng.range(0.2f, 0.4f);
    const Vector3 p2 = from + line * r2 + jitter(rng, 0.12f * d);
    const float r3 = rng.range(0.6f, 0.8f);
    const Vector3 p3 = from + line * r3 + jitter(rng, 0.03f * d);
    return {from, p1, p2, p3, to};
}

void RedRocketThrownSplineController::activate(GameObject* _targetGO) {
    activateBase(_targetGO);
    GameObject* target = targetGO.get();
    if (!target) return;
    Transform& t = transform();
    const Vector3 to = target->transform().position();
    t.lookAt(to);
    const float d = (to - t.position()).magnitude();
    const float seconds = speed > 0 ? d / speed : 0;
    Tweens::path(t, pathPoints(t.position(), to), seconds, PathType::CatmullRom, 10)
        ->setEase(Ease::OutCubic)
        ->setLookAhead(0.01f);
}

}  // namespace rl
