#include <gtest/gtest.h>

#include <vector>

#include "platform/services/LogCapture.h"
#include "platform/services/LoggingHaptics.h"

using namespace rl;
using rl::test::LogCapture;

TEST(LoggingHaptics, EachPatternIsLoggedByNameAndRumbledWhileOnAndNothingHappensWhileOff) {
    struct Pulse {
        float strength;
        int ms;
    };
    for (HapticPattern pattern : {HapticPattern::Selection, HapticPattern::Light, HapticPattern::Soft,
                                  HapticPattern::Rigid, HapticPattern::Success}) {
        SCOPED_TRACE(enumName(pattern));
        LoggingHaptics haptics;
        std::vector<Pulse> pulses;
        haptics.setRumble([&](float strength, int ms) { pulses.push_back({strength, ms}); });
        {
            LogCapture capture;
            haptics.play(pattern);
            ASSERT_EQ(capture.lines().size(), 1u);
            EXPECT_EQ(capture.lines()[0].level, LogLevel::Debug);
            EXPECT_EQ(capture.lines()[0].text, "haptics: " + enumName(pattern));
        }
        ASSERT_EQ(pulses.size(), 1u);
        EXPECT_GT(pulses[0].strength, 0.0f);
        EXPECT_LE(pulses[0].strength, 1.0f);
        EXPECT_GT(pulses[0].ms, 0);

        haptics.setEnabled(false);
        EXPECT_FALSE(haptics.isEnabled());
        LogCapture capture;
        haptics.play(pattern);
        EXPECT_TRUE(capture.lines().empty());
        EXPECT_EQ(pulses.size(), 1u);
    }
}

TEST(LoggingHaptics, StartsOnAndPlaysWithoutARumbleHook) {
    LoggingHaptics haptics;
    EXPECT_TRUE(haptics.isEnabled());
    LogCapture capture;
    haptics.play(HapticPattern::Success);
    EXPECT_TRUE(capture.contains("Success"));
}
