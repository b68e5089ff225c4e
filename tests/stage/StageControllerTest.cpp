#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "level/LevelTestScene.h"
#include "platform/services/LogCapture.h"
#include "platform/spline/Spline.h"
#include "platform/tween/Ease.h"
#include "platform/ui/Slider.h"
#include "support/ExpectNear.h"

namespace rl::test::levels {
namespace {

using rl::test::expectNear;

// A straight back-view path along +X of exactly `length` metres, travelled by distance.
StageLayout straightPath(const char* type, float length, float speed) {
    StageLayout s;
    s.type = type;
    s.flow = {{0, 20, 0}, {length / 4, 20, 0}, {length / 2, 20, 0}, {3 * length / 4, 20, 0}, {length, 20, 0}};
    s.look = s.flow;
    s.dS = speed;
    s.byDistance = true;
    return s;
}

struct StageTest : testing::Test {
    void TearDown() override { LevelScene::setTimeScale(1); }
};
using StageTravel = StageTest;
using StageStart = StageTest;
using StageFov = StageTest;
using StageEditControls = StageTest;

}  // namespace

// --- start ----------------------------------------------------------------------------------------------------------

TEST_F(StageStart, WaitsForBothSplinesToInitialiseBeforeItStarts) {
    LogCapture log;
    LevelScene s;
    ASSERT_TRUE(s.load(levelJson("Common", {StageLayout{}}))) << s.problems;
    s.find("Stages/Stage1/Look")->setActive(false);  // never initialises
    s.level->startLevel();
    s.frames(30);
    EXPECT_EQ(s.stage(0)->stageState, StageState::Idle);
    EXPECT_TRUE(s.stage(0)->waitForSplineInitialisation);
    EXPECT_TRUE(log.contains("waitForSplineInitialisation"));
    EXPECT_FALSE(log.contains("SplineInitialised"));

    s.find("Stages/Stage1/Look")->setActive(true);
    ASSERT_TRUE(s.runUntil([&] { return s.stage(0)->stageState == StageState::Starting; }, 10));
    EXPECT_TRUE(log.contains("SplineInitialised"));
    EXPECT_FALSE(s.stage(0)->waitForSplineInitialisation);
}

TEST_F(StageStart, TheStartMoveEndsInTheActiveStateForEachLevelType) {
    struct Case {
        const char* levelType;
        const char* stageType;
        float seconds;  // from Starting to Active
    };
    for (const Case& c : {Case{"Common", "KillEmAll", 3}, Case{"BackView", "FlyOver", 3},
                          Case{"BackView", "StaticShoot", 3}, Case{"Boat", "KillEmAll", 1}}) {
        SCOPED_TRACE(std::string(c.levelType) + " " + c.stageType);
        StageLayout layout = straightPath(c.stageType, 120, 10);
        LevelScene s;
        ASSERT_TRUE(s.load(levelJson(c.levelType, {layout}))) << s.problems;
        s.level->startLevel();
        ASSERT_TRUE(s.runUntil([&] { return s.stage(0)->stageState == StageState::Starting; }, 10));
        const float started = Time::time();
        ASSERT_TRUE(s.runUntil([&] { return s.stage(0)->stageState == StageState::Active; }, 600));
        EXPECT_NEAR(Time::time() - started, c.seconds, 2.5 / 60);
    }
}

TEST_F(StageStart, ACommonStageFliesTheRigToThePathStartFacingTheLookAtStart) {
    StageLayout layout;
    layout.at = {3, 0, 0};
    LevelScene s;
    ASSERT_TRUE(s.load(levelJson("Common", {layout}))) << s.problems;
    s.rig->transform().setPosition({-40, 0, -40});
    ASSERT_TRUE(s.startAndReachActive());
    // The world points are the local points plus the spline object's position.
    const Vector3 p = Vector3{0, 10, 0} + layout.at;
    const Vector3 l = Vector3{0, 0, 20} + layout.at;
    // Active has already advanced one frame along the path; compare with the path's start closely.
    EXPECT_LT((s.rig->transform().position() - p).magnitude(), 0.2f);
    const Vector3 wanted = (l - p).normalized();
    EXPECT_GT(Vector3::dot(s.rig->transform().forward(), wanted), 0.999f);
}

TEST_F(StageStart, TheFirstStageTurnsWithOutSineAndLaterStagesWithInOutSine) {
    // The turn is measured half way through the 3 s move: OutSine is at 0.707 of the angle there, InOutSine at 0.5.
    LevelScene s;
    StageLayout second;
    second.at = {0, 0, 200};
    second.look = {{40, 10, 0}, {40, 10, 25}, {40, 10, 50}, {40, 10, 75}, {40, 10, 100}};
    ASSERT_TRUE(s.load(levelJson("Common", {StageLayout{}, second}))) << s.problems;
    s.rig->transform().setPosition({0, 10, -30});
    s.rig->transform().setEulerAngles({0, 90, 0});

    auto turnedFractionHalfWay = [&](int stage) {
        EXPECT_TRUE(s.runUntil([&] { return s.stage(stage)->stageState == StageState::Starting; }, 10));
        const Quaternion from = s.rig->transform().rotation();
        s.frames(90);
        const Quaternion mid = s.rig->transform().rotation();
        EXPECT_TRUE(s.runUntil([&] { return s.stage(stage)->stageState == StageState::Active; }, 200));
        const Quaternion to = s.rig->transform().rotation();
        return Quaternion::angle(from, mid) / Quaternion::angle(from, to);
    };
    s.level->startLevel();
    EXPECT_NEAR(turnedFractionHalfWay(0), evaluateEase(Ease::OutSine, 1.5f, 3), 0.02f);
    s.rig->transform().setEulerAngles({0, 200, 0});
    s.level->stageEnded();
    EXPECT_NEAR(turnedFractionHalfWay(1), evaluateEase(Ease::InOutSine, 1.5f, 3), 0.02f);
}

TEST_F(StageStart, WakesOnlyTheActorsOfItsOwnStage) {
    const std::string squad = R"({"name": "Squad", "children": [
        {"name": "Red1", "tag": "redman", "components": [{"type": "StageTestActor", "stageAsset": 1}]},
        {"name": "Red2", "tag": "redman", "components": [{"type": "StageTestActor", "stageAsset": 2}]},
        {"name": "Blue2", "tag": "blueman", "components": [{"type": "StageTestActor", "stageAsset": 2}]}]})";
    const std::string props = R"({"name": "Tower", "components": [{"type": "StageTestActor", "stageAsset": 2}]},
        {"name": "Tank", "components": [{"type": "StageTestActor", "stageAsset": 1}]})";
    LevelScene s;
    ASSERT_TRUE(s.load(levelJson("Common", {StageLayout{}, StageLayout{}}, "", props, squad))) << s.problems;
    auto wakes = [&](const char* path) { return s.find(path)->getComponent<StageTestActor>()->wakes; };

    ASSERT_TRUE(s.startAndReachActive());
    EXPECT_EQ(wakes("Squad/Red1"), 1);
    EXPECT_EQ(wakes("Props/Tank"), 1);
    EXPECT_EQ(wakes("Squad/Red2") + wakes("Squad/Blue2") + wakes("Props/Tower"), 0);
    EXPECT_EQ(s.find("Squad/Red1")->getComponent<StageTestActor>()->wokenWith, &s.level->transform());

    s.level->stageEnded();
    ASSERT_TRUE(s.runUntil([&] { return s.stage(1)->stageState == StageState::Starting; }, 10));
    StageController& two = *s.stage(1);
    ASSERT_EQ(two.redManEnemies.size(), 1u);
    EXPECT_EQ(two.redManEnemies[0]->gameObject(), s.find("Squad/Red2"));
    ASSERT_EQ(two.blueManAllies.size(), 1u);
    ASSERT_EQ(two.destroyableProps.size(), 1u);
    EXPECT_EQ(wakes("Squad/Red2"), 1);
    EXPECT_EQ(wakes("Squad/Blue2"), 1);
    EXPECT_EQ(wakes("Props/Tower"), 1);
    EXPECT_EQ(wakes("Squad/Red1"), 1);
}

TEST_F(StageStart, TheDebugEditorSendsAStageStraightToEdit) {
    LevelScene s;
    s.game->showEditorCanvas = true;
    ASSERT_TRUE(s.load(levelJson("Common", {StageLayout{}}))) << s.problems;
    s.level->startLevel();
    ASSERT_TRUE(s.runUntil(
        [&] { return s.stage(0)->stageState != StageState::Idle && s.stage(0)->stageState != StageState::Starting; },
        600));
    EXPECT_EQ(s.stage(0)->stageState, StageState::Edit);
}

TEST_F(StageStart, AStageDisabledDuringItsStartMoveStaysFinished) {
    LevelScene s;
    ASSERT_TRUE(s.load(levelJson("Common", {StageLayout{}, StageLayout{}}))) << s.problems;
    s.level->startLevel();
    ASSERT_TRUE(s.runUntil([&] { return s.stage(0)->stageState == StageState::Starting; }, 10));
    s.frames(30);
    s.level->onSpineEditToNextStage();
    s.frames(240);
    EXPECT_EQ(s.stage(0)->stageState, StageState::Finished);
    EXPECT_EQ(s.stage(1)->stageState, StageState::Active);
}

TEST_F(StageStart, ABackViewStageTravelsItsWholeFlowLength) {
    LevelScene s;
    ASSERT_TRUE(s.load(levelJson("BackView", {straightPath("FlyOver", 120, 10)}))) << s.problems;
    ASSERT_TRUE(s.startAndReachActive());
    EXPECT_NEAR(s.stage(0)->maxDS, 120, 1e-3);
    // A fly-over faces a quarter turn off its path (the copter flies sideways to the camera).
    EXPECT_NEAR(s.rig->transform().eulerAngles().y, 180, 0.5);
}

// --- travel ---------------------------------------------------------------------------------------------------------

TEST_F(StageTravel, ACommonStageReachesItsEndLoopAfter25SecondsOfGameTime) {
    struct Case {
        float timeScale;
        float gameSeconds;
        float realSeconds;
    };
    for (const Case& c : {Case{1, 25, 25}, Case{0.5f, 25, 50}}) {
        SCOPED_TRACE("time scale " + std::to_string(c.timeScale));
        LevelScene s;
        ASSERT_TRUE(s.load(levelJson("Common", {StageLayout{}}))) << s.problems;
        ASSERT_TRUE(s.startAndReachActive());
        LevelScene::setTimeScale(c.timeScale);
        s.frame();  // the new scale applies from this frame
        const float gameStart = Time::time();
        const float realStart = Time::unscaledTime();
        const float dsStart = s.stage(0)->currentDS;
        ASSERT_TRUE(s.runUntil([&] { return s.stage(0)->stageState == StageState::EndLoop; }, 60 * 60));
        const float remaining = (1 - dsStart) / 0.04f;  // what was left of the 25 s when the scale changed
        EXPECT_NEAR(Time::time() - gameStart, remaining, 1.5 / 60);
        EXPECT_NEAR(Time::unscaledTime() - realStart, remaining / c.timeScale, 1.5 / 60 / c.timeScale);
        EXPECT_GT(remaining, c.gameSeconds - 0.1f);
        EXPECT_TRUE(s.stage(0)->wasSplineComplet);
        LevelScene::setTimeScale(1);
    }
}

TEST_F(StageTravel, TheEndLoopCirclesTheLastStretchFacingTheEndOfTheLookAtPath) {
    LevelScene s;
    StageLayout layout;
    ASSERT_TRUE(s.load(levelJson("Common", {layout}))) << s.problems;
    ASSERT_TRUE(s.startAndReachActive());
    StageController& st = *s.stage(0);
    st.currentDS = 0.95f;
    ASSERT_TRUE(s.runUntil([&] { return st.stageState == StageState::EndLoop; }, 120 * 60));
    const Spline& flow = *st.flowSpline;
    const float loopStart = flow.controlPoints()[static_cast<size_t>(flow.segmentCount() - 2)].tf;
    EXPECT_FLOAT_EQ(loopStart, 0.5f);
    const Vector3 lookEnd = st.lookAtSpline->interpolateFast(1, Space::World);
    float lowest = 1, highest = 0;
    for (int i = 0; i < 60 * 30; ++i) {  // a whole lap of 12.5 s and more
        s.frame();
        lowest = std::min(lowest, st.currentDS);
        highest = std::max(highest, st.currentDS);
        const Vector3 toEnd = (lookEnd - s.rig->transform().position()).normalized();
        ASSERT_GT(Vector3::dot(s.rig->transform().forward(), toEnd), 0.9999f) << "frame " << i;
    }
    EXPECT_GE(lowest, loopStart);
    EXPECT_LT(lowest, loopStart + 0.01f);
    EXPECT_LT(highest, 1.0f);
    EXPECT_GT(highest, 0.99f);
    EXPECT_EQ(st.stageState, StageState::EndLoop);
}

TEST_F(StageTravel, TheFrameThatReachesTheEndAlsoRunsTheEndLoopStep) {
    LevelScene s;
    ASSERT_TRUE(s.load(levelJson("Common", {StageLayout{}}))) << s.problems;
    ASSERT_TRUE(s.startAndReachActive());
    StageController& st = *s.stage(0);
    const float step = 0.04f / 60;
    st.currentDS = 1 - 0.5f * step;  // the Active step passes the end, the EndLoop step of the same tick wraps
    s.frame();
    EXPECT_EQ(st.stageState, StageState::EndLoop);
    EXPECT_FLOAT_EQ(st.currentDS, 0.5f);
    expectNear(s.rig->transform().position(), st.flowSpline->interpolateFast(0.5f, Space::World), 1e-4f);
}

TEST_F(StageTravel, AStaticShootStageWrapsToTheStartOfItsPathAndCarriesOn) {
    LevelScene s;
    ASSERT_TRUE(s.load(levelJson("BackView", {straightPath("StaticShoot", 120, 12)}))) << s.problems;
    ASSERT_TRUE(s.startAndReachActive());
    StageController& st = *s.stage(0);
    ASSERT_NEAR(st.maxDS, 120, 1e-3);
    st.currentDS = 119.9f;
    s.frame();  // +0.2: past the end
    EXPECT_NEAR(st.currentDS, 0.1f, 1e-3);
    EXPECT_EQ(st.stageState, StageState::Active);
    s.frame();
    EXPECT_NEAR(st.currentDS, 0.3f, 1e-3);
    expectNear(s.rig->transform().position(), {0.3f, 20, 0}, 1e-2f);
}

TEST_F(StageTravel, AFlyOverStageEndsItsStageExactlyOnce) {
    LevelScene s;
    ASSERT_TRUE(s.load(levelJson("BackView", {straightPath("FlyOver", 120, 30), straightPath("FlyOver", 120, 30),
                                              straightPath("FlyOver", 120, 30)})))
        << s.problems;
    ASSERT_TRUE(s.startAndReachActive());
    StageController& st = *s.stage(0);
    st.currentDS = 119;
    s.frames(3);
    EXPECT_EQ(st.stageState, StageState::Finished);
    s.frames(120);
    EXPECT_EQ(s.level->currentStageIndex, 1);
    EXPECT_EQ(s.level->levelState, LevelState::Active);
}

TEST_F(StageTravel, AfterTheLastFlyOverTheRigGlidesOnAlongItsPath) {
    LevelScene s;
    ASSERT_TRUE(s.load(levelJson("BackView", {straightPath("FlyOver", 120, 30)}))) << s.problems;
    ASSERT_TRUE(s.startAndReachActive());
    s.stage(0)->currentDS = 119;
    ASSERT_TRUE(s.runUntil([&] { return s.level->levelState == LevelState::EndLevel; }, 10));
    const Vector3 before = s.rig->transform().position();
    s.frames(60);
    // The path runs along +X: D = (119.x - 1) - (119.x - 5) = 4 m along +X, times dS 30 per scaled second.
    const Vector3 moved = s.rig->transform().position() - before;
    EXPECT_NEAR(moved.x, 4 * 30 * Time::timeScale(), 0.5);
    EXPECT_NEAR(moved.y, 0, 1e-3);
    EXPECT_NEAR(s.rig->transform().eulerAngles().y, 180, 0.5);
}

TEST_F(StageTravel, AnAirstrikeHoldsTheRigStill) {
    LevelScene s;
    ASSERT_TRUE(s.load(levelJson("Common", {StageLayout{}}))) << s.problems;
    ASSERT_TRUE(s.startAndReachActive());
    s.stage(0)->setStagestate(StageState::Airstrike);
    const Vector3 held = s.rig->transform().position();
    const float ds = s.stage(0)->currentDS;
    s.frames(60);
    expectNear(s.rig->transform().position(), held, 0);
    EXPECT_FLOAT_EQ(s.stage(0)->currentDS, ds);
}

// --- field of view --------------------------------------------------------------------------------------------------

TEST_F(StageFov, TheViewWidensWhileStartingAndNarrowsOnceActive) {
    LevelScene s;
    ASSERT_TRUE(s.load(levelJson("Common", {StageLayout{}}))) << s.problems;
    s.level->startLevel();
    ASSERT_TRUE(s.runUntil([&] { return s.stage(0)->stageState == StageState::Starting; }, 10));
    LevelController& level = *s.level;
    s.frames(60);
    EXPECT_NEAR(level.currentMainCmaeraFOV, 60 + 7, 0.2);
    EXPECT_FLOAT_EQ(s.mainCamera->fieldOfView, level.currentMainCmaeraFOV);
    s.frames(90);  // 2.5 s: the widening stopped at the maximum
    EXPECT_GE(level.currentMainCmaeraFOV, 74);
    EXPECT_LT(level.currentMainCmaeraFOV, 74 + 7.0f / 60);

    ASSERT_TRUE(s.runUntil([&] { return s.stage(0)->stageState == StageState::Active; }, 60));
    const float top = level.currentMainCmaeraFOV;
    s.frames(30);
    EXPECT_NEAR(level.currentMainCmaeraFOV, top - 6, 0.01);
    s.frames(120);
    EXPECT_LE(level.currentMainCmaeraFOV, 60);
    EXPECT_GT(level.currentMainCmaeraFOV, 60 - 12.0f / 60);
    EXPECT_FLOAT_EQ(s.mainCamera->fieldOfView, level.currentMainCmaeraFOV);
}

// --- spline edit mode -----------------------------------------------------------------------------------------------

TEST_F(StageEditControls, KeepTheTravelPositionWithinTheirBounds) {
    struct Case {
        const char* name;
        float start;
        void (*apply)(StageController&);
        float expect;
    };
    const Case cases[] = {
        {"plus", 0.5f, [](StageController& st) { st.onSplinePlus(); }, 0.504f},
        {"plus stops at 1", 0.999f, [](StageController& st) { st.onSplinePlus(); }, 1},
        {"plus from above 1", 3, [](StageController& st) { st.onSplinePlus(); }, 1},
        {"minus", 0.5f, [](StageController& st) { st.onSplineMinus(); }, 0.496f},
        {"minus stops at 0", 0.001f, [](StageController& st) { st.onSplineMinus(); }, 0},
        {"set 3 has no upper bound", 0.5f, [](StageController& st) { st.setDSValue(3); }, 3},
        {"set -2 stops at 0", 0.5f, [](StageController& st) { st.setDSValue(-2); }, 0},
        {"set 0.25", 0.5f, [](StageController& st) { st.setDSValue(0.25f); }, 0.25f},
        {"restart", 0.7f, [](StageController& st) { st.restartStage(); }, 0},
    };
    LevelScene s;
    ASSERT_TRUE(s.load(levelJson("Common", {StageLayout{}}))) << s.problems;
    ASSERT_TRUE(s.startAndReachActive());
    StageController& st = *s.stage(0);
    s.level->onSpineEditAutoMove();
    ASSERT_EQ(st.stageState, StageState::Edit);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        st.currentDS = c.start;
        c.apply(st);
        EXPECT_NEAR(st.currentDS, c.expect, 1e-6);
        expectNear(s.rig->transform().position(), st.flowSpline->interpolate(st.currentDS, Space::World), 1e-4f);
    }
}

TEST_F(StageEditControls, EditPausesTravelAndTheSliderFollowsWithoutFeedingBack) {
    LevelScene s;
    GameObject* sliderObject = s.scene.createObject("DSSlider");
    Slider* slider = sliderObject->addComponent<Slider>();
    slider->minValue = 0;
    slider->maxValue = 0.1f;  // narrower than the path: a notified change would clamp the stage's position
    int changes = 0;
    slider->onValueChanged.addListener([&] { ++changes; });
    s.game->dsSlider = slider;
    ASSERT_TRUE(s.load(levelJson("Common", {StageLayout{}}))) << s.problems;
    ASSERT_TRUE(s.startAndReachActive());
    StageController& st = *s.stage(0);

    s.level->onSpineEditAutoMove();
    st.setDSValue(0.6f);
    s.frames(30);
    EXPECT_FLOAT_EQ(st.currentDS, 0.6f);
    EXPECT_EQ(changes, 0);
    expectNear(s.rig->transform().position(), st.flowSpline->interpolateFast(0.6f, Space::World), 1e-4f);

    // Back to travelling: the same control resumes from where the author left the stage.
    s.level->onSpineEditAutoMove();
    EXPECT_EQ(st.stageState, StageState::Active);
    s.frames(60);
    EXPECT_NEAR(st.currentDS, 0.64f, 1e-4);
}

}  // namespace rl::test::levels
