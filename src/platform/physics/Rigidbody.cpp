#include "platform/physics/Rigidbody.h"

#include "platform/physics/PhysicsWorld.h"

namespace rl {

RL_REGISTER_COMPONENT(Rigidbody)

void Rigidbody::describe(TypeBuilder<Rigidbody>& t) {
    t.field("mass", &Rigidbody::mass)
        .field("drag", &Rigidbody::drag)
        .field("angularDrag", &Rigidbody::angularDrag)
        .field("useGravity", &Rigidbody::useGravity)
        .field("isKinematic", &Rigidbody::isKinematic)
        .field("detectCollisions", &Rigidbody::detectCollisions);
}

Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other),
      mass(other.mass),
      drag(other.drag),
      angularDrag(other.angularDrag),
      useGravity(other.useGravity),
      isKinematic(other.isKinematic),
      detectCollisions(other.detectCollisions) {}

Rigidbody::~Rigidbody() {
    if (proxy_) PhysicsWorld::instance().removeBody(*this);
}

void Rigidbody::onEnable() {
    PhysicsWorld::instance().addBody(*this);
}

void Rigidbody::onDisable() {
    PhysicsWorld::instance().removeBody(*this);
}

Vector3 Rigidbody::velocity() const {
    return PhysicsWorld::instance().velocity(*this);
}
void Rigidbody::setVelocity(const Vector3& v) {
    PhysicsWorld::instance().setVelocity(*this, v);
}
Vector3 Rigidbody::angularVelocity() const {
    return PhysicsWorld::instance().angularVelocity(*this);
}
void Rigidbody::setAngularVelocity(const Vector3& w) {
    PhysicsWorld::instance().setAngularVelocity(*this, w);
}

void Rigidbody::addForce(const Vector3& force, ForceMode mode) {
    PhysicsWorld::instance().addForce(*this, force, mode);
}

void Rigidbody::addTorque(const Vector3& torque, ForceMode mode) {
    PhysicsWorld::instance().addTorque(*this, torque, mode);
}

bool Rigidbody::isSleeping() const {
    return PhysicsWorld::instance().isSleeping(*this);
}
void Rigidbody::wakeUp() {
    PhysicsWorld::instance().wakeUp(*this);
}

}  // namespace rl
