#include <gtest/gtest.h>

#include "platform/content/EnumNames.h"
#include "platform/tween/Ease.h"

using namespace rl;

namespace {
// Values at t = 0.25, 0.5 and 0.8 of a one-second ease, worked out from the classic equations.
struct EaseCase {
    Ease ease;
    float at[3];
};
const EaseCase kCases[] = {
    {Ease::Linear, {0.25f, 0.5f, 0.8f}},
    {Ease::InSine, {0.07612047f, 0.2928932f, 0.690983f}},
    {Ease::OutSine, {0.3826834f, 0.7071068f, 0.9510565f}},
    {Ease::InOutSine, {0.1464466f, 0.5f, 0.9045085f}},
    {Ease::InQuad, {0.0625f, 0.25f, 0.64f}},
    {Ease::OutQuad, {0.4375f, 0.75f, 0.96f}},
    {Ease::InOutQuad, {0.125f, 0.5f, 0.92f}},
    {Ease::InCubic, {0.015625f, 0.125f, 0.512f}},
    {Ease::OutCubic, {0.578125f, 0.875f, 0.992f}},
    {Ease::InOutCubic, {0.0625f, 0.5f, 0.968f}},
    {Ease::InQuart, {0.00390625f, 0.0625f, 0.4096f}},
    {Ease::OutQuart, {0.6835938f, 0.9375f, 0.9984f}},
    {Ease::InOutQuart, {0.03125f, 0.5f, 0.9872f}},
    {Ease::InQuint, {0.0009765625f, 0.03125f, 0.32768f}},
    {Ease::OutQuint, {0.7626953f, 0.96875f, 0.99968f}},
    {Ease::InOutQuint, {0.015625f, 0.5f, 0.99488f}},
    {Ease::InExpo, {0.005524272f, 0.03125f, 0.25f}},
    {Ease::OutExpo, {0.8232233f, 0.96875f, 0.9960938f}},
    {Ease::InOutExpo, {0.015625f, 0.5f, 0.9921875f}},
    {Ease::InCirc, {0.03175416f, 0.1339746f, 0.4f}},
    {Ease::OutCirc, {0.6614378f, 0.8660254f, 0.9797959f}},
    {Ease::InOutCirc, {0.0669873f, 0.5f, 0.9582576f}},
    {Ease::InElastic, {-0.005524272f, -0.05288374f, -0.4230699f}},
    {Ease::OutElastic, {0.7008444f, 0.9783663f, 0.9972958f}},
    {Ease::InOutElastic, {0.02579667f, 0.5f, 1.013221f}},
    {Ease::InBack, {-0.06413656f, -0.0876975f, 0.2941978f}},
    {Ease::OutBack, {0.8174097f, 1.087697f, 1.046451f}},
    {Ease::InOutBack, {-0.09968184f, 0.5f, 1.092556f}},
    {Ease::InBounce, {0.02734375f, 0.234375f, 0.6975f}},
    {Ease::OutBounce, {0.4726562f, 0.765625f, 0.94f}},
    {Ease::InOutBounce, {0.1171875f, 0.5f, 0.88625f}},
};
}  // namespace

TEST(Ease, EveryEaseMatchesItsEquationInsideTheCurve) {
    const float times[3] = {0.25f, 0.5f, 0.8f};
    for (const EaseCase& c : kCases) {
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(enumName(c.ease) + " at " + std::to_string(times[i]));
            EXPECT_NEAR(evaluateEase(c.ease, times[i], 1.0f), c.at[i], 2e-6f);
        }
    }
}

TEST(Ease, EveryEaseStartsAtZeroAndEndsAtOneWhateverTheDuration) {
    for (const EaseCase& c : kCases) {
        for (float duration : {1.0f, 0.37f, 5.0f}) {
            SCOPED_TRACE(enumName(c.ease) + " over " + std::to_string(duration));
            EXPECT_NEAR(evaluateEase(c.ease, 0, duration), 0.0f, 1e-6f);
            EXPECT_NEAR(evaluateEase(c.ease, duration, duration), 1.0f, 1e-6f);
        }
    }
    // Elastic and Expo are exact at the ends, not just close.
    for (Ease e :
         {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, Ease::InExpo, Ease::OutExpo, Ease::InOutExpo}) {
        EXPECT_EQ(evaluateEase(e, 0, 0.7f), 0.0f) << enumName(e);
        EXPECT_EQ(evaluateEase(e, 0.7f, 0.7f), 1.0f) << enumName(e);
    }
}

TEST(Ease, ElasticPeriodDefaultsToAShareOfTheDurationAndAmplitudeBelowOneIsRaised) {
    struct Case {
        Ease ease;
        float time, duration, amplitude, period, expected;
    } cases[] = {
        {Ease::OutElastic, 0.3f, 2.0f, kDefaultOvershoot, 0, 1.353553f},  // period 0.6 s
        {Ease::InElastic, 1.7f, 2.0f, kDefaultOvershoot, 0, -0.3535534f},
        {Ease::InOutElastic, 0.9f, 2.0f, kDefaultOvershoot, 0, 0.3823647f},  // period 0.9 s
        {Ease::InOutElastic, 1.3f, 2.0f, kDefaultOvershoot, 0, 0.9567325f},
        {Ease::OutElastic, 0.13f, 1.0f, 0.5f, 0.2f, 1.238715f},  // amplitude 1, phase a quarter period
        {Ease::OutElastic, 0.15f, 1.0f, 2.0f, 0.5f, 1.691655f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(enumName(c.ease) + " at " + std::to_string(c.time));
        EXPECT_NEAR(evaluateEase(c.ease, c.time, c.duration, c.amplitude, c.period), c.expected, 2e-6f);
    }
}

TEST(Ease, BackUsesTheGivenOvershootAndTimeIsMeasuredAgainstTheDuration) {
    EXPECT_NEAR(evaluateEase(Ease::OutBack, 0.6f, 1.0f, 3.0f), 1.224f, 1e-6f);
    EXPECT_NEAR(evaluateEase(Ease::InOutBack, 0.3f, 1.0f, 3.0f), -0.2214f, 1e-6f);
    EXPECT_NEAR(evaluateEase(Ease::InQuad, 1.0f, 4.0f), 0.0625f, 1e-7f);
    EXPECT_EQ(evaluateEase(Ease::InQuad, 0.0f, 0.0f), 1.0f);  // nothing to play: at the end
}

TEST(Ease, UnsetIsTheLibraryDefaultOutQuadAndContentCanNameEveryEase) {
    EXPECT_EQ(evaluateEase(Ease::Unset, 0.5f, 1.0f), evaluateEase(Ease::OutQuad, 0.5f, 1.0f));
    EXPECT_EQ(enumFromName<Ease>("InOutSine"), Ease::InOutSine);
    EXPECT_EQ(enumFromName<Ease>("InOutBounce"), Ease::InOutBounce);
    EXPECT_EQ(enumNames(Ease{}).size(), 32u);
}
