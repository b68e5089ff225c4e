#pragma once
#include <cmath>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace rl {

// Column-major 4×4 matrix as OpenGL reads it. Only the renderer needs matrices; the scene keeps poses.
struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }

    Mat4 operator*(const Mat4& b) const {
        Mat4 r;
        for (int c = 0; c < 4; ++c)
            for (int row = 0; row < 4; ++row) {
                float s = 0;
                for (int k = 0; k < 4; ++k)
                    s += at(row, k) * b.at(k, c);
                r.at(row, c) = s;
            }
        return r;
    }
    Vector3 transformPoint(const Vector3& p) const {
        return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
                at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
                at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
    }

    // Translation · rotation · scale.
    static Mat4 trs(const Vector3& t, const Quaternion& q, const Vector3& s) {
        const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
        const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
        const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
        Mat4 r;
        r.at(0, 0) = (1 - 2 * (yy + zz)) * s.x;
        r.at(1, 0) = (2 * (xy + wz)) * s.x;
        r.at(2, 0) = (2 * (xz - wy)) * s.x;
        r.at(0, 1) = (2 * (xy - wz)) * s.y;
        r.at(1, 1) = (1 - 2 * (xx + zz)) * s.y;
        r.at(2, 1) = (2 * (yz + wx)) * s.y;
        r.at(0, 2) = (2 * (xz + wy)) * s.z;
        r.at(1, 2) = (2 * (yz - wx)) * s.z;
        r.at(2, 2) = (1 - 2 * (xx + yy)) * s.z;
        r.at(0, 3) = t.x;
        r.at(1, 3) = t.y;
        r.at(2, 3) = t.z;
        return r;
    }

    // World to view of a camera at `position` with `rotation`: view space keeps the engine's left-handed axes
    // (+Z forward); the projection below turns that into GL clip space.
    static Mat4 view(const Vector3& position, const Quaternion& rotation) {
        Quaternion inv = rotation.conjugate();
        Mat4 r = trs({}, inv, {1, 1, 1});
        Vector3 t = inv * position;
        r.at(0, 3) = -t.x;
        r.at(1, 3) = -t.y;
        r.at(2, 3) = -t.z;
        return r;
    }

    // Vertical field of view in degrees; view-space +Z looks into the screen.
    static Mat4 perspective(float fovDegrees, float aspect, float nearPlane, float farPlane) {
        const float f = 1.0f / std::tan(fovDegrees * 0.5f * 3.14159265f / 180.0f);
        Mat4 r;
        r.at(0, 0) = f / aspect;
        r.at(1, 1) = f;
        r.at(2, 2) = (farPlane + nearPlane) / (farPlane - nearPlane);
        r.at(2, 3) = -2 * farPlane * nearPlane / (farPlane - nearPlane);
        r.at(3, 2) = 1;
        r.at(3, 3) = 0;
        return r;
    }

    // Pixel space (origin bottom-left) to clip space.
    static Mat4 ortho(float width, float height) {
        Mat4 r;
        r.at(0, 0) = 2 / width;
        r.at(1, 1) = 2 / height;
        r.at(2, 2) = -1;
        r.at(0, 3) = -1;
        r.at(1, 3) = -1;
        return r;
    }
};

}  // namespace rl
