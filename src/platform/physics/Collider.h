#pragma once
#include "platform/content/TypeBuilder.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"

namespace rl {

class Rigidbody;
struct ColliderProxy;

RL_ENUM(CapsuleDirection, X, Y, Z)

// Base of the box, sphere and capsule colliders. A collider takes part in ray casts and in the simulation while
// it is enabled on an active object; it belongs to the nearest rigid body on its object or above it, or is
// static when there is none. Shape fields may be changed at run time; the change applies at the next sync.
class Collider : public Component {
    RL_COMPONENT(Collider, Component)
public:
    // The shape in the object's local space, before the object's world scale is applied.
    struct Shape {
        enum class Kind { Box, Sphere, Capsule };
        Kind kind = Kind::Box;
        Vector3 center;
        Vector3 size{1, 1, 1};  // box
        float radius = 0.5f;    // sphere, capsule
        float height = 2;       // capsule, end to end
        CapsuleDirection direction = CapsuleDirection::Y;
        bool operator==(const Shape&) const = default;
    };

    bool isTrigger = false;  // triggers take no part in ray casts or contacts

    Collider() = default;
    Collider(const Collider& other);  // the copy registers its own physics objects when enabled
    Collider& operator=(const Collider&) = delete;
    ~Collider() override;

    void onEnable() override;
    void onDisable() override;

    virtual Shape shape() const = 0;
    Rigidbody* attachedRigidbody() const;

private:
    friend class PhysicsWorld;
    ColliderProxy* proxy_ = nullptr;
};

}  // namespace rl
