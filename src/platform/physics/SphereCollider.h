#pragma once
#include "platform/physics/Collider.h"

namespace rl {

// A sphere; under non-uniform scale its radius follows the largest scale axis.
class SphereCollider : public Collider {
    RL_COMPONENT(SphereCollider, Collider)
public:
    Vector3 center;
    float radius = 0.5f;

    Shape shape() const override;
};

}  // namespace rl
