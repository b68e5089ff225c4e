#pragma once
// A piece of a prop that blows apart: hit near it often enough (or destroy the prop) and it is knocked off, flying
// outwards, bouncing down and tumbling.
#include "platform/content/TypeBuilder.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"

namespace rl {

class CutBuildingPartScript : public Component {
    RL_COMPONENT(CutBuildingPartScript, Component)
public:
    float hp = 5;  // reset from the prop at start
    bool isAlive = true;
    Vector3 originalPos;  // world position at start

    void start() override;
    void onDestroy() override;
    // Subtracts and knocks the piece off at 0 or below.
    void damage(float value);
    void knockOff();
};

}  // namespace rl
