#include "actors/RedRocketThrownController.h"

#include "platform/time/Time.h"

namespace rl {

RL_REGISTER_COMPONENT(RedRocketThrownController)

void RedRocketThrownController::describe(TypeBuilder<RedRocketThrownController>&) {}

void RedRocketThrownController::update() {
    GameObject* target = targetGO.get();
    if (target && !hasExploded()) {
        const Vector3 a = aimPoint();
        Transform& t = transform();
        const Vector3 toAim = a - t.position();
        const float distance = toAim.magnitude();
        if (distance > explodeDistance) {
            const float step = speed * Time::deltaTime();
            t.setPosition(step >= distance ? a : t.position() + toAim * (step / distance));
            t.lookAt(target->transform().position());
        }
    }
    ThrownObjectBase::update();
}

void RedRocketThrownController::activate(GameObject* _targetGO) {
    activateBase(_targetGO);
}

}  // namespace rl
