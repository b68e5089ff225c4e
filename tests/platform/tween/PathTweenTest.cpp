#include <gtest/gtest.h>

#include "platform/tween/TweenTestSupport.h"
#include "support/ExpectNear.h"

using namespace rl;
using test::TweenFixture;

namespace {
struct PathTween : TweenFixture {};

using rl::test::expectWithin;
}  // namespace

TEST_F(PathTween, LinearPathStartsFromTheCurrentPositionAndPassesEveryWaypointAtConstantSpeed) {
    Transform& t = transformOf();
    // Legs of 10, 10 and 20 m (the first from where the object stands) in 4 s: a waypoint every second, and the
    // long leg half done after 3 s. Resolution 3 puts table steps on the corners, so the chords are exact.
    Tweens::path(t, {{10, 0, 0}, {10, 10, 0}, {10, 10, 20}}, 4.0f, PathType::Linear, 3)->setEase(Ease::Linear);
    const Vector3 expected[] = {{10, 0, 0}, {10, 10, 0}, {10, 10, 10}, {10, 10, 20}};
    for (const Vector3& p : expected) {
        frames(60);
        expectWithin(t.position(), p, 1e-3f);
    }
    EXPECT_FALSE(Tweens::isTweening(t));
}

TEST_F(PathTween, CatmullRomCurveGoesThroughTheWaypointsWithTheOpenEndPhantoms) {
    Transform& t = transformOf();  // already on the first waypoint, so nothing is put in front
    Tween* tw = Tweens::path(t, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, 3.0f, PathType::CatmullRom);
    frames();
    const TweenPath& path = tw->path();
    ASSERT_EQ(path.points().size(), 4u);
    expectWithin(path.pointAt(0), {0, 0, 0}, 1e-3f);
    expectWithin(path.pointAt(1.0f / 3), {10, 0, 0}, 1e-3f);
    expectWithin(path.pointAt(2.0f / 3), {10, 10, 0}, 1e-3f);
    expectWithin(path.pointAt(1), {0, 10, 0}, 1e-3f);
    // Mid-segment values of the curve: the first segment's phantom is the second waypoint, the last one mirrors
    // the final leg.
    expectWithin(path.pointAt(1.0f / 6), {4.375f, -0.625f, 0}, 1e-3f);
    expectWithin(path.pointAt(0.5f), {11.25f, 5, 0}, 1e-3f);
    expectWithin(path.pointAt(5.0f / 6), {5.625f, 10.625f, 0}, 1e-3f);
    frames(180);
    expectWithin(t.position(), {0, 10, 0}, 1e-5f);
}

TEST_F(PathTween, ConstantSpeedSpreadsTheTimeByLengthNotBySegment) {
    Transform& t = transformOf();
    // Segments of 1 m and 9 m: by segment the object would spend half the time on the short one. Resolution 4
    // puts a table step on the joint.
    Tween* tw = Tweens::path(t, {{0, 0, 0}, {1, 0, 0}, {10, 0, 0}}, 1.0f, PathType::Linear, 4)->setEase(Ease::Linear);
    frames(6);  // a tenth of the time covers a tenth of the length
    EXPECT_NEAR(t.position().x, 1.0f, 1e-3f);
    EXPECT_NEAR(tw->path().length(), 10.0f, 1e-4f);
    frames(24);
    EXPECT_NEAR(t.position().x, 5.0f, 1e-3f);
}

TEST_F(PathTween, LookAheadFacesAlongThePathUpToItsLastPoint) {
    Transform& t = transformOf();
    Tweens::path(t, {{10, 0, 0}, {20, 0, 0}}, 1.0f)->setLookAhead(0.01f);
    frames(30);
    expectWithin(t.forward(), {1, 0, 0}, 1e-3f);
    frames(30);
    expectWithin(t.position(), {20, 0, 0}, 1e-5f);
    expectWithin(t.forward(), {1, 0, 0}, 1e-3f);  // past the end it looks a hair further on, never snaps round
}

TEST_F(PathTween, LocalPathMovesInTheParentSpaceAndFacesTheWorldDirection) {
    GameObject* parent = object("parent");
    parent->transform().setPosition({100, 0, 0});
    parent->transform().setEulerAngles({0, 90, 0});
    Transform& t = scene.createObject("rocket", &parent->transform())->transform();
    Tweens::localPath(t, {{0, 0, 10}}, 1.0f, PathType::CatmullRom)->setLookAhead(0.01f);
    frames(60);
    expectWithin(t.localPosition(), {0, 0, 10}, 1e-4f);
    expectWithin(t.position(), {110, 0, 0}, 1e-3f);
    expectWithin(t.forward(), {1, 0, 0}, 1e-3f);
}
