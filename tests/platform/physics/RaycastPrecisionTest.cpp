// Ray hits far from the origin, held against a reference found independently: bisection on the exact distance to
// the shape in long double. Soldiers' capsules and spheres 45 to 70 m away must agree to float precision, with
// unit normals.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "PhysicsFixture.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"

using namespace rl;
using namespace rl::test;

namespace {

using Real = long double;

struct P3 {
    Real x, y, z;
};
P3 at(const Vector3& o, const Vector3& d, Real t) {
    return {o.x + d.x * t, o.y + d.y * t, o.z + d.z * t};
}
Real dot(const P3& a, const P3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
P3 sub(const P3& a, const P3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

// Signed distance to a capsule (segment a-b, radius r); a sphere when a == b.
Real distanceToCapsule(const P3& p, const P3& a, const P3& b, Real r) {
    const P3 ab = sub(b, a), ap = sub(p, a);
    const Real ab2 = dot(ab, ab);
    Real s = ab2 > 0 ? dot(ap, ab) / ab2 : 0;
    s = std::clamp<Real>(s, 0, 1);
    const P3 q = sub(p, {a.x + ab.x * s, a.y + ab.y * s, a.z + ab.z * s});
    return std::sqrt(dot(q, q)) - r;
}

// The ray enters a convex shape once: bisect between a point outside and one inside.
Real referenceHit(const Vector3& o, const Vector3& d, Real inside, const P3& a, const P3& b, Real r) {
    Real lo = 0, hi = inside;
    for (int i = 0; i < 200; ++i) {
        const Real mid = (lo + hi) / 2;
        (distanceToCapsule(at(o, d, mid), a, b, r) > 0 ? lo : hi) = mid;
    }
    return (lo + hi) / 2;
}

}  // namespace

using RaycastPrecision = PhysicsFixture;

TEST_F(RaycastPrecision, CapsuleAndSphereHitsFarAwayAgreeWithAnIndependentReferenceToFloatPrecision) {
    std::mt19937 random(20261226);
    std::uniform_real_distribution<float> unit(0, 1);
    int capsules = 0, spheres = 0;
    for (int i = 0; i < 400; ++i) {
        scene->clear();
        const bool isCapsule = i % 4 != 0;
        // A soldier-sized shape 45..70 m away in a random direction, a little above or below the eye.
        const float range = 45 + 25 * unit(random), heading = 6.2831853f * unit(random);
        const Vector3 position{range * std::sin(heading), -3 + 6 * unit(random), range * std::cos(heading)};
        const float radius = 0.2f + 0.4f * unit(random);
        const float height = isCapsule ? 2 * radius + 0.5f + 1.5f * unit(random) : 0;
        if (isCapsule)
            capsule("C", position, radius, height, CapsuleDirection::Y);
        else
            sphere("S", position, radius);
        Physics::syncTransforms();
        const Real halfAxis = isCapsule ? height / 2.0L - radius : 0;
        const P3 a{position.x, position.y - halfAxis, position.z}, b{position.x, position.y + halfAxis, position.z};
        // Aim at a point inside the shape, so the ray surely enters it.
        const float along = isCapsule ? (2 * unit(random) - 1) * static_cast<float>(halfAxis) : 0;
        const Vector3 inside =
            position + Vector3{(unit(random) - 0.5f) * radius, along, (unit(random) - 0.5f) * radius};
        const Vector3 origin{0, 1.5f, 0};
        const Vector3 direction = (inside - origin).normalized();
        RaycastHit hit;
        ASSERT_TRUE(Physics::raycast(origin, direction, hit)) << i;
        const Real expected = referenceHit(origin, direction, Vector3::distance(origin, inside), a, b, radius);
        // A few float steps at 70 m (one is 7.6 µm); the old single-precision side was off by up to 2.2 mm.
        EXPECT_NEAR(static_cast<double>(hit.distance), static_cast<double>(expected), 3e-5) << i;
        EXPECT_NEAR(hit.normal.magnitude(), 1.0f, 1e-6f) << i;
        // The normal is the outward direction of the surface at the hit.
        const P3 p = at(origin, direction, expected);
        const Real step = 1e-3L;
        const P3 out{p.x + hit.normal.x * step, p.y + hit.normal.y * step, p.z + hit.normal.z * step};
        EXPECT_NEAR(static_cast<double>(distanceToCapsule(out, a, b, radius)), 1e-3, 2e-5) << i;
        (isCapsule ? capsules : spheres) += 1;
    }
    EXPECT_GT(capsules, 0);
    EXPECT_GT(spheres, 0);
}
