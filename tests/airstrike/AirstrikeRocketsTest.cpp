// The salvo: how the level aims and times each rocket, the flight and the landing, and putting rockets back on
// their mounts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "airstrike/AirstrikeScene.h"
#include "platform/services/LogCapture.h"
#include "support/ExpectNear.h"
#include "support/ScopedAccessibility.h"

namespace rl::test::airstrike {
namespace {

// Whether p = s + a (q - s) + j for some a in [lo, hi] and j with every component within +-jitter |q - s|.
bool onTheDrawnCurve(const Vector3& p, const Vector3& s, const Vector3& q, float lo, float hi, float jitter) {
    // Each component narrows the range of a, and the point fits if one a satisfies all three. With
    // s at the origin, q = (100, 0, 0), jitter 0.06 and p = (33, 2, 0), j is 6.001: x allows a
    // from about 0.27 to 0.39, y and z pass because they are within j, and the range overlaps 0.2
    // to 0.4.
    const Vector3 d = q - s;
    const float j = jitter * d.magnitude() + 1e-3f;
    double aMin = lo - 1e-4, aMax = hi + 1e-4;
    for (int k = 0; k < 3; ++k) {
        const double r = p[k] - s[k];
        // Along a component where the path does not move, a has no influence and dividing would
        // blow up, so only the jitter bound is tested.
        if (std::abs(d[k]) < 1e-6f) {
            if (std::abs(r) > j) return false;
            continue;
        }
        double from = (r - j) / d[k], to = (r + j) / d[k];
        // A negative d turns the interval round: d = -10, r = -3 and j = 1 give 0.4 and 0.2.
        if (from > to) std::swap(from, to);
        aMin = std::max(aMin, from);
        aMax = std::min(aMax, to);
    }
    return aMin <= aMax;
}

using rl::test::expectNear;

// An unlocked scene with its first stage active and three soldiers to aim at. The pointers in
// targets refer to actors living in w, so they are good only as long as the scene is.
struct Salvo : testing::Test {
    StrikeScene w;
    std::vector<StageTestActor*> targets;

    // Soldiers of the first stage far to one side, so each path's shape is tightly bounded.
    void SetUp() override {
        w.game->airstrikeUnlocked = 1;
        ASSERT_TRUE(w.load()) << w.s.problems;
        // The soldiers must exist before the start to belong to the stage, but their final places
        // depend on where the rig ends up, so they are moved only once the stage is active.
        for (int i = 0; i < 3; ++i)
            targets.push_back(w.soldier({0, 0, 0}));
        ASSERT_TRUE(w.startActive());
        const Vector3 rig = w.s.rig->transform().position();
        // They stand 8 apart, more than the blast radius of 6, so a rocket aimed at one does not
        // reach its neighbours.
        for (int i = 0; i < 3; ++i)
            targets[static_cast<size_t>(i)]->transform().setPosition(rig +
                                                                     Vector3{70, -10, 8.0f * static_cast<float>(i)});
    }
    // Worked out from the mounts' present transform, so it gives the start of a path only if no
    // frame has run since the launch.
    Vector3 mountWorld(int i) const {
        return w.rocketMounts->transform().transformPoint(w.mountPositions[static_cast<size_t>(i)]);
    }
    bool isTarget(const GameObject* o) const {
        return std::any_of(targets.begin(), targets.end(), [o](auto* t) { return t->gameObject() == o; });
    }
};
using Landing = Salvo;

}  // namespace

TEST_F(Salvo, EachRocketFliesAFivePointPathWithinTheDrawnRangesAndLeavesByItsOrder) {
    float latestLastRocket = 0;
    std::set<float> flightTimes;
    // No frame runs between salvos, so mounts and soldiers stand still and each salvo can be
    // checked against the same geometry. Twelve salvos give 36 drawn flight times, and the scene
    // seeds the generator, so the draws repeat from run to run.
    for (int salvo = 0; salvo < 12; ++salvo) {
        SCOPED_TRACE(salvo);
        w.level->launchAirstrikeRockets();
        for (int i = 0; i < StrikeScene::rocketCount; ++i) {
            SCOPED_TRACE(i);
            const RecordingRocket& rocket = *w.rockets[static_cast<size_t>(i)];
            // Exactly one launch is added per salvo, which makes back() the launch of this one.
            ASSERT_EQ(rocket.launches.size(), static_cast<size_t>(salvo + 1));
            const RecordingRocket::Launch& l = rocket.launches.back();
            ASSERT_TRUE(isTarget(l.target));
            ASSERT_EQ(l.path.size(), 5u);
            const Vector3 s = mountWorld(i);
            const Vector3 q = l.target->transform().position();
            expectNear(l.path[0], s, 1e-4f);
            // The second point is fixed at a tenth of the straight line, with no sideways jitter,
            // so it is compared directly; the next two are drawn and can only be checked against
            // ranges.
            expectNear(l.path[1], s + (q - s) * 0.1f, 1e-3f);
            EXPECT_TRUE(onTheDrawnCurve(l.path[2], s, q, 0.2f, 0.4f, 0.06f));
            EXPECT_TRUE(onTheDrawnCurve(l.path[3], s, q, 0.6f, 0.8f, 0.03f));
            expectNear(l.path[4], q, 1e-4f);
            // The rocket keeps the end of its path as lastPoint, the place where the explosion is
            // centred.
            EXPECT_EQ(rocket.lastPoint, q);
            // The first rocket leaves at once and takes the shortest flight. The delays of the
            // others are capped by their place: 0.25, 0.5 and 0.75 s for rockets 1 to 3.
            if (i == 0) {
                EXPECT_FLOAT_EQ(l.flightTime, 1.5f);
                EXPECT_FLOAT_EQ(l.startDelay, 0);
            } else {
                EXPECT_GE(l.flightTime, 1.5f);
                EXPECT_LE(l.flightTime, 2);
                flightTimes.insert(l.flightTime);
                EXPECT_GE(l.startDelay, 0);
                EXPECT_LE(l.startDelay, 0.25f * static_cast<float>(i));
            }
            if (i == 3) latestLastRocket = std::max(latestLastRocket, l.startDelay);
        }
    }
    // Drawn, not fixed: the last rocket's delay scales with its place and the flight times vary.
    EXPECT_GT(latestLastRocket, 0.25f);
    EXPECT_GT(flightTimes.size(), 20u);
}

TEST_F(Salvo, RocketsAimAtSoldiersThenAtPropsAndStayMountedWhenTheStageHasNeither) {
    struct Case {
        const char* name;
        int soldiers;
        int props;
        bool launched;
        bool atProps;
    };
    for (const Case& c : {Case{"soldiers and props", 2, 2, true, false}, Case{"only props", 0, 2, true, true},
                          Case{"neither", 0, 0, false, false}}) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        // A new scene for each case keeps the soldiers and props of one from becoming targets in
        // the next. It stays locked, since launchAirstrikeRockets is called directly and fires
        // regardless.
        StrikeScene u;
        ASSERT_TRUE(u.load());
        std::vector<GameObject*> soldiers, props;
        for (int i = 0; i < c.soldiers; ++i)
            soldiers.push_back(u.soldier({5.0f * static_cast<float>(i), 0, 30})->gameObject());
        for (int i = 0; i < c.props; ++i)
            props.push_back(u.prop({-5.0f * static_cast<float>(i), 0, 30})->gameObject());
        ASSERT_TRUE(u.startActive());
        u.level->launchAirstrikeRockets();
        for (int i = 0; i < StrikeScene::rocketCount; ++i) {
            const RecordingRocket& rocket = *u.rockets[static_cast<size_t>(i)];
            // All four rockets fly even with only two targets, so several may share one.
            ASSERT_EQ(rocket.launches.size(), c.launched ? 1u : 0u);
            if (!c.launched) {
                EXPECT_EQ(rocket.transform().parent(), &u.rocketMounts->transform());
                continue;
            }
            const std::vector<GameObject*>& pool = c.atProps ? props : soldiers;
            // The target is drawn from the pool, so only membership can be checked.
            EXPECT_NE(std::find(pool.begin(), pool.end(), rocket.launches[0].target), pool.end());
        }
        EXPECT_EQ(log.contains("no soldier or prop to aim the airstrike at"), !c.launched);
    }
}

TEST_F(Landing, EachRocketLandsOnItsTimeAndHitsEverythingWithinSixOfWhereItsTargetStood) {
    // One target in the stage and bystanders of another stage, which the rockets never aim at.
    StageTestActor* target = targets[0];
    // Taken out of the first stage here and out of the stage's own enemy list below, which leaves
    // each rocket a single possible target.
    for (StageTestActor* t : {targets[1], targets[2]})
        t->stageAsset = 2;
    const Vector3 at = target->transform().position();
    w.stage()->redManEnemies = {target};
    // At 5.9 and 6.05 the two bystanders sit just inside and just outside the radius of 6, so a
    // small change to it fails the test.
    StageTestActor* near = w.soldier(at + Vector3{0, 0, 5.9f}, 2);
    StageTestActor* edge = w.soldier(at + Vector3{6.05f, 0, 0}, 2);

    w.level->launchAirstrikeRockets();
    // Where it stood at launch counts, not where it went.
    target->transform().setPosition(at + Vector3{100, 0, 0});
    // Stands 1 away from where the target goes, so it would be hit if the blast followed the
    // target.
    StageTestActor* byTheMovedTarget = w.soldier(at + Vector3{101, 0, 0}, 2);

    std::vector<double> landedAt(StrikeScene::rocketCount, -1);
    // 400 frames are about 6.7 s, well past the slowest rocket, which needs at most 0.75 s of
    // delay and 2 s of flight.
    for (int f = 0; f < 400; ++f) {
        w.frame();
        // The rocket's body is switched off on landing, and the -1 marks those not yet down, so
        // only the first such frame is kept.
        for (int i = 0; i < StrikeScene::rocketCount; ++i)
            if (landedAt[static_cast<size_t>(i)] < 0 && !w.rockets[static_cast<size_t>(i)]->rocketObject->activeSelf())
                landedAt[static_cast<size_t>(i)] = Time::timeAsDouble();
    }
    for (int i = 0; i < StrikeScene::rocketCount; ++i) {
        SCOPED_TRACE(i);
        const RecordingRocket& rocket = *w.rockets[static_cast<size_t>(i)];
        const RecordingRocket::Launch& l = rocket.launches.at(0);
        // A landing shows only at a frame's end, so it may come up to one frame after the exact
        // time.
        EXPECT_NEAR(landedAt[static_cast<size_t>(i)], l.gameTime + l.startDelay + l.flightTime, 1.0 / 60 + 1e-3);
        expectNear(rocket.transform().position(), at, 1e-2f);
        EXPECT_FALSE(rocket.rocketFirePS->isEmitting());
        // A landed rocket stays loose at the point of impact until reinit puts it back.
        EXPECT_EQ(rocket.transform().parent(), nullptr);
    }
    // Four landings of 250 within radius 6; the target is also hit directly, wherever it is.
    EXPECT_EQ(near->hits, std::vector<float>(4, 250));
    EXPECT_TRUE(edge->hits.empty());
    // Four and not eight: having moved 100 away, the target takes the direct hits but none of the
    // blasts. One that stays put takes two hits per landing.
    EXPECT_EQ(target->hits, std::vector<float>(4, 250));
    EXPECT_TRUE(byTheMovedTarget->hits.empty());
}

TEST_F(Landing, ReinitPutsALandedOrFlyingRocketBackOnItsMount) {
    w.level->launchAirstrikeRockets();
    w.runGame(0.6);  // rocket 0 is in flight, the others may still wait
    RecordingRocket& flying = *w.rockets[0];
    ASSERT_EQ(flying.transform().parent(), nullptr);
    // Called in mid-flight at 0.6 s of a 1.5 s flight, it must also cancel the landing to come, or
    // the hit count below would be too high.
    flying.reinit();
    w.runGame(3);  // the others land
    for (int i = 1; i < StrikeScene::rocketCount; ++i)
        ASSERT_FALSE(w.rockets[static_cast<size_t>(i)]->rocketObject->activeSelf());
    // Every landing hit its target; the re-armed rocket never landed.
    int hits = 0;
    for (StageTestActor* t : targets)
        hits += static_cast<int>(t->hits.size());
    // Each of the three landings gives its target a direct hit and a blast hit, 6 in all; the
    // spacing of the soldiers keeps the blasts from adding more.
    EXPECT_EQ(hits, 2 * (StrikeScene::rocketCount - 1));
    EXPECT_FALSE(flying.rocketFirePS->isEmitting());

    for (int i = 0; i < StrikeScene::rocketCount; ++i) {
        SCOPED_TRACE(i);
        RecordingRocket& r = *w.rockets[static_cast<size_t>(i)];
        // Rocket 0 goes through reinit a second time here, so a repeated call has to leave it
        // correctly mounted too.
        r.reinit();
        EXPECT_EQ(r.transform().parent(), &w.rocketMounts->transform());
        expectNear(r.transform().localPosition(), w.mountPositions[static_cast<size_t>(i)], 1e-5f);
        expectNear(r.transform().localEulerAngles(), {0, 0, 5}, 1e-3f);
        EXPECT_TRUE(r.rocketObject->activeSelf());
    }
}

TEST_F(Landing, EnablingACommonLevelReArmsOnlyTheRocketsTheCopterFires) {
    w.level->launchAirstrikeRockets();
    w.runGame(3);
    // The indices and the "only 4" in the log text below are written for four rockets; this stops
    // the build if the scene's number changes.
    static_assert(StrikeScene::rocketCount == 4);
    // Must be set before enableLevel, which re-arms the first airstrikeRocketsCount rockets and
    // leaves the rest loose with their bodies off.
    w.copterScript->airstrikeRocketsCount = 2;
    w.level->enableLevel();
    for (int i = 0; i < StrikeScene::rocketCount; ++i) {
        SCOPED_TRACE(i);
        const RecordingRocket& r = *w.rockets[static_cast<size_t>(i)];
        const bool rearmed = i < 2;
        EXPECT_EQ(r.transform().parent() == &w.rocketMounts->transform(), rearmed);
        EXPECT_EQ(r.rocketObject->activeSelf(), rearmed);
    }

    // A salvo fires only those; a count beyond the rockets carried fires what there is and says so.
    w.level->launchAirstrikeRockets();
    EXPECT_EQ(w.rockets[1]->launches.size(), 2u);
    EXPECT_EQ(w.rockets[2]->launches.size(), 1u);
    // Capture starts only now, so the message can come only from the salvo with the count of 6.
    LogCapture log;
    w.copterScript->airstrikeRocketsCount = 6;
    w.level->launchAirstrikeRockets();
    // The count of 6 is cut to the four carried, so the last rocket gets its second launch.
    EXPECT_EQ(w.rockets[3]->launches.size(), 2u);
    EXPECT_TRUE(log.contains("CopterScript.airstrikeRocketsCount: 6 but only 4"));
}

TEST(Rocket, ALandingKicksTheCameraBrieflyAndLeavesTheExplosionUprightAboveThePoint) {
    StrikeScene w;
    ASSERT_TRUE(w.load()) << w.s.problems;
    ASSERT_TRUE(w.startActive());
    const Vector3 point{12, 0, 30};
    StageTestActor* target = w.soldier(point);
    // The rocket is never launched, so the fields that explode works from are filled in by hand.
    RecordingRocket& r = *w.rockets[1];
    // The effect hangs under a rocket mounted with a roll of 5 degrees, so it is upright only if
    // the landing resets its world rotation.
    GameObject* fx = r.explodePS->gameObject();
    r.rocketObject->transform().setLocalEulerAngles({0, 0, 40});
    r.levelController = w.level;
    r.lastPoint = point;
    r.target = target->gameObject();
    // Started here so that the landing has a running exhaust to stop.
    r.rocketFirePS->play();

    r.explode();
    EXPECT_EQ(target->hits, (std::vector<float>{250, 250}));  // the direct hit, then the area
    EXPECT_FALSE(r.rocketFirePS->isEmitting());
    EXPECT_FALSE(r.rocketObject->activeSelf());
    EXPECT_EQ(fx->transform().parent(), nullptr);
    expectNear(fx->transform().position(), point + Vector3{0, 0.5f, 0}, 1e-4f);
    expectNear(fx->transform().eulerAngles(), Vector3::zero(), 1e-3f);
    EXPECT_TRUE(r.explodePS->isPlaying());

    Transform& cam = w.s.mainCamera->transform();
    // The largest offset over the frames is kept, because the camera may be close to its rest
    // position in any single one.
    float kick = 0;
    for (int f = 0; f < 6; ++f) {  // 0.1 s
        w.frame();
        kick = std::max(kick, cam.localPosition().magnitude());
    }
    EXPECT_GT(kick, 0.05f);
    EXPECT_LE(kick, 0.5f + 1e-3f);
    // By about 0.2 s after the landing the kick is over and the camera is exactly back, with no
    // drift left to add up over a salvo.
    w.runGame(0.1);
    expectNear(cam.localPosition(), Vector3::zero(), 1e-5f);
}

TEST(Rocket, WithScreenShakeOffALandingLeavesTheCameraWhereItIs) {
    StrikeScene w;
    ASSERT_TRUE(w.load()) << w.s.problems;
    ASSERT_TRUE(w.startActive());
    test::ScopedAccessibility options(AccessibilityOptions{});
    options.options().screenShake = 0;
    RecordingRocket& r = *w.rockets[1];
    r.levelController = w.level;
    r.lastPoint = Vector3{12, 0, 30};
    Transform& cam = w.s.mainCamera->transform();
    const Vector3 before = cam.localPosition();
    r.explode();
    // Twelve frames are 0.2 s, the span in which the kick comes and goes in the test above;
    // checking each frame catches a brief shake that an end check would miss.
    for (int f = 0; f < 12; ++f) {
        w.frame();
        expectNear(cam.localPosition(), before, 1e-6f);
    }
}

TEST(Rocket, ARocketThatNeverFlewStaysWhereItIsOnReinit) {
    StrikeScene w;
    RecordingRocket& r = *w.rockets[2];
    // Switched off first, so that finding it on afterwards is the work of reinit.
    r.rocketObject->setActive(false);
    const Vector3 before = r.transform().localPosition();
    // No launch has happened from which to remember a mount. Writing a zero position here would
    // pull the rocket off (-1.6, -0.6, 0.4), so the position is compared exactly.
    r.reinit();
    EXPECT_EQ(r.transform().parent(), &w.rocketMounts->transform());
    EXPECT_EQ(r.transform().localPosition(), before);
    EXPECT_TRUE(r.rocketObject->activeSelf());
}

}  // namespace rl::test::airstrike
