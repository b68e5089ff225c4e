#pragma once
// A thrown rocket that homes straight in on its aim point at a constant speed, nose towards the helicopter.
#include "actors/ThrownObjectBase.h"

namespace rl {

class RedRocketThrownController : public ThrownObjectBase {
    RL_COMPONENT(RedRocketThrownController, ThrownObjectBase)
public:
    void update() override;
    void activate(GameObject* _targetGO) override;
};

}  // namespace rl
