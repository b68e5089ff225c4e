#include "platform/physics/Collider.h"

#include "platform/physics/PhysicsWorld.h"

namespace rl {

RL_REGISTER_COMPONENT(Collider)

void Collider::describe(TypeBuilder<Collider>& t) {
    t.field("isTrigger", &Collider::isTrigger);
}

Collider::Collider(const Collider& other) : Component(other), isTrigger(other.isTrigger) {}

Collider::~Collider() {
    if (proxy_) PhysicsWorld::instance().removeCollider(*this);
}

void Collider::onEnable() {
    PhysicsWorld::instance().addCollider(*this);
}

void Collider::onDisable() {
    PhysicsWorld::instance().removeCollider(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    return PhysicsWorld::instance().attachedRigidbody(*this);
}

}  // namespace rl
