#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneTestComponents.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"

using namespace rl;
using test::HookRecorder;

namespace {
constexpr double kFrame = 1.0 / 60.0;

struct MainLoopFixture : testing::Test {
    Engine engine;
    HookRecorder* recorder = engine.scene().createObject("o")->addComponent<HookRecorder>();
    void run(int frames) {
        for (int i = 0; i < frames; ++i)
            engine.frame(kFrame);
    }
};
}  // namespace

TEST_F(MainLoopFixture, PhysicsTicksFollowTheTimeScaleAndTheFixedStep) {
    struct Case {
        float scale;
        float fixedStep;
        int expectedTicksIn60Frames;
    } cases[] = {
        {1.0f, 0.02f, 50},  {0.25f, 0.02f * 0.25f, 50},  // the game scales the step with the time scale
        {0.25f, 0.02f, 12},                              // 0.25 s of game time in 0.02 s steps
        {0.0f, 0.0f, 0},    {0.0f, 0.02f, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << " step " << c.fixedStep);
        Time::setTimeScale(c.scale);
        Time::setFixedDeltaTime(c.fixedStep);
        run(1);  // the new scale applies from this frame on
        long before = engine.physicsTicks();
        run(60);
        EXPECT_NEAR(engine.physicsTicks() - before, c.expectedTicksIn60Frames, 1);
    }
}

TEST_F(MainLoopFixture, TimeScaleScalesGameTimeButNotRealTimeAndNegativeIsIgnored) {
    Time::setTimeScale(0.5f);
    Time::setTimeScale(-1.0f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
    run(60);
    EXPECT_NEAR(Time::time(), 0.5, 1e-4);
    EXPECT_NEAR(Time::unscaledTime(), 1.0, 1e-4);
    EXPECT_EQ(Time::frameCount(), 60);
    engine.frame(2.0);  // a long stall is capped
    EXPECT_NEAR(Time::deltaTime(), Time::maximumDeltaTime * 0.5f, 1e-6);
}

TEST_F(MainLoopFixture, DelayedCallRunsAfterItsScaledDelayAndCanBeCancelledByName) {
    run(1);
    engine.scheduler().invoke(recorder, "ping", 1.0f);
    engine.scheduler().invoke(recorder, "ping", 0.0f);  // next frame
    run(1);
    EXPECT_EQ(recorder->pings, 1);
    run(58);
    EXPECT_EQ(recorder->pings, 1);
    run(1);  // frame 60 after the call: one second has passed
    EXPECT_EQ(recorder->pings, 2);

    engine.scheduler().invoke(recorder, "ping", 0.5f);
    EXPECT_TRUE(engine.scheduler().isInvoking(recorder, "ping"));
    engine.scheduler().cancelInvoke(recorder, "ping");
    run(60);
    EXPECT_EQ(recorder->pings, 2);

    Time::setTimeScale(0.5f);
    engine.scheduler().invokeWithArg(recorder, "pingWith", 7, 0.5f);
    run(59);
    EXPECT_EQ(recorder->lastArg, -1);
    run(2);
    EXPECT_EQ(recorder->lastArg, 7);
}

TEST_F(MainLoopFixture, DelayedCallIsSkippedWhenItsReceiverWasDestroyed) {
    engine.scheduler().invoke(recorder, "ping", 0.1f);
    engine.scene().destroy(recorder->gameObject());
    run(30);
    EXPECT_FALSE(engine.scheduler().isInvoking(recorder, "ping"));  // dropped; nothing touched the freed receiver
}

namespace {
Coroutine waitsInTurn(std::vector<std::string>& log) {
    log.push_back("begin");
    co_await WaitForFrame{};
    log.push_back("frame");
    co_await WaitForSeconds{0.5f};
    log.push_back("scaled");
    co_await WaitForSecondsRealtime{0.5f};
    log.push_back("real");
}
}  // namespace

TEST_F(MainLoopFixture, CoroutineWaitsForFramesScaledAndRealTime) {
    std::vector<std::string> log;
    run(1);
    engine.scheduler().startCoroutine(recorder, waitsInTurn(log));
    EXPECT_EQ(log, (std::vector<std::string>{"begin"}));  // runs at once up to its first wait
    run(1);
    EXPECT_EQ(log.back(), "frame");
    Time::setTimeScale(0);
    run(120);  // scaled waits do not resume at time scale 0
    EXPECT_EQ(log.back(), "frame");
    Time::setTimeScale(1);
    run(29);
    EXPECT_EQ(log.back(), "frame");
    run(1);
    EXPECT_EQ(log.back(), "scaled");
    Time::setTimeScale(0);
    run(30);  // real-time waits ignore the scale
    EXPECT_EQ(log.back(), "real");
    EXPECT_EQ(engine.scheduler().runningCoroutines(), 0u);
}

TEST_F(MainLoopFixture, CoroutineStopsWhenItsObjectIsDeactivatedOrDestroyed) {
    std::vector<std::string> log;
    auto id = engine.scheduler().startCoroutine(recorder, waitsInTurn(log));
    recorder->gameObject()->setActive(false);
    run(2);
    EXPECT_FALSE(engine.scheduler().isRunning(id));
    EXPECT_EQ(log, (std::vector<std::string>{"begin"}));
}
