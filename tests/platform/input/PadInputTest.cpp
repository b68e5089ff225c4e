#include <gtest/gtest.h>

#include "platform/input/InputState.h"
#include "platform/input/PadAim.h"

using namespace rl;

TEST(PadInput, APressAndReleaseBetweenTwoFramesShowsInTwoFramesAndAPointerEndsPadUse) {
    InputState in;
    in.padButton(PadButton::Fire, true);
    in.padButton(PadButton::Fire, false);
    in.beginFrame();
    EXPECT_TRUE(in.getPadButtonDown(PadButton::Fire));
    EXPECT_TRUE(in.getPadButton(PadButton::Fire));
    EXPECT_TRUE(in.padInUse());
    in.beginFrame();
    EXPECT_TRUE(in.getPadButtonUp(PadButton::Fire));
    EXPECT_FALSE(in.getPadButton(PadButton::Fire));
    in.touchDown(0, {10, 10});
    in.beginFrame();
    EXPECT_FALSE(in.padInUse());
    // The engine's own taps (a menu confirm) keep the pad in use.
    in.padStick({1, 0});
    in.beginFrame();
    in.syntheticTap({5, 5});
    in.beginFrame();
    EXPECT_TRUE(in.padInUse());
}

TEST(PadInput, OnlyEventsFedFromOutsideReachTheRecordingSink) {
    InputState in;
    int seen = 0;
    in.setEventSink([&](const InputState::Event&) { ++seen; });
    in.padStick({0.5f, 0});
    in.touchDown(1, {1, 1});
    in.syntheticTap({2, 2});
    EXPECT_EQ(seen, 2);
}

TEST(PadAim, DeadZoneCurveAndAccelerationShapeTheCrosshairSpeed) {
    struct Case {
        const char* what;
        Vector2 stick;
        float heldSeconds;  // held before the measured frame
        float minSpeed, maxSpeed;
    };
    const Case cases[] = {
        {"a resting stick inside the dead zone does not move", {0.15f, 0.1f}, 0, 0, 0},
        {"a small push moves slowly for fine aim", {0.4f, 0}, 0, 1, 100},
        {"full deflection at first moves at the base speed",
         {1, 0},
         0,
         PadAim::baseSpeed * 0.99f,
         PadAim::baseSpeed * 1.01f},
        {"held over, it speeds up to the top speed", {0, -1}, 2, PadAim::maxSpeed * 0.99f, PadAim::maxSpeed * 1.01f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PadAim aim;
        const float frame = 1.0f / 60.0f;
        for (float t = 0; t < c.heldSeconds; t += frame)
            aim.step(c.stick, frame);
        const Vector2 step = aim.step(c.stick, frame);
        const float speed = step.magnitude() / frame;
        EXPECT_GE(speed, c.minSpeed);
        EXPECT_LE(speed, c.maxSpeed);
        if (speed > 0) {
            EXPECT_GT(Vector2::dot(step, c.stick), 0) << "moves the way the stick points";
        }
    }
}
