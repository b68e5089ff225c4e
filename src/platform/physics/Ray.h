#pragma once
#include "platform/math/Vector3.h"

namespace rl {

// A half-line: an origin and a unit direction (normalised on construction; a zero direction stays zero).
struct Ray {
    Vector3 origin;
    Vector3 direction;

    Ray() = default;
    Ray(const Vector3& o, const Vector3& d) : origin(o), direction(d.normalized()) {}

    Vector3 getPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace rl
