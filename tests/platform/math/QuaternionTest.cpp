#include <gtest/gtest.h>

#include "platform/math/Quaternion.h"
#include "support/ExpectNear.h"

using namespace rl;

namespace {
using rl::test::expectNear;
}  // namespace

TEST(QuaternionAxes, QuarterTurnsMoveTheBasisAsTheWorldExpects) {
    expectNear(Quaternion::euler(0, 90, 0) * Vector3::forward(), {1, 0, 0});
    expectNear(Quaternion::euler(90, 0, 0) * Vector3::forward(), {0, -1, 0});
    expectNear(Quaternion::euler(0, 0, 90) * Vector3::right(), {0, 1, 0});
}

TEST(QuaternionEuler, RollIsAppliedFirstThenPitchThenYaw) {
    Vector3 e{30, 45, 60};
    Quaternion composed = Quaternion::euler(0, e.y, 0) * Quaternion::euler(e.x, 0, 0) * Quaternion::euler(0, 0, e.z);
    Quaternion q = Quaternion::euler(e);
    EXPECT_NEAR(std::fabs(Quaternion::dot(q, composed)), 1.0f, 1e-6f);
    // Roll first: rolling right by 90 then yawing 90 puts right onto up, unaffected by the yaw.
    expectNear(Quaternion::euler(0, 90, 90) * Vector3::right(), {0, 1, 0});
}

TEST(QuaternionEuler, ReadBackIsPositiveAndRoundTrips) {
    struct Case {
        Vector3 in, out;
    } cases[] = {
        {{-10, 0, 0}, {350, 0, 0}},    {{0, -90, 0}, {0, 270, 0}}, {{10, 20, 30}, {10, 20, 30}},
        {{0, 360, 0}, {0, 0, 0}},      {{0, 450, 0}, {0, 90, 0}},  {{-0.001f, 0, 0}, {0, 0, 0}},
        {{100, 0, 0}, {80, 180, 180}}, {{0, 0, -45}, {0, 0, 315}},
    };
    for (const auto& c : cases) {
        Vector3 got = Quaternion::euler(c.in).eulerAngles();
        SCOPED_TRACE(testing::Message() << c.in.x << "," << c.in.y << "," << c.in.z);
        expectNear(got, c.out, 2e-3f);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(got[i], 0.0f);
            EXPECT_LT(got[i], 360.0f);
        }
        EXPECT_TRUE(got.x <= 90.0f + 1e-3f || got.x >= 270.0f - 1e-3f);
    }
}

TEST(QuaternionEuler, GimbalLockStillDescribesTheSameRotation) {
    for (float pitch : {90.0f, -90.0f}) {
        Quaternion q = Quaternion::euler(pitch, 30, 40);
        Quaternion back = Quaternion::euler(q.eulerAngles());
        EXPECT_NEAR(std::fabs(Quaternion::dot(q, back)), 1.0f, 1e-4f);
    }
}

TEST(QuaternionLookRotation, PointsForwardAlongTheDirectionAndHandlesDegenerateCases) {
    expectNear(Quaternion::lookRotation({1, 0, 0}) * Vector3::forward(), {1, 0, 0});
    expectNear(Quaternion::lookRotation({1, 0, 0}) * Vector3::up(), {0, 1, 0});
    // Zero forward: identity.
    EXPECT_EQ(Quaternion::lookRotation({0, 0, 0}), Quaternion::identity());
    // Forward parallel to up: the plain rotation from +Z to it.
    expectNear(Quaternion::lookRotation({0, 1, 0}) * Vector3::forward(), {0, 1, 0});
    expectNear(Quaternion::lookRotation({0, -5, 0}) * Vector3::forward(), {0, -1, 0});
    // Zero up hint behaves like parallel.
    expectNear(Quaternion::lookRotation({0, 0, -1}, {0, 0, 0}) * Vector3::forward(), {0, 0, -1});
}

TEST(QuaternionInterpolation, ClampsAndTakesTheShorterArc) {
    Quaternion a = Quaternion::euler(0, 10, 0), b = Quaternion::euler(0, 350, 0);
    expectNear(Quaternion::slerp(a, b, 0.5f).eulerAngles(), {0, 0, 0}, 1e-3f);
    expectNear(Quaternion::slerp(a, b, 2.0f).eulerAngles(), {0, 350, 0}, 1e-3f);
    expectNear(Quaternion::lerp(a, b, -1.0f).eulerAngles(), {0, 10, 0}, 1e-3f);
    Quaternion negated{-b.x, -b.y, -b.z, -b.w};
    expectNear(Quaternion::slerp(a, negated, 0.5f).eulerAngles(), {0, 0, 0}, 1e-3f);
}
