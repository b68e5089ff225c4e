#pragma once
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

namespace rl {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// What a ray cast hit. A miss leaves it cleared: zero point, zero normal, distance 0 and no collider. The
// collider is a checked handle, so a hit kept across frames reads back as none once its object is destroyed.
struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    Ref<Collider> collider;

    GameObject* gameObject() const;
    Transform* transform() const;
    Rigidbody* rigidbody() const;  // the collider's attached rigid body, if any

    void clear() { *this = RaycastHit{}; }
};

}  // namespace rl
