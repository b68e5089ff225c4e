#pragma once
#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/math/Vector2.h"

namespace rl {

// A 2D affine map: x' = a x + c y + tx, y' = b x + d y + ty. Takes a UI element's local points to the screen.
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    // Scale, then rotate counter-clockwise by degrees (y up), then move to t.
    static Affine2 trs(Vector2 t, float degrees, Vector2 s) {
        float r = degrees * Mathf::Deg2Rad;
        float cs = std::cos(r), sn = std::sin(r);
        return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
    }

    // This after o: (this * o)(p) = this(o(p)).
    Affine2 operator*(const Affine2& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Vector2 apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    float determinant() const { return a * d - b * c; }

    // False for a map that flattens the plane (a zero scale): no point maps back.
    bool inverse(Affine2& out) const {
        float det = determinant();
        if (std::fabs(det) < 1e-12f) return false;
        float inv = 1.0f / det;
        out.a = d * inv;
        out.b = -b * inv;
        out.c = -c * inv;
        out.d = a * inv;
        out.tx = -(out.a * tx + out.c * ty);
        out.ty = -(out.b * tx + out.d * ty);
        return true;
    }
};

}  // namespace rl
