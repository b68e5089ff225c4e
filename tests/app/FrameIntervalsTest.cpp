#include <gtest/gtest.h>

#include "app/FrameIntervals.h"

using namespace rl;

TEST(FrameIntervals, ReportsNearestRankPercentilesAndTheWorstFrame) {
    FrameIntervals none;
    EXPECT_EQ(none.percentile(0.5), 0);
    EXPECT_EQ(none.worst(), 0);

    // 100 frames of 16 ms with a 50 ms hitch at the 31st and two 25 ms ones.
    FrameIntervals f;
    for (int i = 0; i < 100; ++i)
        f.add(i == 30 ? 0.050 : (i == 70 || i == 71) ? 0.025 : 0.016);
    struct Case {
        double p, expected;
    } cases[] = {{0.5, 0.016}, {0.97, 0.016}, {0.98, 0.025}, {0.99, 0.025}, {1.0, 0.050}, {0.0, 0.016}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(f.percentile(c.p), c.expected) << c.p;
    EXPECT_DOUBLE_EQ(f.worst(), 0.050);
    // Asking for percentiles first leaves the order of the frames alone.
    EXPECT_EQ(f.worstIndex(), 30u);
}
