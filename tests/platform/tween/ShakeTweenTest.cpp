#include <gtest/gtest.h>

#include "platform/math/Random.h"
#include "platform/tween/TweenTestSupport.h"

using namespace rl;
using test::TweenFixture;

namespace {
struct ShakeTween : TweenFixture {
    ShakeTween() { Random::global().setSeed(1234); }
};
}  // namespace

TEST_F(ShakeTween, ShakeStaysWithinItsStrengthAndEndsExactlyWhereItBegan) {
    Transform& t = transformOf();
    const Vector3 base{1, 2, 3};
    t.setLocalPosition(base);
    Tweens::shakePosition(t, 0.5f, 2.0f);
    float largest = 0;
    for (int i = 0; i < 29; ++i) {
        frames();
        float offset = (t.localPosition() - base).magnitude();
        EXPECT_LE(offset, 2.0f + 1e-4f);
        largest = std::max(largest, offset);
    }
    EXPECT_GT(largest, 0.5f);
    frames();
    EXPECT_EQ(t.localPosition(), base);
    EXPECT_FALSE(Tweens::isTweening(t));
}

TEST_F(ShakeTween, StepsFollowTheVibratoAndFadeOutShrinksEachStepsReach) {
    // 0.5 s at vibrato 10: five steps. Fading out they last 1, 2, 3, 4, 5 fifteenths of the time (ending at 1/30,
    // 0.1, 0.2, 1/3 and 0.5 s) and reach 2, 1.6, 1.2, 0.8 and 0; without fading each lasts 0.1 s at full reach.
    struct Case {
        bool fadeOut;
        int frame[3];
        float reach[3];
    } cases[] = {
        {true, {2, 6, 12}, {2.0f, 1.6f, 1.2f}},
        {false, {6, 12, 18}, {2.0f, 2.0f, 2.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fadeOut);
        Transform& t = transformOf();
        Tweens::shakePosition(t, 0.5f, 2.0f, 10, 90, false, c.fadeOut);
        int played = 0;
        for (int i = 0; i < 3; ++i) {
            frames(c.frame[i] - played);
            played = c.frame[i];
            EXPECT_NEAR(t.localPosition().magnitude(), c.reach[i], 1e-4f) << "at frame " << played;
        }
    }
}

TEST_F(ShakeTween, WithoutRandomnessEachStepSwingsToTheOppositeSide) {
    Transform& t = transformOf();
    Tweens::shakePosition(t, 0.5f, 1.0f, 10, 0, false, false);
    frames(6);
    Vector3 first = t.localPosition();
    frames(6);
    Vector3 second = t.localPosition();
    EXPECT_NEAR(first.magnitude(), 1.0f, 1e-4f);
    EXPECT_NEAR((first + second).magnitude(), 0.0f, 1e-3f);
    EXPECT_NEAR(first.z, 0.0f, 1e-5f);  // no turn about up: the swing stays in the XY plane
}

TEST_F(ShakeTween, SnappingKeepsEveryComponentWhole) {
    Transform& t = transformOf();
    t.setLocalPosition({1, 2, 3});
    Tweens::shakePosition(t, 0.5f, 10.0f, 10, 90, true);
    for (int i = 0; i < 30; ++i) {
        frames();
        Vector3 p = t.localPosition();
        ASSERT_EQ(p.x, std::nearbyint(p.x));
        ASSERT_EQ(p.y, std::nearbyint(p.y));
        ASSERT_EQ(p.z, std::nearbyint(p.z));
    }
    EXPECT_EQ(t.localPosition(), (Vector3{1, 2, 3}));
}

TEST_F(ShakeTween, ShakeWithoutDurationDoesNothingButComplete) {
    Transform& t = transformOf();
    t.setLocalPosition({1, 2, 3});
    int completions = 0;
    Tweens::shakePosition(t, 0.0f, 5.0f)->onComplete([&] { ++completions; });
    frames(2);
    EXPECT_EQ(t.localPosition(), (Vector3{1, 2, 3}));
    EXPECT_EQ(completions, 1);
}
