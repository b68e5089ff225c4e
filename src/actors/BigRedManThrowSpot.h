#pragma once
// A throw spot on a rocket soldier: every call launches one thrown object.
#include "actors/ThrowSpotBase.h"

namespace rl {

class BigRedManThrowSpot : public ThrowSpotBase {
    RL_COMPONENT(BigRedManThrowSpot, ThrowSpotBase)
public:
    ThrownObjectBase* activateThrowableObject(LevelController* _levelController, Transform* _parent,
                                              GameObject* _targetGO) override;
};

}  // namespace rl
