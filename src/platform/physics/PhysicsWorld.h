#pragma once
#include <cstddef>
#include <memory>

#include "platform/math/Vector3.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"

namespace rl {

class Collider;

// The one physics world of the running game (Bullet behind a wall: no Bullet type appears here). Colliders and
// rigid bodies register themselves while enabled on active objects. The engine calls step() once per physics
// tick, after the tick's fixedUpdate; queries sync moved transforms lazily (see Physics::syncTransforms).
class PhysicsWorld {
public:
    static PhysicsWorld& instance();

    // Syncs transforms, advances the simulation by dt seconds (one Bullet step; nothing for dt <= 0) and writes
    // dynamic bodies' poses back to their objects.
    void step(float dt);
    // Pushes the current transforms of every collider and body to the world.
    void syncTransforms();
    // Drops every registered collider and body and restores the default settings (tests).
    void reset();

    Vector3 gravity() const;
    void setGravity(const Vector3& g);
    bool autoSyncTransforms() const;
    void setAutoSyncTransforms(bool on);

    bool raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance, int layerMask);

    size_t colliderCount() const;
    size_t bodyCount() const;
    // Steps run since start or the last reset.
    long stepCount() const;

    // Component side (called from the components' hooks).
    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void addBody(Rigidbody& rb);
    void removeBody(Rigidbody& rb);
    Rigidbody* attachedRigidbody(const Collider& c) const;
    Vector3 velocity(const Rigidbody& rb);
    void setVelocity(Rigidbody& rb, const Vector3& v);
    Vector3 angularVelocity(const Rigidbody& rb);
    void setAngularVelocity(Rigidbody& rb, const Vector3& w);
    void addForce(Rigidbody& rb, const Vector3& force, ForceMode mode);
    void addTorque(Rigidbody& rb, const Vector3& torque, ForceMode mode);
    bool isSleeping(const Rigidbody& rb);
    void wakeUp(Rigidbody& rb);

    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

private:
    PhysicsWorld();
    ~PhysicsWorld();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace rl
