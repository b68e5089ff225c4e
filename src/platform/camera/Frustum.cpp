#include "platform/camera/Frustum.h"

#include <cmath>

#include "platform/graphics/Bounds.h"

namespace rl {

bool Frustum::contains(const Vector3& p) const {
    for (const Plane& plane : planes)
        if (plane.signedDistance(p) < 0) return false;
    return true;
}

bool Frustum::intersects(const Bounds& box) const {
    for (const Plane& plane : planes) {
        // The box's projected radius on the plane normal.
        const Vector3& n = plane.normal;
        float r = box.extents.x * std::fabs(n.x) + box.extents.y * std::fabs(n.y) + box.extents.z * std::fabs(n.z);
        if (plane.signedDistance(box.center) < -r) return false;
    }
    return true;
}

}  // namespace rl
