/*
 * Feeds a TargetStallWatch made-up aiming times and checks when it says to pass a target over. The
 * caller hands in the time with each call, so seconds of aiming are played through without
 * waiting.
 */
#include <gtest/gtest.h>

#include "actors/RedManScript.h"
#include "app/TargetStallWatch.h"
#include "platform/scene/Scene.h"

using namespace rl;

namespace {

struct TargetStallWatchTest : ::testing::Test {
    Scene scene;
    // Members are initialised in the order they are declared, so scene has to stand before the
    // soldiers created in it.
    RedManScript* soldier = scene.createObject("Soldier")->addComponent<RedManScript>();
    RedManScript* other = scene.createObject("Other")->addComponent<RedManScript>();
    TargetStallWatch watch;

    // Aims at `actor` every 1/60 s from `from` to `to`.
    void aim(StageActor* actor, double from, double to) {
        for (double t = from; t <= to; t += 1.0 / 60)
            watch.aimingAt(actor, t);
    }
};

TEST_F(TargetStallWatchTest, ATargetWhoseHealthNeverMovesIsPassedOverForAWhileThenComesBack) {
    soldier->currentHP = 20;
    aim(soldier, 0, 4.9);
    EXPECT_FALSE(watch.passedOver(*soldier, 4.9)) << "five seconds are allowed";
    aim(soldier, 4.9, 5.1);
    EXPECT_TRUE(watch.passedOver(*soldier, 5.2));
    EXPECT_FALSE(watch.passedOver(*other, 5.2)) << "only the one out of reach";
    // Passed over from about 5.0 s, the soldier stays out for some ten seconds: still at 14.9,
    // back by 15.2.
    EXPECT_TRUE(watch.passedOver(*soldier, 14.9));
    EXPECT_FALSE(watch.passedOver(*soldier, 15.2));
}

TEST_F(TargetStallWatchTest, HealthGoingDownSwitchingTargetsOrNoTargetStartTheCountAgain) {
    struct Case {
        const char* what;
        void (*between)(TargetStallWatchTest&);
    } cases[] = {
        {"a hit", [](TargetStallWatchTest& f) { f.soldier->currentHP -= 5; }},
        {"another target", [](TargetStallWatchTest& f) { f.watch.aimingAt(f.other, 3.0); }},
        {"no target", [](TargetStallWatchTest& f) { f.watch.aimingAt(nullptr, 3.0); }},
    };
    for (const Case& c : cases) {
        // The case before ended with the soldier passed over, and the times start at 0 again, so
        // the watch must be emptied and the health put back.
        watch.clear();
        soldier->currentHP = 20;
        aim(soldier, 0, 3.0);
        c.between(*this);
        aim(soldier, 3.0, 7.0);
        // Seven seconds have gone since the first aim, but only four since the change at 3.0.
        EXPECT_FALSE(watch.passedOver(*soldier, 7.0)) << c.what;
        aim(soldier, 7.0, 8.1);
        EXPECT_TRUE(watch.passedOver(*soldier, 8.1)) << c.what << ": five still seconds after it";
    }
}

TEST_F(TargetStallWatchTest, ClearForgetsEveryPassedOverTarget) {
    aim(soldier, 0, 6);
    ASSERT_TRUE(watch.passedOver(*soldier, 6));
    watch.clear();
    EXPECT_FALSE(watch.passedOver(*soldier, 6));
}

}  // namespace
