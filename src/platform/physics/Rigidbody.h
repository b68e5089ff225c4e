#pragma once
#include "platform/content/TypeBuilder.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"

namespace rl {

struct BodyProxy;

// How addForce and addTorque change the motion: Force and Acceleration act over the next physics step (the
// first scaled by 1/mass), Impulse and VelocityChange change the velocity at once (the first scaled by 1/mass).
RL_ENUM(ForceMode, Force, Acceleration, Impulse, VelocityChange)

// A simulated body made of the colliders on its object and below it (those without a nearer rigid body).
// Dynamic bodies move under gravity, forces and contacts and write their pose to the object after every physics
// step; kinematic bodies follow their object's transform. The flags and mass are plain fields that may be set at
// run time: they apply at the next step or at the next call on this body, whichever comes first.
class Rigidbody : public Component {
    RL_COMPONENT(Rigidbody, Component)
public:
    float mass = 1;
    float drag = 0;  // linear damping per second
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    bool detectCollisions = true;  // off: no contacts with anything (ray casts still see its colliders)

    Rigidbody() = default;
    Rigidbody(const Rigidbody& other);  // the copy creates its own body when enabled; motion is not copied
    Rigidbody& operator=(const Rigidbody&) = delete;
    ~Rigidbody() override;

    void onEnable() override;
    void onDisable() override;

    // World units per second and radians per second. Zero while the body is not in the world.
    Vector3 velocity() const;
    void setVelocity(const Vector3& v);
    Vector3 angularVelocity() const;
    void setAngularVelocity(const Vector3& w);

    // Ignored on kinematic bodies and while the body is not in the world.
    void addForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void addTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

    bool isSleeping() const;
    void wakeUp();

private:
    friend class PhysicsWorld;
    BodyProxy* proxy_ = nullptr;
};

}  // namespace rl
