#include "actors/CutBuildingPartScript.h"

#include "platform/math/Random.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tweens.h"

namespace rl {

RL_REGISTER_COMPONENT(CutBuildingPartScript)

void CutBuildingPartScript::describe(TypeBuilder<CutBuildingPartScript>& t) {
    t.field("hp", &CutBuildingPartScript::hp)
        .field("isAlive", &CutBuildingPartScript::isAlive)
        .field("originalPos", &CutBuildingPartScript::originalPos)
        .method("knockOff", &CutBuildingPartScript::knockOff);
}

void CutBuildingPartScript::start() {
    originalPos = transform().position();
}

void CutBuildingPartScript::onDestroy() {
    Tweens::kill(transform());
}

void CutBuildingPartScript::damage(float value) {
    if (!isAlive) return;
    hp -= value;
    if (hp <= 0) knockOff();
}

void CutBuildingPartScript::knockOff() {
    if (!isAlive) return;
    isAlive = false;
    Random& rng = Random::global();
    const float duration = rng.range(1.f, 1.6f);
    Transform& t = transform();
    const Vector3 out = t.localPosition().normalized() * rng.range(5.f, 10.f);
    Tweens::localMoveTo(t, out, duration)->setEase(Ease::OutCirc);
    Tweens::localMoveY(t, -1, duration)->setEase(Ease::OutBounce);
    const Vector3 spin{rng.range(-30.f, 30.f), rng.range(-5.f, 5.f), rng.range(-30.f, 30.f)};
    Tweens::localRotateTo(t, spin, duration, RotateMode::FastBeyond360)->setEase(Ease::OutQuart);
}

}  // namespace rl
