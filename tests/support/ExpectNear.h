#pragma once
// Vector comparisons shared by the tests.
#include <gtest/gtest.h>

#include "platform/math/Vector3.h"

namespace rl::test {

// Each component within eps of the expected one.
inline void expectNear(const Vector3& actual, const Vector3& expected, float eps = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

// Closer than `distance` to the expected point (the length of the difference), both shown on failure.
inline void expectWithin(const Vector3& actual, const Vector3& expected, float distance) {
    EXPECT_LT((actual - expected).magnitude(), distance)
        << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") vs (" << expected.x << ", " << expected.y
        << ", " << expected.z << ")";
}

}  // namespace rl::test
