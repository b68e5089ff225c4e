#include <gtest/gtest.h>

#include <algorithm>

#include "platform/math/Mathf.h"
#include "platform/math/Random.h"

using namespace rl;

TEST(RandomRanges, FloatRangeIncludesBothEndsAndIntRangeExcludesMax) {
    Random r(7);
    float lowest = 1, highest = 0;
    for (int i = 0; i < 200000; ++i) {
        int v = r.range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        float f = r.range(2.0f, 1.0f);  // swapped bounds
        ASSERT_GE(f, 1.0f);
        ASSERT_LE(f, 2.0f);
        float u = r.value();
        lowest = std::min(lowest, u);
        highest = std::max(highest, u);
    }
    EXPECT_EQ(r.range(5, 5), 5);
    EXPECT_LT(lowest, 1e-4f);
    EXPECT_GT(highest, 1.0f - 1e-4f);
}

TEST(RandomRanges, SameSeedRepeatsAndInsideUnitSphereStaysInside) {
    Random a(42), b(42);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(a.nextU32(), b.nextU32());
    for (int i = 0; i < 1000; ++i)
        EXPECT_LE(a.insideUnitSphere().magnitude(), 1.0f + 1e-6f);
}

TEST(MathfRounding, RoundsHalvesToEvenAndFloorsBeforeConverting) {
    EXPECT_EQ(Mathf::roundToInt(2.5f), 2);
    EXPECT_EQ(Mathf::roundToInt(3.5f), 4);
    EXPECT_EQ(Mathf::roundToInt(-2.5f), -2);
    EXPECT_EQ(Mathf::floorToInt(-0.5f), -1);
    EXPECT_FLOAT_EQ(Mathf::repeat(-30, 360), 330);
    EXPECT_FLOAT_EQ(Mathf::deltaAngle(350, 10), 20);
}
