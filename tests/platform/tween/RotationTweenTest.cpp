#include <gtest/gtest.h>

#include "platform/tween/TweenTestSupport.h"
#include "support/ExpectNear.h"

using namespace rl;
using test::TweenFixture;

namespace {
struct RotationTween : TweenFixture {};

void expectSameRotation(const Quaternion& a, const Quaternion& b) {
    EXPECT_LT(Quaternion::angle(a, b), 0.01f) << "(" << a.x << ", " << a.y << ", " << a.z << ", " << a.w << ") vs ("
                                              << b.x << ", " << b.y << ", " << b.z << ", " << b.w << ")";
}
using rl::test::expectWithin;
}  // namespace

TEST_F(RotationTween, FastModeTakesTheShortWayAndReducesTheEndModulo360) {
    struct Case {
        float startYaw, endYaw, halfwayYaw, finalYaw;
    } cases[] = {
        {350, 10, 0, 10},                        // across 0, not back through 180
        {10, 350, 0, 350},      {0, 360, 0, 0},  // no motion at all
        {0, 450, 45, 90},                        // 450 means 90
        {0, -90, 315, 270},                      // sign kept, then the short way
        {30, 720 + 60, 45, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.startYaw) + " -> " + std::to_string(c.endYaw));
        Transform& t = transformOf();
        t.setEulerAngles({0, c.startYaw, 0});
        Tweens::rotateTo(t, {0, c.endYaw, 0}, 1.0f)->setEase(Ease::Linear);
        frames(30);
        expectSameRotation(t.rotation(), Quaternion::euler(0, c.halfwayYaw, 0));
        frames(30);
        expectSameRotation(t.rotation(), Quaternion::euler(0, c.finalYaw, 0));
    }
}

TEST_F(RotationTween, BeyondThreeSixtyModeSpinsTheWholeAngle) {
    // A rocket's spin: 36000 degrees of roll in 5 s is 120 degrees a frame; the fast mode would not move at all.
    struct Case {
        RotateMode mode;
        float rollAfter[3];
    } cases[] = {
        {RotateMode::FastBeyond360, {120, 240, 0}},
        {RotateMode::Fast, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(enumName(c.mode));
        Transform& t = transformOf();
        Tweens::localRotateTo(t, {0, 0, 36000}, 5.0f, c.mode)->setEase(Ease::Linear);
        for (float roll : c.rollAfter) {
            frames();
            expectSameRotation(t.localRotation(), Quaternion::euler(0, 0, roll));
        }
    }
}

TEST_F(RotationTween, RelativeRotationIsNeverWrappedSoAFullTurnLoopsForEver) {
    Transform& t = transformOf();
    Tweens::localRotateTo(t, {0, 0, 360}, 1.0f)
        ->setRelative()
        ->setEase(Ease::Linear)
        ->setLoops(-1, LoopType::Incremental);
    frames(15);
    expectSameRotation(t.localRotation(), Quaternion::euler(0, 0, 90));
    frames(60 * 3 + 30);
    expectSameRotation(t.localRotation(), Quaternion::euler(0, 0, 270));
}

TEST_F(RotationTween, AxisAddModesTurnAboutTheWorldOrTheObjectsOwnAxes) {
    // The object faces +X; a 90 degree pitch about its own right axis points its nose down, about the world X axis
    // it rolls the object instead (its forward stays on +X).
    struct Case {
        RotateMode mode;
        Vector3 forward, right;
    } cases[] = {
        {RotateMode::LocalAxisAdd, {0, -1, 0}, {0, 0, -1}},
        {RotateMode::WorldAxisAdd, {1, 0, 0}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(enumName(c.mode));
        Transform& t = transformOf();
        t.setEulerAngles({0, 90, 0});
        Tweens::rotateTo(t, {90, 0, 0}, 0.5f, c.mode);
        frames(30);
        expectWithin(t.forward(), c.forward, 1e-4f);
        expectWithin(t.right(), c.right, 1e-4f);
    }
}

TEST_F(RotationTween, QuaternionAndLookAtTweensEndFacingTheirTarget) {
    Transform& q = transformOf("q");
    Transform& look = transformOf("look");
    look.setPosition({1, 1, 1});
    Quaternion end = Quaternion::euler(0, 120, 0);
    Tweens::rotateToQuaternion(q, end, 1.0f)->setEase(Ease::Linear);
    Tweens::lookAt(look, {1, 1, -9}, 1.0f);
    frames(30);
    expectSameRotation(q.rotation(), Quaternion::euler(0, 60, 0));
    frames(30);
    expectSameRotation(q.rotation(), end);
    expectWithin(look.forward(), {0, 0, -1}, 1e-4f);
}
