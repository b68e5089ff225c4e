#include "platform/physics/SphereCollider.h"

namespace rl {

RL_REGISTER_COMPONENT(SphereCollider)

void SphereCollider::describe(TypeBuilder<SphereCollider>& t) {
    t.field("center", &SphereCollider::center).field("radius", &SphereCollider::radius);
}

Collider::Shape SphereCollider::shape() const {
    Shape s;
    s.kind = Shape::Kind::Sphere;
    s.center = center;
    s.radius = radius;
    return s;
}

}  // namespace rl
