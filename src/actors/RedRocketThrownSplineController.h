#pragma once
// A thrown rocket on a curved path drawn at launch: five points from the spot to where the helicopter was, bent
// at random around the straight line, flown in distance / speed seconds. It explodes only if the path brings it
// within 10 units of its aim point; a helicopter that has flown on leaves it stopped at the end of its path.
#include <vector>

#include "actors/ThrownObjectBase.h"
#include "platform/math/Vector3.h"

namespace rl {

class RedRocketThrownSplineController : public ThrownObjectBase {
    RL_COMPONENT(RedRocketThrownSplineController, ThrownObjectBase)
public:
    void activate(GameObject* _targetGO) override;
    // The five path points from `from` to the target position `to`.
    static std::vector<Vector3> pathPoints(const Vector3& from, const Vector3& to);
};

}  // namespace rl
