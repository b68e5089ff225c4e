#pragma once
// A throw spot on a boss vehicle: every call launches one thrown object.
#include "actors/ThrowSpotBase.h"

namespace rl {

class GreenBossRocketTankSpot : public ThrowSpotBase {
    RL_COMPONENT(GreenBossRocketTankSpot, ThrowSpotBase)
public:
    ThrownObjectBase* activateThrowableObject(LevelController* _levelController, Transform* _parent,
                                              GameObject* _targetGO) override;
};

}  // namespace rl
