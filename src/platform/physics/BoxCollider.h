#pragma once
#include "platform/physics/Collider.h"

namespace rl {

// An oriented box around the object's origin (plus center), size in local units.
class BoxCollider : public Collider {
    RL_COMPONENT(BoxCollider, Collider)
public:
    Vector3 center;
    Vector3 size{1, 1, 1};

    Shape shape() const override;
};

}  // namespace rl
