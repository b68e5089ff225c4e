#include "platform/physics/BoxCollider.h"

namespace rl {

RL_REGISTER_COMPONENT(BoxCollider)

void BoxCollider::describe(TypeBuilder<BoxCollider>& t) {
    t.field("center", &BoxCollider::center).field("size", &BoxCollider::size);
}

Collider::Shape BoxCollider::shape() const {
    Shape s;
    s.kind = Shape::Kind::Box;
    s.center = center;
    s.size = size;
    return s;
}

}  // namespace rl
