#include "actors/GreenBossRocketTankSpot.h"

namespace rl {

RL_REGISTER_COMPONENT(GreenBossRocketTankSpot)

void GreenBossRocketTankSpot::describe(TypeBuilder<GreenBossRocketTankSpot>&) {}

ThrownObjectBase* GreenBossRocketTankSpot::activateThrowableObject(LevelController* _levelController,
                                                                   Transform* _parent, GameObject* _targetGO) {
    return launch(_levelController, _parent, _targetGO);
}

}  // namespace rl
