#pragma once
#include "platform/math/Vector3.h"

namespace rl {

struct Bounds;

// Six world-space planes with normals pointing inwards: left, right, bottom, top, near, far.
struct Frustum {
    struct Plane {
        Vector3 normal;
        float distance = 0;  // dot(normal, p) + distance >= 0 inside
        float signedDistance(const Vector3& p) const { return Vector3::dot(normal, p) + distance; }
    };
    Plane planes[6];

    bool contains(const Vector3& p) const;
    // Conservative: true when the box may overlap (as renderers' culling does).
    bool intersects(const Bounds& box) const;
};

}  // namespace rl
