#include <gtest/gtest.h>

#include "platform/tween/TweenHandle.h"
#include "platform/tween/TweenTestSupport.h"

using namespace rl;
using test::TweenFixture;

namespace {
struct TweenTiming : TweenFixture {};
struct TweenLoops : TweenFixture {};
struct TweenTimeScale : TweenFixture {};
struct TweenOptionsTest : TweenFixture {};
}  // namespace

TEST_F(TweenTiming, MoveEasesOutQuadByDefaultAndCompletesOnTheFrameItsDurationRunsOut) {
    Transform& t = transformOf();
    int completions = 0;
    int completedAt = -1;
    int frame = 0;
    Tweens::moveTo(t, {10, 0, 0}, 1.0f)->onComplete([&] {
        ++completions;
        completedAt = frame;
    });
    EXPECT_EQ(t.position(), Vector3{});  // nothing moves before the first update
    for (frame = 1; frame <= 30; ++frame)
        frames();
    EXPECT_NEAR(t.position().x, 7.5f, 1e-4f);  // OutQuad(0.5) = 0.75
    for (; frame <= 70; ++frame)
        frames();
    EXPECT_EQ(t.position(), (Vector3{10, 0, 0}));
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(completedAt, 60);
    EXPECT_FALSE(Tweens::isTweening(t));
}

TEST_F(TweenTiming, StartValueIsReadAfterTheDelayNotWhenTheTweenIsMade) {
    Transform& t = transformOf();
    Tweens::moveTo(t, {10, 0, 0}, 1.0f)->setDelay(0.5f)->setEase(Ease::Linear);
    frames(10);
    t.setPosition({5, 0, 0});  // game code moves it while the tween waits
    frames(10);
    EXPECT_EQ(t.position().x, 5.0f);  // the delay does not touch the object
    frames(10 + 15);                  // delay over, then a quarter of the move
    EXPECT_NEAR(t.position().x, 5.0f + 5.0f * 0.25f, 1e-4f);
}

TEST_F(TweenTiming, DelayLeftOverInAFramePlaysInThatSameFrame) {
    Transform& t = transformOf();
    Tweens::moveTo(t, {60, 0, 0}, 1.0f)->setDelay(0.01f)->setEase(Ease::Linear);
    frames();
    EXPECT_NEAR(t.position().x, 60.0f * (test::kFrame - 0.01f), 1e-4f);
}

TEST_F(TweenTiming, DurationOfZeroOrLessJumpsToTheEndOnTheFirstUpdate) {
    for (float duration : {0.0f, -1.0f}) {
        SCOPED_TRACE(duration);
        Transform& t = transformOf();
        int completions = 0;
        Tweens::moveTo(t, {3, 4, 5}, duration)->onComplete([&] { ++completions; });
        EXPECT_EQ(t.position(), Vector3{});
        frames();
        EXPECT_EQ(t.position(), (Vector3{3, 4, 5}));
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(TweenLoops, EachLoopTypeShapesTheCyclesAsDocumented) {
    // 0 -> 10 in 1 s, 3 cycles, sampled a quarter into each cycle and at the end.
    struct Case {
        LoopType type;
        Ease ease;
        float at[3];
        float end;
    } cases[] = {
        {LoopType::Restart, Ease::Linear, {2.5f, 2.5f, 2.5f}, 10},
        {LoopType::Yoyo, Ease::Linear, {2.5f, 7.5f, 2.5f}, 10},
        // The backwards cycle is the time-reverse of the eased curve: InQuad at 0.75, not 1 - InQuad(0.25).
        {LoopType::Yoyo, Ease::InQuad, {0.625f, 5.625f, 0.625f}, 10},
        {LoopType::Incremental, Ease::Linear, {2.5f, 12.5f, 22.5f}, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(enumName(c.type) + " " + enumName(c.ease));
        Transform& t = transformOf();
        int stepCompletions = 0;
        Tweens::moveTo(t, {10, 0, 0}, 1.0f)->setEase(c.ease)->setLoops(3, c.type)->onStepComplete([&] {
            ++stepCompletions;
        });
        frames(15);
        EXPECT_NEAR(t.position().x, c.at[0], 1e-4f);
        frames(60);
        EXPECT_NEAR(t.position().x, c.at[1], 1e-4f);
        frames(60);
        EXPECT_NEAR(t.position().x, c.at[2], 1e-4f);
        frames(60);
        EXPECT_NEAR(t.position().x, c.end, 1e-4f);
        EXPECT_EQ(stepCompletions, 3);
        EXPECT_FALSE(Tweens::isTweening(t));
    }
}

TEST_F(TweenLoops, IncrementalLoopAddsTheChangeOncePerCycle) {
    Transform& t = transformOf();
    t.setLocalScale({1, 1, 1});
    Tweens::scaleTo(t, 2.0f, 0.5f)->setLoops(-1, LoopType::Incremental);
    frames(30 * 4);
    EXPECT_NEAR(t.localScale().x, 5.0f, 1e-4f);  // four cycles of +1
    frames(15);
    EXPECT_GT(t.localScale().x, 5.0f);
    EXPECT_LT(t.localScale().x, 6.0f);
}

TEST_F(TweenLoops, TimePastTheEndOfACycleCarriesIntoTheNext) {
    Transform& t = transformOf();
    Tween* tw = Tweens::moveTo(t, {10, 0, 0}, 0.04f)->setEase(Ease::Linear)->setLoops(-1);
    frames(3);  // 0.05 s: one cycle done and 0.01 s into the next
    EXPECT_NEAR(t.position().x, 2.5f, 1e-3f);
    EXPECT_EQ(tw->completedLoops(), 1);
}

TEST_F(TweenLoops, ZeroLoopsMeansOneAndMinusOneNeverEnds) {
    Transform& once = transformOf("once");
    Transform& ever = transformOf("ever");
    Tween* endless = Tweens::moveTo(ever, {1, 0, 0}, 0.5f)->setLoops(-1, LoopType::Yoyo);
    Tweens::moveTo(once, {1, 0, 0}, 0.5f)->setLoops(0);
    frames(30);
    EXPECT_FALSE(Tweens::isTweening(once));
    frames(600);
    EXPECT_TRUE(Tweens::isTweening(ever));
    EXPECT_EQ(endless->completedLoops(), 21);
}

TEST_F(TweenTimeScale, UnscaledTweensAndDelayedCallsRunWhileTheTimeScaleIsZero) {
    Transform& scaled = transformOf("scaled");
    Transform& unscaled = transformOf("unscaled");
    Tweens::moveTo(scaled, {10, 0, 0}, 1.0f)->setEase(Ease::Linear);
    Tweens::moveTo(unscaled, {10, 0, 0}, 1.0f)->setEase(Ease::Linear)->setUpdateUnscaled(true);
    int realTimeCalls = 0, gameTimeCalls = 0;
    Tweens::delayedCall(0.25f, [&] { ++realTimeCalls; });
    Tweens::delayedCall(
        0.25f, [&] { ++gameTimeCalls; }, false);
    pausedFrames(30);
    EXPECT_EQ(scaled.position().x, 0.0f);
    EXPECT_NEAR(unscaled.position().x, 5.0f, 1e-4f);
    EXPECT_EQ(realTimeCalls, 1);
    EXPECT_EQ(gameTimeCalls, 0);
    frames(15);
    EXPECT_EQ(gameTimeCalls, 1);
    EXPECT_NEAR(scaled.position().x, 2.5f, 1e-4f);
}

TEST_F(TweenOptionsTest, RelativeEndIsAddedToTheStartReadWhenTheTweenStarts) {
    Transform& t = transformOf();
    t.setPosition({1, 2, 3});
    Tweens::moveTo(t, {1, 0, 0}, 0.5f)->setRelative()->setDelay(0.1f);
    frames(3);
    t.setPosition({5, 5, 5});
    frames(60);
    EXPECT_EQ(t.position(), (Vector3{6, 5, 5}));
}

TEST_F(TweenOptionsTest, PerAxisMovesLeaveTheOtherComponentsToWhoeverMovesThem) {
    GameObject* parent = object("parent");
    parent->transform().setPosition({100, 0, 0});
    Transform& t = scene.createObject("child", &parent->transform())->transform();
    Tweens::moveX(t, 10, 1.0f);
    Tweens::moveY(t, 20, 0.5f);
    Tweens::localMoveZ(t, -4, 0.25f);
    frames(60);
    EXPECT_NEAR(t.position().x, 10, 1e-4f);
    EXPECT_NEAR(t.position().y, 20, 1e-4f);
    EXPECT_NEAR(t.localPosition().z, -4, 1e-4f);
}

TEST_F(TweenOptionsTest, SnappingRoundsPositionsToWholeUnits) {
    Transform& t = transformOf();
    Tweens::moveTo(t, {10.4f, -3.6f, 0.2f}, 1.0f, true)->setEase(Ease::Linear);
    for (int i = 0; i < 61; ++i) {
        frames();
        Vector3 p = t.position();
        ASSERT_EQ(p.x, std::nearbyint(p.x));
        ASSERT_EQ(p.y, std::nearbyint(p.y));
        ASSERT_EQ(p.z, std::nearbyint(p.z));
    }
    EXPECT_EQ(t.position(), (Vector3{10, -4, 0}));
}

TEST_F(TweenOptionsTest, PausedTweenHoldsAndAutoKillOffKeepsACompletedTweenUntilKilled) {
    Transform& t = transformOf();
    Tween* tw = Tweens::moveTo(t, {10, 0, 0}, 0.5f)->setEase(Ease::Linear)->setAutoKill(false);
    frames(15);
    tw->pause();
    frames(30);
    EXPECT_NEAR(t.position().x, 5.0f, 1e-4f);
    tw->play();
    frames(30);
    EXPECT_TRUE(tw->isActive());
    EXPECT_TRUE(tw->isComplete());
    tw->restart();
    EXPECT_EQ(t.position().x, 0.0f);  // restored to its start
    frames(15);
    EXPECT_NEAR(t.position().x, 5.0f, 1e-4f);
    tw->kill();
    EXPECT_FALSE(tw->isActive());
}
