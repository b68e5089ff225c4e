#pragma once
#include "platform/math/Vector3.h"

namespace rl {

// One control point of a spline as the spline's users read it: where it is and where it sits along the curve.
struct SplineControlPoint {
    Vector3 position;    // spline object's local space
    float tf = 0;        // segment index / segment count, in [0, 1]
    float distance = 0;  // length of the curve up to this point
};

}  // namespace rl
