#pragma once
#include "platform/physics/Collider.h"

namespace rl {

// A capsule along one local axis; height is end to end (at least twice the radius), radius follows the larger
// scale of the two other axes.
class CapsuleCollider : public Collider {
    RL_COMPONENT(CapsuleCollider, Collider)
public:
    Vector3 center;
    float radius = 0.5f;
    float height = 2;
    CapsuleDirection direction = CapsuleDirection::Y;

    Shape shape() const override;
};

}  // namespace rl
