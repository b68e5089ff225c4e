#pragma once
#include <limits>

#include "platform/math/Vector3.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Ray.h"
#include "platform/physics/RaycastHit.h"

namespace rl {

// Scene queries and global physics settings; the work is done by PhysicsWorld.
class Physics {
public:
    // Every layer except Ignore Raycast.
    static constexpr int DefaultRaycastLayers = ~LayerMask::maskOf(LayerMask::IgnoreRaycast);
    static constexpr int AllLayers = ~0;
    static constexpr float infinity = std::numeric_limits<float>::infinity();
    // Longer rays (including infinite ones) are cut to this length: the level is far smaller, and the
    // broadphase needs a finite segment.
    static constexpr float maxRayDistance = 1e5f;

    // Closest hit of enabled, non-trigger colliders on active objects whose layer is in layerMask. Rays that
    // start inside a collider do not hit it. A miss (or a zero direction, or a distance that is not positive)
    // clears hit and answers false.
    static bool raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance = infinity,
                        int layerMask = DefaultRaycastLayers);
    static bool raycast(const Ray& ray, RaycastHit& hit, float maxDistance = infinity,
                        int layerMask = DefaultRaycastLayers);
    static bool raycast(const Vector3& origin, const Vector3& direction, float maxDistance = infinity,
                        int layerMask = DefaultRaycastLayers);

    static Vector3 gravity();
    static void setGravity(const Vector3& g);

    // Pushes every collider's and rigid body's current transform to the physics world now. Queries otherwise
    // see the poses of the last physics step or of the start of the frame, whichever is later.
    static void syncTransforms();
    // When on, every query syncs first (slow; for tools and tests that move things and cast at once).
    static bool autoSyncTransforms();
    static void setAutoSyncTransforms(bool on);
};

}  // namespace rl
