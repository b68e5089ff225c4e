#include <gtest/gtest.h>

#include <string>

#include "game/GameFlowWorld.h"

using namespace rl;
using namespace rl::test::gameflow;

class GameLaunch : public GameFlowWorld {
protected:
    // Boots into the campaign and puts a level of the given template in the current act's slot.
    void bootWithLevel(const std::string& path) {
        storeBeforeBoot({{"tutorialState", 1}});
        boot();
        if (path.empty()) return;
        acts[0]->deactivateCurrentLevel();
        acts[0]->activateLevelWithPath(path);
        frame();
    }

    // Taps start and returns the game time from the tap to the first frame in LevelStarted (-1: never).
    float tapAndTimeTheHandOver() {
        const float tapped = Time::time();
        gc->onStartButton();
        for (int i = 0; i < 600; ++i) {
            frame();
            if (gc->gameState == GameState::LevelStarted) return Time::time() - tapped;
        }
        return -1;
    }
};

TEST_F(GameLaunch, TheStartCameraHandsOverAfterTheFlightOfTheLevelsType) {
    struct Case {
        const char* path;  // empty: the act's own Common level
        LevelType type;
        float handOver;
    };
    for (const Case& c : {Case{"", LevelType::Common, 2.0f}, Case{"levels/back", LevelType::BackView, 2.61f},
                          Case{"levels/boat", LevelType::Boat, 0.71f}}) {
        SCOPED_TRACE(enumName(c.type));
        bootWithLevel(c.path);
        ASSERT_NE(level(), nullptr);
        ASSERT_EQ(level()->levelType, c.type);
        const size_t startsBefore = linesOf("events", "level_start").size();  // one data dir for every run
        const float elapsed = tapAndTimeTheHandOver();
        EXPECT_GE(elapsed, c.handOver - 1e-4f);
        EXPECT_LE(elapsed, c.handOver + 1.0f / 60 + 1e-4f);
        EXPECT_TRUE(mainCam->gameObject()->activeSelf());
        EXPECT_FALSE(startCam->gameObject()->activeSelf());
        EXPECT_EQ(level()->levelState, LevelState::Active);
        EXPECT_EQ(linesOf("events", "level_start").size(), startsBefore + 1);
        shutdown();
    }
}

TEST_F(GameLaunch, ACommonFlightTakesTheRigUpAndBackAndResetsTheInLevelCamera) {
    bootWithLevel("");
    const Vector3 p = rig->transform().position();
    const Vector3 r = copters[0]->transform().right();
    const Vector3 f = copters[0]->transform().forward();
    const Vector3 euler = rig->transform().eulerAngles();
    ASSERT_TRUE(launch());
    EXPECT_LT(Vector3::distance(rig->transform().position(), p + Vector3::up() * 6 - r * 3 - f * 9), 1e-3f);
    EXPECT_LT(Quaternion::angle(rig->transform().rotation(), Quaternion::euler(euler + Vector3(2.7f, -132, 18))),
              0.05f);
    EXPECT_LT(mainCam->transform().localPosition().magnitude(), 1e-6f);
    EXPECT_LT(Quaternion::angle(mainCam->transform().localRotation(), Quaternion()), 1e-3f);
    // The copter not in use stayed behind and is put away at the hand-over.
    EXPECT_EQ(copters[1]->transform().parent(), &gc->transform());
    EXPECT_FALSE(copters[1]->activeSelf());
    EXPECT_TRUE(copters[0]->activeSelf());
}

TEST_F(GameLaunch, BackViewAndBoatFlightsEndWithTheInLevelCameraOnTheirMarker) {
    struct Case {
        const char* path;
        Vector3 position;
        Vector3 euler;
    };
    for (const Case& c :
         {Case{"levels/back", {3, 22, 25}, {5, 170, 0}}, Case{"levels/boat", {0, 5, 26}, {15, 180, 0}}}) {
        SCOPED_TRACE(c.path);
        bootWithLevel(c.path);
        ASSERT_TRUE(launch());
        EXPECT_LT(Vector3::distance(mainCam->transform().position(), c.position), 1e-3f);
        EXPECT_LT(Quaternion::angle(mainCam->transform().rotation(), Quaternion::euler(c.euler)), 0.05f);
        shutdown();
    }
}

TEST_F(GameLaunch, ABoatLaunchLeavesTheCoptersWhereTheyAre) {
    bootWithLevel("levels/boat");
    const Vector3 rigBefore = rig->transform().position();
    ASSERT_TRUE(launch());
    EXPECT_EQ(copters[1]->transform().parent(), &rig->transform());
    EXPECT_LT(Vector3::distance(rig->transform().position(), rigBefore), 1e-5f);
}

TEST_F(GameLaunch, TappingStartOutsideTheMainMenuDoesNothing) {
    bootWithLevel("");
    ASSERT_TRUE(launch());
    gc->onStartButton();
    EXPECT_FALSE(Tweens::isTweening(startCam->transform()));  // no second flight
    EXPECT_TRUE(mainCam->gameObject()->activeSelf());
    run(2.5);
    EXPECT_EQ(gc->gameState, GameState::LevelStarted);
    EXPECT_FALSE(startCam->gameObject()->activeSelf());
    EXPECT_EQ(linesOf("events", "level_start").size(), 1u);
}

TEST_F(GameLaunch, TheStartScreensGiveWayToTheStagePanelAtTheTap) {
    bootWithLevel("");
    gc->onStartButton();
    EXPECT_EQ(gc->gameState, GameState::LevelActive);  // until the flight completes
    EXPECT_FALSE(gc->startGameCanvas->activeSelf());
    EXPECT_FALSE(gc->tutorialStartGameCanvas->activeSelf());
    EXPECT_FALSE(gc->LinearProgressUI->activeSelf());
    EXPECT_FALSE(menu->gameObject()->activeSelf());
    EXPECT_TRUE(gc->levelProgressMenu->activeSelf());
}

TEST_F(GameLaunch, DuringTheTutorialTheOverlayAppearsAtTheHandOver) {
    boot();
    ASSERT_EQ(gc->tutorialState, 0);
    gc->onStartButton();
    run(1.9);
    EXPECT_FALSE(gc->TutorialCanvas->activeSelf());
    ASSERT_TRUE(runUntil([&] { return gc->gameState == GameState::LevelStarted; }, 1));
    EXPECT_TRUE(gc->TutorialCanvas->activeSelf());
}

TEST_F(GameLaunch, TheFogOpensDuringTheFlightOnlyOnLevelsThatAskForIt) {
    struct Case {
        const char* path;
        float start, end;
    };
    for (const Case& c : {Case{"levels/common_fog", 150, 350}, Case{"levels/back_fog", 150, 1000}}) {
        SCOPED_TRACE(c.path);
        bootWithLevel(c.path);
        RenderSettings::fogStartDistance = 40;  // the tweens start from fixed values, not from these
        RenderSettings::fogEndDistance = 60;
        gc->onStartButton();
        frame();
        frame();
        EXPECT_NEAR(RenderSettings::fogStartDistance, 7.5f, 0.1f);
        EXPECT_NEAR(RenderSettings::fogEndDistance, 75, 1);
        run(3.05);
        EXPECT_FLOAT_EQ(RenderSettings::fogStartDistance, c.start);
        EXPECT_FLOAT_EQ(RenderSettings::fogEndDistance, c.end);
        shutdown();
    }
    bootWithLevel("levels/back");
    RenderSettings::fogStartDistance = 40;
    RenderSettings::fogEndDistance = 60;
    ASSERT_TRUE(launch());
    run(1.5);
    EXPECT_EQ(RenderSettings::fogStartDistance, 40);
    EXPECT_EQ(RenderSettings::fogEndDistance, 60);
}
