#include "actors/BigRedManThrowSpot.h"

namespace rl {

RL_REGISTER_COMPONENT(BigRedManThrowSpot)

void BigRedManThrowSpot::describe(TypeBuilder<BigRedManThrowSpot>&) {}

ThrownObjectBase* BigRedManThrowSpot::activateThrowableObject(LevelController* _levelController, Transform* _parent,
                                                              GameObject* _targetGO) {
    return launch(_levelController, _parent, _targetGO);
}

}  // namespace rl
