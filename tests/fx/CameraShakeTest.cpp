/*
 * Checks the camera shake: its limit, where the camera ends up, which clock it follows, and what
 * the screen shake option may change. The fixture puts one camera at a known local position and
 * runs a frame, after which the tests start shakes through the static calls and step the engine at
 * 60 frames per second. Positions are compared in local space against that base. One test stops
 * the global clock, so the fixture sets the time scale back after every test.
 */
#include <gtest/gtest.h>

#include "fx/CameraShake.h"
#include "platform/core/Engine.h"
#include "platform/math/Random.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "support/ScopedAccessibility.h"

namespace rl {
namespace {

struct CameraShakeWorld : testing::Test {
    Engine engine;
    CameraShake* shaker = nullptr;
    Vector3 base{0, 1.5f, -2};

    void SetUp() override {
        GameObject* cam = engine.scene().createObject("Camera");
        cam->transform().setLocalPosition(base);
        shaker = cam->addComponent<CameraShake>();
        // One frame runs before any shake is asked for, so the new component has started by the
        // time the static calls need it.
        engine.frame(1.0 / 60);
    }
    void TearDown() override { Time::setTimeScale(1); }
    Vector3 pos() const { return shaker->transform().localPosition(); }
};

}  // namespace

TEST_F(CameraShakeWorld, AShakeStaysWithinItsAmountRestoresThePositionAndReturnsToTheEndPosition) {
    ASSERT_EQ(CameraShake::instance(), shaker);
    CameraShake::ShakeAndReturn(0.5f, 0.2f, Vector3{});
    bool moved = false;
    // 24 frames are 0.4 s, still inside the 0.5 s shake, so the distance is measured from the base
    // and must stay within 0.2.
    for (int i = 0; i < 24; ++i) {
        EXPECT_LE((pos() - base).magnitude(), 0.2f + 1e-5f);
        moved = moved || (pos() - base).magnitude() > 1e-4f;
        engine.frame(1.0 / 60);
    }
    EXPECT_TRUE(moved);
    // 32 more frames bring the total to about 0.93 s, which leaves time for the shake to end and
    // the camera to reach the end position, here the origin.
    for (int i = 0; i < 32; ++i)
        engine.frame(1.0 / 60);
    EXPECT_LT(pos().magnitude(), 1e-4f);
}

TEST_F(CameraShakeWorld, TheShakeRunsOnRealTimeWhileTheClockIsStopped) {
    Time::setTimeScale(0);
    CameraShake::Shake(0.5f, 0.2f);
    // 40 frames are about 0.67 real seconds; a shake on scaled time would not have advanced at
    // all.
    for (int i = 0; i < 40; ++i)
        engine.frame(1.0 / 60);
    EXPECT_LT((pos() - base).magnitude(), 1e-6f) << "ended after 0.5 real seconds and restored its start";
}

TEST_F(CameraShakeWorld, ASecondShakeRestartsFromTheDisplacedPosition) {
    CameraShake::Shake(0.5f, 0.2f);
    for (int i = 0; i < 5; ++i)
        engine.frame(1.0 / 60);
    // Taken in the middle of the first shake. The second shake treats this pose as its start, so
    // the camera comes to rest here and not at the base.
    const Vector3 displaced = pos();
    CameraShake::Shake(0.2f, 0.1f);
    for (int i = 0; i < 40; ++i)
        engine.frame(1.0 / 60);
    EXPECT_LT((pos() - displaced).magnitude(), 1e-6f);
}

}  // namespace rl

namespace rl {

TEST_F(CameraShakeWorld, WithScreenShakeOffTheCameraHoldsItsPoseAndTheRandomDrawsStayTheSame) {
    // The same shake with the option on and off: only the camera's motion may differ, never the random stream
    // that the rest of the game draws from afterwards.
    float nextDraw[2] = {};
    bool moved[2] = {};
    for (int shakes = 0; shakes <= 1; ++shakes) {
        test::ScopedAccessibility options(AccessibilityOptions{});
        options.options().screenShake = shakes;
        // The same seed in both passes makes the draws after the shake comparable.
        Random::global().setSeed(7);
        // With the base as end position, each pass finishes where it began, and the second starts
        // from the same pose as the first. The 30 frames below last 0.5 s, longer than the 0.3 s
        // shake.
        CameraShake::ShakeAndReturn(0.3f, 0.2f, base);
        for (int i = 0; i < 30; ++i) {
            engine.frame(1.0 / 60);
            moved[shakes] = moved[shakes] || (pos() - base).magnitude() > 1e-6f;
        }
        // One more draw shows whether both passes took the same number of values from the
        // generator, since a difference would shift this one.
        nextDraw[shakes] = Random::global().value();
        EXPECT_LT((pos() - base).magnitude(), 1e-6f);
    }
    EXPECT_FALSE(moved[0]);
    EXPECT_TRUE(moved[1]);
    EXPECT_EQ(nextDraw[0], nextDraw[1]);
}

}  // namespace rl
