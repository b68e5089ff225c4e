#include "platform/physics/CapsuleCollider.h"

namespace rl {

RL_REGISTER_COMPONENT(CapsuleCollider)

void CapsuleCollider::describe(TypeBuilder<CapsuleCollider>& t) {
    t.field("center", &CapsuleCollider::center)
        .field("radius", &CapsuleCollider::radius)
        .field("height", &CapsuleCollider::height)
        .field("direction", &CapsuleCollider::direction);
}

Collider::Shape CapsuleCollider::shape() const {
    Shape s;
    s.kind = Shape::Kind::Capsule;
    s.center = center;
    s.radius = radius;
    s.height = height;
    s.direction = direction;
    return s;
}

}  // namespace rl
