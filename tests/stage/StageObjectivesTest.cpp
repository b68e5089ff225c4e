/*
 * Drives a stage's completion, ending, ally and target rules through hand-set actors instead of
 * real play. A scene is loaded from generated level JSON first, because the stage controller under
 * test comes out of it; `addActors` then fills its lists with living and dead test actors. Tests
 * of a rule set the stage state directly and query the controller without running a frame. Tests
 * of timing start the level, wait until the stage is active and then step frames, counted as 60 to
 * the second. The time scale outlives a scene, so the shared fixture restores it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "level/LevelTestScene.h"
#include "platform/services/LogCapture.h"

namespace rl::test::levels {
namespace {

// Adds `count` test actors to a stage list, the first `killed` of them dead.
std::vector<StageTestActor*> addActors(LevelScene& s, std::vector<Ref<StageActor>>& list, int count, int killed,
                                       const char* name) {
    // Raw pointers to the same actors that went into `list`, in creation order. When the list was
    // empty before, index i here is also index i in the stage's list, which lets tests flip flags
    // on an actor after it was added.
    std::vector<StageTestActor*> made;
    for (int i = 0; i < count; ++i) {
        auto* a = s.scene.createObject(std::string(name) + std::to_string(i))->addComponent<StageTestActor>();
        // With count 4 and killed 1, actor 0 is dead and 1 to 3 stand; killed equal to count
        // leaves nobody standing.
        a->alive = i >= killed;
        list.emplace_back(a);
        made.push_back(a);
    }
    return made;
}

// One fixture behind three suite names. The time scale is static, so a test that slows time would
// otherwise slow the tests that run after it.
struct StageObjectives : testing::Test {
    void TearDown() override { LevelScene::setTimeScale(1); }
};
using StageEnding = StageObjectives;
using StageAllySupport = StageObjectives;
using StageTargets = StageObjectives;

}  // namespace

// While active, soldiers and props are pooled: (9 + 4) / 14 = 0.929 passes and (8 + 4) / 14 =
// 0.857 does not. While circling, each kind is judged by its own ratio, so 9/10 with 3/4 passes
// although the pooled 12/14 would fail. An empty list gives 0/0, and the stage must then count as
// not completed. The last two rows show that the state alone can refuse a stage with nothing left
// standing.
TEST_F(StageObjectives, TheCompletionCheckFollowsTheRatiosAndTheStageState) {
    struct Case {
        const char* what;
        StageState state;
        int soldiers, soldiersKilled, props, propsKilled;
        bool complete;
    };
    const Case cases[] = {
        {"13 of 14 while active is above 92 %", StageState::Active, 10, 9, 4, 4, true},
        {"12 of 14 while active is below 92 %", StageState::Active, 10, 8, 4, 4, false},
        {"9/10 soldiers and 3/4 props while circling", StageState::EndLoop, 10, 9, 4, 3, true},
        {"9/10 soldiers but 2/4 props while circling", StageState::EndLoop, 10, 9, 4, 2, false},
        {"no props: the prop ratio is NaN while circling", StageState::EndLoop, 20, 17, 0, 0, false},
        {"no soldiers and no props: progress is NaN", StageState::Active, 0, 0, 0, 0, false},
        {"everything down during an airstrike", StageState::Airstrike, 4, 4, 2, 2, false},
        {"everything down while the stage waits to complete", StageState::WaitingToComplete, 4, 4, 2, 2, false},
    };
    // Each row loads its own scene, so actors and countdowns of one row can't leak into the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelScene s;
        ASSERT_TRUE(s.load(levelJson("Common", {StageLayout{}}))) << s.problems;
        StageController& st = *s.stage(0);
        addActors(s, st.redManEnemies, c.soldiers, c.soldiersKilled, "Red");
        addActors(s, st.destroyableProps, c.props, c.propsKilled, "Prop");
        st.stageState = c.state;
        EXPECT_EQ(st.isStageCompleted(), c.complete);
    }
}

TEST_F(StageObjectives, OnlyCountedPropsEnterTheProgressButEveryFallenPropIsABuildingKilled) {
    LevelScene s;
    ASSERT_TRUE(s.load(levelJson("Common", {StageLayout{}}))) << s.problems;
    StageController& st = *s.stage(0);
    addActors(s, st.redManEnemies, 10, 9, "Red");
    // Two uncounted props standing would pull 9/10 + 4/4 under 92 % if they counted (13/16).
    auto extra = addActors(s, st.destroyableProps, 6, 4, "Prop");
    // Actors 0 to 3 have fallen and 4 and 5 stand. Without the two standing props the progress is
    // (9 + 4) / (10 + 4) = 0.929.
    extra[4]->counted = false;
    extra[5]->counted = false;
    st.stageState = StageState::Active;
    EXPECT_TRUE(st.isStageCompleted());
    // (9 + 2) / (10 + 2) = 0.917, just under the limit, so a fallen uncounted prop must not help
    // the progress either.
    extra[0]->counted = false;  // two fallen uncounted props: 9 + 2 of 12
    extra[1]->counted = false;
    EXPECT_FALSE(st.isStageCompleted());
    // The building totals ignore `counted`: still 4 of 6, although just two props enter the
    // progress by now.
    EXPECT_EQ(st.buildingsKilled(), 4);
    EXPECT_EQ(st.buildingsOveral(), 6);
    EXPECT_EQ(st.redMansKilled(), 9);
    EXPECT_EQ(st.redMansOveral(), 10);
}

// Pins the order inside the check: standing must-destroy actors refuse first, then a fallen ending
// prop accepts, and the progress is computed last. The order shows in
// `stageEndByFullDestroyCount`, which the check itself sets when it gets as far as finding
// everything destroyed.
TEST_F(StageObjectives, MustDestroyActorsBlockCompletionAndTheCountdownAndAnEndingPropCompletesAtOnce) {
    LevelScene s;
    ASSERT_TRUE(s.load(levelJson("Common", {StageLayout{}}))) << s.problems;
    StageController& st = *s.stage(0);
    auto reds = addActors(s, st.redManEnemies, 5, 5, "Red");
    auto props = addActors(s, st.destroyableProps, 3, 0, "Prop");
    st.stageState = StageState::Active;

    props[0]->mustDestroy = true;
    props[1]->endsStage = true;
    props[1]->alive = false;
    EXPECT_FALSE(st.isStageCompleted()) << "a standing must-destroy prop blocks even an ending prop";
    props[0]->alive = false;
    EXPECT_TRUE(st.isStageCompleted()) << "2 of 3 props and all soldiers is only 7/8, the ending prop decides";

    // A soldier can block just as a prop can: the ending prop is still down here, yet the answer
    // turns to false.
    reds[2]->alive = true;
    reds[2]->mustDestroy = true;
    props[2]->alive = false;
    EXPECT_FALSE(st.isStageCompleted());
    EXPECT_EQ(st.stageEndByFullDestroyCount, 0) << "the check stopped before it computed the progress";
    reds[2]->alive = false;
    // Without the ending prop's shortcut the check has to reach the progress, now 8/8, and so
    // starts the countdown at 3.
    props[1]->endsStage = false;
    EXPECT_TRUE(st.isStageCompleted());
    EXPECT_EQ(st.stageEndByFullDestroyCount, 3);
}

// Ties `targetsLeft` to `isStageCompleted`: the count must reach 0 on the very kill that completes
// the stage. The 92 % limit rounds up to whole actors: 0.92 * 14 = 12.88 needs 13, and 0.92 * 5 =
// 4.6 needs all 5. Stage types that don't end by kills answer -1.
TEST_F(StageObjectives, TheTargetsLeftAreExactlyTheKillsTheCompletionCheckStillWaitsFor) {
    struct Case {
        const char* what;
        StageType type;
        int soldiers, soldiersKilled, props, propsKilled;
        int mustProp, endingProp;  // index of a prop that must fall / ends the stage, or -1
        int left;
    };
    const Case cases[] = {
        {"the soldiers are down, the tower stands", StageType::KillEmAll, 4, 4, 1, 0, -1, -1, 1},
        {"nothing down yet", StageType::KillEmAll, 4, 0, 1, 0, -1, -1, 5},
        {"13 of 14 is past 92 %", StageType::KillEmAll, 10, 9, 4, 4, -1, -1, 0},
        {"12 of 14 needs one more", StageType::AllySupport, 10, 8, 4, 4, -1, -1, 1},
        {"a standing must-destroy prop counts past 92 %", StageType::KillEmAll, 10, 10, 4, 3, 3, -1, 1},
        {"a standing ending prop: one shot ends it", StageType::KillEmAll, 10, 0, 2, 0, -1, 0, 1},
        {"an ending prop does not excuse a must-destroy one", StageType::KillEmAll, 10, 0, 3, 0, 1, 0, 2},
        {"fly-overs end with their path", StageType::FlyOver, 4, 0, 1, 0, -1, -1, -1},
        {"convoys end when the convoy is safe", StageType::Convoy, 4, 0, 1, 0, -1, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelScene s;
        ASSERT_TRUE(s.load(levelJson("Common", {StageLayout{}}))) << s.problems;
        StageController& st = *s.stage(0);
        st.stageType = c.type;
        auto reds = addActors(s, st.redManEnemies, c.soldiers, c.soldiersKilled, "Red");
        auto props = addActors(s, st.destroyableProps, c.props, c.propsKilled, "Prop");
        if (c.mustProp >= 0) props[static_cast<size_t>(c.mustProp)]->mustDestroy = true;
        if (c.endingProp >= 0) props[static_cast<size_t>(c.endingProp)]->endsStage = true;
        st.stageState = StageState::Active;
        // An assert, because the kills below use `left` to index `order`.
        ASSERT_EQ(st.targetsLeft(), c.left);
        // Neither 0 nor -1 leaves a kill to play through.
        if (c.left <= 0) continue;

        // Falling in the order a good player takes them: must-destroy first, then the ending prop, then the rest.
        std::vector<StageTestActor*> order;
        // Appends the living actors that match and aren't listed yet, props before soldiers. An
        // actor that fits several passes keeps its earliest place, so no kill is spent twice.
        auto add = [&](auto pick) {
            for (auto* list : {&props, &reds})
                for (StageTestActor* a : *list)
                    if (a->alive && pick(*a) && std::find(order.begin(), order.end(), a) == order.end())
                        order.push_back(a);
        };
        add([](const StageTestActor& a) { return a.mustDestroy; });
        add([](const StageTestActor& a) { return a.endsStage; });
        add([](const StageTestActor&) { return true; });
        // Stops one kill short. With the must-destroy and ending props, left is 2: the
        // must-destroy prop falls here and the ending prop after the checks. With left 1 nothing
        // falls yet.
        for (int i = 0; i + 1 < c.left; ++i)
            order[static_cast<size_t>(i)]->alive = false;
        EXPECT_EQ(st.targetsLeft(), 1);
        EXPECT_FALSE(st.isStageCompleted()) << "one before the count reaches 0";
        order[static_cast<size_t>(c.left - 1)]->alive = false;
        EXPECT_EQ(st.targetsLeft(), 0);
        EXPECT_TRUE(st.isStageCompleted()) << "when the count reaches 0";
    }
}

// The floor keeps the ratio above zero when nobody has fallen; 1 of 4 is reported unchanged as
// 0.25.
TEST_F(StageObjectives, TheKilledRatioIsRaisedToOneThousandth) {
    LevelScene s;
    ASSERT_TRUE(s.load(levelJson("Common", {StageLayout{}}))) << s.problems;
    StageController& st = *s.stage(0);
    auto reds = addActors(s, st.redManEnemies, 4, 0, "Red");
    EXPECT_FLOAT_EQ(st.redManKilledRatio(), 0.001f);
    reds[0]->alive = false;
    EXPECT_FLOAT_EQ(st.redManKilledRatio(), 0.25f);
}

// --- ending -------------------------------------------------------------------------------------------------------

TEST_F(StageEnding, AMetStageSendsTheAlliesOnceAndEndsOneSecondAfterTheEndCall) {
    LogCapture log;
    LevelScene s;
    // The second stage gives the level somewhere to go, so the end of the first shows as
    // `currentStageIndex` becoming 1.
    ASSERT_TRUE(s.load(levelJson("Common", {StageLayout{}, StageLayout{}}))) << s.problems;
    ASSERT_TRUE(s.startAndReachActive());
    StageController& st = *s.stage(0);
    s.level->isShooting = true;  // the finger is held: only the explicit end call ends the stage
    // 13 of 14 meets the limit but leaves one soldier standing. With all of them down the stage
    // would end by itself after three seconds, even with the finger held.
    addActors(s, st.redManEnemies, 14, 13, "Red");
    auto allies = addActors(s, st.blueManAllies, 2, 0, "Blue");

    ASSERT_TRUE(s.runUntil([&] { return st.stageShouldEnd; }, 70));
    // Three more seconds with the goal still met, in which the allies' end action must not run a
    // second time.
    s.frames(180);
    EXPECT_EQ(allies[0]->endRuns, 1);
    EXPECT_EQ(allies[1]->endRuns, 1);
    EXPECT_TRUE(log.contains("activateEndStageAllyAction"));
    EXPECT_EQ(st.stageState, StageState::Active) << "a met stage waits for the finger";

    st.onStageShouldEnd();
    EXPECT_EQ(st.stageState, StageState::WaitingToComplete);
    const float calledAt = Time::time();
    // Half a second into the wait. If the repeated call restarted it, the end would come after
    // about 1.5 s and miss the tolerance of two and a half frames.
    s.frames(30);
    st.onStageShouldEnd();  // repeats are ignored and do not push the end back
    ASSERT_TRUE(s.runUntil([&] { return s.level->currentStageIndex == 1; }, 120));
    EXPECT_NEAR(Time::time() - calledAt, 1.0f, 2.5f / 60);
    EXPECT_EQ(st.stageState, StageState::Finished);
}

// The countdown starts at the check that finds all three soldiers down, not at the last kill, so
// the time is taken once the count has become positive.
TEST_F(StageEnding, EverythingDestroyedEndsTheStageThreeSecondsAfterTheCheckWhileTheFingerIsHeld) {
    LevelScene s;
    ASSERT_TRUE(s.load(levelJson("Common", {StageLayout{}, StageLayout{}}))) << s.problems;
    ASSERT_TRUE(s.startAndReachActive());
    StageController& st = *s.stage(0);
    s.level->isShooting = true;
    addActors(s, st.redManEnemies, 3, 3, "Red");
    ASSERT_TRUE(s.runUntil([&] { return st.stageEndByFullDestroyCount > 0; }, 70));
    const float countdownFrom = Time::time();
    ASSERT_TRUE(s.runUntil([&] { return st.stageState == StageState::WaitingToComplete; }, 400));
    EXPECT_NEAR(Time::time() - countdownFrom, 3.0f, 2.5f / 60);
    // Once it has fired, the countdown is parked at the largest float instead of being left at
    // zero.
    EXPECT_EQ(st.stageEndByFullDestroyCount, std::numeric_limits<float>::max());
}

TEST_F(StageEnding, AnAirstrikePostponesTheEndInStepsOfThreeSeconds) {
    LevelScene s;
    ASSERT_TRUE(s.load(levelJson("Common", {StageLayout{}, StageLayout{}}))) << s.problems;
    ASSERT_TRUE(s.startAndReachActive());
    StageController& st = *s.stage(0);
    s.level->isShooting = true;
    st.onStageShouldEnd();
    const float calledAt = Time::time();
    st.startAirStrike();
    // Two seconds in all. The attempt at 1 s is put off by 3 s, so the next one falls at 4 s.
    s.frames(60 + 60);  // the first end attempt at 1 s found the strike
    EXPECT_EQ(s.level->currentStageIndex, 0);
    st.endAirstrike();
    // The end of the strike returns the stage to active, not to waiting, yet the pending end still
    // arrives without another call.
    EXPECT_EQ(st.stageState, StageState::Active);
    ASSERT_TRUE(s.runUntil([&] { return s.level->currentStageIndex == 1; }, 300));
    EXPECT_NEAR(Time::time() - calledAt, 4.0f, 2.5f / 60);
}

TEST_F(StageEnding, AConvoyLossFailsTheLevelAndFreezesTheStage) {
    LevelScene s;
    ASSERT_TRUE(s.load(levelJson("Common", {StageLayout{}}))) << s.problems;
    ASSERT_TRUE(s.startAndReachActive());
    StageController& st = *s.stage(0);
    st.onConvoyObjectFail();
    EXPECT_EQ(s.level->levelState, LevelState::Fail);
    EXPECT_EQ(st.stageState, StageState::ConvoyFail);
    // Read after the failure and compared exactly: half a second of frames must not move it at
    // all.
    const float ds = st.currentDS;
    s.frames(30);
    EXPECT_EQ(st.currentDS, ds);
}

// --- ally support ---------------------------------------------------------------------------------------------------

TEST_F(StageAllySupport, AnAllyDiesWhenLessThanHalfOfTheRemainingSoldiersFellSinceTheLastCheck) {
    // The third row has no kills: both ratios sit at the 0.001 floor, the gain is 0 and the ally
    // dies.
    struct Case {
        float lastRatio;
        int killedOfTwenty;
        int deaths;
    };
    // (0.6 - 0.4) / 0.6 = 0.33 dies; (0.75 - 0.4) / 0.6 = 0.58 lives.
    for (const Case& c : {Case{0.4f, 12, 1}, Case{0.4f, 15, 0}, Case{0.001f, 0, 1}}) {
        SCOPED_TRACE(c.killedOfTwenty);
        LevelScene s;
        StageLayout layout;
        layout.type = "AllySupport";
        ASSERT_TRUE(s.load(levelJson("Common", {layout}))) << s.problems;
        ASSERT_TRUE(s.startAndReachActive());
        StageController& st = *s.stage(0);
        s.level->isShooting = true;
        addActors(s, st.redManEnemies, 20, c.killedOfTwenty, "Red");
        auto allies = addActors(s, st.blueManAllies, 1, 0, "Blue");
        // Stands in for the previous check, so the gain is measured from a known ratio.
        st.lastRedManKilledRatio = c.lastRatio;
        // Due after 30 frames. The 32 frames run below hold exactly one check, since the redrawn
        // timer is at least a second.
        st.currentBlueManKillTimer = 0.5f;
        s.frames(32);
        EXPECT_EQ(allies[0]->deaths, c.deaths);
        // The ratio is stored whether the ally died or lived, so the next check measures from
        // here.
        EXPECT_FLOAT_EQ(st.lastRedManKilledRatio, std::max(c.killedOfTwenty / 20.0f, 0.001f));
        // Redrawn in [1, 3] at the check, then run down by the frames left after it (two or three).
        EXPECT_GE(st.currentBlueManKillTimer, 1 - 3.0f / 60);
        EXPECT_LE(st.currentBlueManKillTimer, 3);
    }
}

// Calls the kill directly, first with an empty ally list and then with a single dead ally; both
// must pass without effect.
TEST_F(StageAllySupport, ADeadAllyIsNotKilledAgainAndNoAllyMeansNothingHappens) {
    LevelScene s;
    ASSERT_TRUE(s.load(levelJson("Common", {StageLayout{}}))) << s.problems;
    StageController& st = *s.stage(0);
    EXPECT_EQ(st.getRandomBlueMan(), nullptr);
    st.killBlueMan();
    auto allies = addActors(s, st.blueManAllies, 1, 1, "Blue");
    st.killBlueMan();
    EXPECT_EQ(allies[0]->deaths, 0);
}

// --- targets --------------------------------------------------------------------------------------------------------

TEST_F(StageTargets, WithNoSoldierOnScreenTheVisibleQueryStillAnswersASoldier) {
    LevelScene s;
    ASSERT_TRUE(s.load(levelJson("Common", {StageLayout{}}))) << s.problems;
    StageController& st = *s.stage(0);
    EXPECT_EQ(st.getRandomVisibleEnemy(), nullptr);
    auto reds = addActors(s, st.redManEnemies, 3, 1, "Red");
    // The pick is random, so it is drawn repeatedly. The dead soldier 0 is an accepted answer too;
    // what matters is that a filled list never gives null.
    for (int i = 0; i < 20; ++i) {
        GameObject* o = st.getRandomVisibleEnemy();
        ASSERT_NE(o, nullptr);
        EXPECT_TRUE(o == reds[0]->gameObject() || o == reds[1]->gameObject() || o == reds[2]->gameObject());
    }
}

}  // namespace rl::test::levels

namespace rl::test::levels {

TEST_F(StageObjectives, TheHintSlidesInToItsPlaceAndOutByAScreenWidthAtNormalSpeedInSlowMotion) {
    LevelScene s;
    ASSERT_TRUE(s.load(levelJson("Common", {StageLayout{}}))) << s.problems;
    StageController& st = *s.stage(0);
    GameObject* panel = s.scene.createObject("Hint");
    // Starts 1400 to the right of its place, at the same height, so x alone shows the slide.
    panel->transform().setPosition({1500, 200, 0});
    st.helperCanvas = panel;
    st.baseHelperCanvasPosition = {100, 200, 0};
    st.showHelperCanvas();
    s.frames(47);
    EXPECT_NEAR(panel->transform().position().x, 100, 0.5f);
    // Slowed only for the way out. If the slide followed the scaled time, 31 frames would cover
    // about a twentieth of a second and the panel would hardly have moved.
    LevelScene::setTimeScale(0.1f);
    st.hideHelperCanvas();
    s.frames(31);
    EXPECT_NEAR(panel->transform().position().x, 100 + 540, 20);  // half way after half a real second
    s.frames(31);
    EXPECT_NEAR(panel->transform().position().x, 100 + 1080, 0.5f);
}

}  // namespace rl::test::levels
