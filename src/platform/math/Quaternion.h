#pragma once
#include "platform/math/Mathf.h"
#include "platform/math/Vector3.h"

namespace rl {

// Unit rotation quaternion (x, y, z, w), Hamilton product, left-handed Y-up world.
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }

    constexpr Quaternion operator*(const Quaternion& q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
                w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    Vector3 operator*(const Vector3& v) const;
    constexpr bool operator==(const Quaternion&) const = default;

    constexpr Quaternion conjugate() const { return {-x, -y, -z, w}; }
    Quaternion inverse() const;
    Quaternion normalized() const;

    // Degrees; roll (z) first, then pitch (x), then yaw (y): q = qY * qX * qZ.
    static Quaternion euler(const Vector3& degrees);
    static Quaternion euler(float x, float y, float z) { return euler(Vector3{x, y, z}); }
    // euler() in two steps, for callers that keep the sines and cosines of angles that do not change:
    // the half angle in radians of one Euler angle, then the rotation from each axis's sin and cos of it.
    static constexpr float halfAngle(float degrees) { return degrees * Mathf::Deg2Rad * 0.5f; }
    static constexpr Quaternion eulerFromHalfAngles(const Vector3& sines, const Vector3& cosines) {
        // qY * qX * qZ multiplied out: the zero terms of the one-axis quaternions dropped, the rest in order.
        const float x = cosines.y * sines.x, y = sines.y * cosines.x, z = -(sines.y * sines.x),
                    w = cosines.y * cosines.x;
        return {x * cosines.z + y * sines.z, y * cosines.z - x * sines.z, w * sines.z + z * cosines.z,
                w * cosines.z - z * sines.z};
    }
    // Read back as degrees, each in [0, 360); pitch in [0, 90] or [270, 360).
    Vector3 eulerAngles() const;

    static Quaternion angleAxis(float degrees, const Vector3& axis);
    // +Z along forward; zero forward gives identity, forward parallel to up the plain from-to rotation.
    static Quaternion lookRotation(const Vector3& forward, const Vector3& up = Vector3::up());
    static Quaternion fromToRotation(const Vector3& from, const Vector3& to);
    // Both clamp t to [0, 1] and take the shorter arc.
    static Quaternion slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion lerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion rotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
    static constexpr float dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Angle in degrees between two rotations.
    static float angle(const Quaternion& a, const Quaternion& b);
};

}  // namespace rl
