#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/GameFlowWorld.h"

using namespace rl;
using namespace rl::test::gameflow;

using GameLevelSwitch = GameFlowWorld;

TEST_F(GameLevelSwitch, TheNextLevelWalksTheActsAndWrapsAtTheCampaignEnd) {
    struct Case {
        int act, level;
        LevelType finished;
        int nextAct, nextLevel;
    };
    // Act 0 has 8 levels, the others 2.
    for (const Case& c : {Case{0, 3, LevelType::Common, 0, 4}, Case{0, 7, LevelType::Common, 1, 0},
                          Case{1, 0, LevelType::BackView, 1, 1}, Case{1, 1, LevelType::BackView, 2, 0},
                          Case{3, 1, LevelType::Common, 0, 0}}) {
        SCOPED_TRACE("act " + std::to_string(c.act) + " level " + std::to_string(c.level));
        storeBeforeBoot({{"tutorialState", 1}, {"act", c.act}, {"level", c.level}});
        boot();
        ASSERT_NE(level(), nullptr);
        level()->levelType = c.finished;
        gc->switchToNextLevel();
        EXPECT_EQ(gc->currentActIndex, c.nextAct);
        EXPECT_EQ(gc->currentLevelIndex, c.nextLevel);
        EXPECT_EQ(storedInt("act"), c.nextAct);
        EXPECT_EQ(storedInt("level"), c.nextLevel);
        EXPECT_EQ(gc->currentActController.get(), acts[c.nextAct]);
        EXPECT_EQ(levelObjectName(), levelName(c.nextAct, c.nextLevel));
        EXPECT_EQ(gc->gameState, GameState::LevelActive);
        frame();
        EXPECT_EQ(levelObjects(), 1);  // the finished level is gone
        shutdown();
    }
}

TEST_F(GameLevelSwitch, ABoatLevelOrTheTutorialLeavesTheCampaignPositionUnchanged) {
    storeBeforeBoot({{"tutorialState", 1}, {"act", 2}, {"level", 1}});
    boot();
    acts[2]->deactivateCurrentLevel();
    acts[2]->activateLevelWithPath("levels/boat");
    ASSERT_EQ(level()->levelType, LevelType::Boat);
    gc->switchToNextLevel();
    EXPECT_EQ(gc->currentActIndex, 2);
    EXPECT_EQ(gc->currentLevelIndex, 1);
    EXPECT_EQ(levelObjectName(), levelName(2, 1));  // the same campaign level again
    shutdown();

    storeBeforeBoot({{"tutorialState", 0}, {"act", 2}, {"level", 1}});
    boot();
    ASSERT_EQ(gc->currentActController.get(), tutorial);
    gc->switchToNextLevel();
    EXPECT_EQ(gc->currentActIndex, 2);
    EXPECT_EQ(gc->currentLevelIndex, 1);
    EXPECT_EQ(gc->currentActController.get(), tutorial);
}

TEST_F(GameLevelSwitch, ASwitchHidesBehindTheBlackImageAndTheMainMenuComesBack) {
    storeBeforeBoot({{"tutorialState", 1}});
    boot();
    ASSERT_TRUE(launch());
    gc->switchToNextLevel();
    EXPECT_TRUE(black->gameObject()->activeSelf());
    EXPECT_TRUE(startCam->enabled());
    EXPECT_TRUE(gc->startGameCanvas->activeSelf());
    EXPECT_TRUE(menu->gameObject()->activeSelf());
    EXPECT_TRUE(gc->LinearProgressUI->activeSelf());
    EXPECT_FALSE(gc->levelProgressMenu->activeSelf());
    EXPECT_FALSE(gc->focalPointObject->activeSelf());  // the finished level's crosshair
    run(0.15);
    EXPECT_TRUE(black->gameObject()->activeSelf());
    run(0.1);  // 0.2 s after the switch the screen opens
    EXPECT_FALSE(black->gameObject()->activeSelf());
    EXPECT_TRUE(startCam->gameObject()->activeSelf());
}

TEST_F(GameLevelSwitch, TheNextLevelTransitionClosesAtFullSpeedAfterASlowMotionEnding) {
    storeBeforeBoot({{"tutorialState", 1}});
    boot();
    ASSERT_TRUE(launch());
    GameControllerScript::applyTimeScale(0.1f);  // as the end of a level leaves it
    run(0.5);
    gc->onTransitionOnNextLevel();
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
    EXPECT_TRUE(transition->gameObject()->activeSelf());
    EXPECT_FALSE(black->gameObject()->activeSelf());
    run(0.45);
    EXPECT_EQ(gc->currentLevelIndex, 0);  // still closing
    EXPECT_LT(transition->transform().localScale().x, 0.5f);
    run(0.1);
    EXPECT_EQ(gc->currentLevelIndex, 1);  // closed after 0.5 s at full speed, then switched
    EXPECT_TRUE(black->gameObject()->activeSelf());
    EXPECT_NEAR(transition->transform().localScale().x, 0.002f, 1e-6f);
    run(0.25);
    EXPECT_FALSE(black->gameObject()->activeSelf());  // opening
    EXPECT_TRUE(transition->gameObject()->activeSelf());
    run(1.05);
    EXPECT_FALSE(transition->gameObject()->activeSelf());
    EXPECT_NEAR(transition->transform().localScale().x, 1, 1e-6f);
}

TEST_F(GameLevelSwitch, TappingContinueAgainWhileTheScreenClosesSwitchesOnlyOnce) {
    storeBeforeBoot({{"tutorialState", 1}});
    boot();
    ASSERT_TRUE(launch());
    gc->onMissionCompleteButton();
    run(0.25);
    gc->onMissionCompleteButton();
    gc->onTransitionOnReplayLevel();
    run(0.4);
    EXPECT_EQ(gc->currentLevelIndex, 1);
    run(1.5);
    EXPECT_EQ(gc->currentLevelIndex, 1);  // no second switch after the first one completed
    gc->onMissionCompleteButton();        // the next result screen's continue works again
    run(0.55);
    EXPECT_EQ(gc->currentLevelIndex, 2);
}

TEST_F(GameLevelSwitch, AReplayDoesNotCountAsANewLevelAndItsMilestoneIsSentAgain) {
    storeBeforeBoot({{"tutorialState", 1}, {"act", 1}, {"level", 1}, {"overalLevelsCount", 10}});
    boot();
    ASSERT_TRUE(launch());
    EXPECT_EQ(player->overalLevelsCount, 11);
    gc->onTransitionOnReplayLevel();
    run(0.55);  // closed and replayed
    EXPECT_EQ(gc->gameState, GameState::LevelActive);
    EXPECT_EQ(player->overalLevelsCount, 10);
    EXPECT_EQ(storedInt("overalLevelsCount"), 10);
    EXPECT_EQ(gc->currentActIndex, 1);
    EXPECT_EQ(gc->currentLevelIndex, 1);
    EXPECT_EQ(levelObjectName(), levelName(1, 1));
    run(0.3);
    ASSERT_TRUE(launch());
    EXPECT_EQ(player->overalLevelsCount, 11);

    const auto milestones = linesOf("attribution", "level_complete_10");
    ASSERT_EQ(milestones.size(), 2u);
    EXPECT_EQ(milestones[1]["params"].dump(), R"({"level_complete_":"10"})");
    const auto starts = linesOf("events", "level_start");
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[0]["params"].dump(), R"({"level":11})");
    EXPECT_EQ(starts[1]["params"].dump(), R"({"level":11})");
}

TEST_F(GameLevelSwitch, TheLevelStartReportsItsProgressionAndTheMilestonesOnlyAtElevenTwentyOneAndThirtyOne) {
    storeBeforeBoot({{"tutorialState", 1}, {"act", 1}, {"level", 1}});
    boot();
    for (int before : {9, 10, 11, 12, 19, 20, 21, 29, 30, 31, 40}) {
        player->overalLevelsCount = before;
        acts[1]->startCurrentLevel();
        EXPECT_EQ(player->overalLevelsCount, before + 1);
    }
    std::vector<std::string> names, values;
    for (const Json& line : linesOf("attribution")) {
        names.push_back(line["name"].asString());
        values.push_back(line["params"]["level_complete_"].asString());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"level_complete_10", "level_complete_20", "level_complete_30"}));
    EXPECT_EQ(values, (std::vector<std::string>{"10", "20", "30"}));

    const auto progression = linesOf("design", "act1:level1");
    ASSERT_EQ(progression.size(), 11u);
    EXPECT_EQ(progression[0]["params"].dump(), R"({"status":"Start","progression01":"act1","progression02":"level1"})");
    // Each start is flushed at once: its "level_start" line is followed by a flush line.
    const auto events = linesOf("events");
    int flushedStarts = 0;
    for (size_t i = 0; i + 1 < events.size(); ++i)
        if (events[i]["name"].asString() == "level_start" && events[i + 1]["kind"].asString() == "flush")
            ++flushedStarts;
    EXPECT_EQ(flushedStarts, 11);
}

TEST_F(GameLevelSwitch, ABonusLevelPlaysThePathAtItsIndexModuloAndDoesNotCountAsACampaignLevel) {
    storeBeforeBoot({{"tutorialState", 1},
                     {"act", 1},
                     {"level", 1},
                     {"overalLevelsCount", 7},
                     {"nextBonusLevelIndex", 5},
                     {"nextBonusLevelCounter", 7}});
    boot();
    gc->startBonusLevel();
    EXPECT_EQ(levelObjectName(), "Bonus2");  // 5 modulo 3 bonus paths
    EXPECT_EQ(player->overalLevelsCount, 6);
    EXPECT_EQ(player->nextBonusLevelIndex, 6);
    EXPECT_EQ(player->nextBonusLevelCounter, 11);  // the lowered count + 5
    EXPECT_EQ(storedInt("nextBonusLevelCounter"), 11);
    EXPECT_EQ(storedInt("nextBonusLevelIndex"), 6);
    EXPECT_FALSE(copters[0]->activeSelf());           // the gunner plays from the boat
    EXPECT_FALSE(gc->startGameCanvas->activeSelf());  // the launch runs at once
    const auto sent = linesOf("events", "startBonusLevel");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["params"].dump(), R"({"param_0":"5"})");

    ASSERT_TRUE(runUntil([&] { return gc->gameState == GameState::LevelStarted; }, 2));
    EXPECT_EQ(player->overalLevelsCount, 7);
    gc->switchToNextLevel();
    EXPECT_EQ(gc->currentActIndex, 1);
    EXPECT_EQ(gc->currentLevelIndex, 1);
    EXPECT_TRUE(copters[0]->activeSelf());
}

TEST_F(GameLevelSwitch, ABonusLevelGetsAStageMarkerPerStageOfItsOwnNotThoseOfTheLevelBefore) {
    storeBeforeBoot({{"tutorialState", 1}, {"act", 1}, {"level", 1}, {"nextBonusLevelIndex", 2}});
    boot();
    ASSERT_EQ(panel->stagesUI.size(), 2u);  // the act level waiting on the menu has two stages
    gc->startBonusLevel();
    ASSERT_EQ(levelObjectName(), "Bonus2");
    EXPECT_EQ(panel->stagesUI.size(), 1u);
    ASSERT_TRUE(runUntil([&] { return gc->gameState == GameState::LevelStarted; }, 2));
    EXPECT_FALSE(loggedText("no stage marker"));
}

TEST_F(GameLevelSwitch, TheBonusButtonWithoutAVideoFlashesItsLabelAndChangesNothing) {
    storeBeforeBoot({{"tutorialState", 1}, {"overalLevelsCount", 6}});
    boot(AdFill::Never);
    run(2);
    gc->onBonusMissionButton();
    EXPECT_TRUE(bonusNotReady->gameObject()->activeSelf());
    EXPECT_NEAR(bonusNotReady->color.a, 200.0f / 255.0f, 1e-6f);
    EXPECT_EQ(gc->currentRewardedAdContext, RewardedAdContext::None);
    run(0.2);
    EXPECT_NEAR(bonusNotReady->color.a, 1, 0.02f);
    run(1.05);
    EXPECT_NEAR(bonusNotReady->color.a, 0, 1e-4f);
    EXPECT_EQ(gc->gameState, GameState::LevelActive);
    EXPECT_EQ(player->overalLevelsCount, 6);
    EXPECT_EQ(player->nextBonusLevelIndex, 0);
    EXPECT_EQ(levelObjectName(), levelName(0, 0));
    EXPECT_TRUE(loggedText("StartBonusMission"));
    EXPECT_TRUE(loggedText("NoAdsAvailable"));
}

TEST_F(GameLevelSwitch, TheBonusButtonWithAVideoStartsTheBonusLevelWhenTheRewardArrives) {
    storeBeforeBoot({{"tutorialState", 1}, {"overalLevelsCount", 6}});
    boot(AdFill::Always);
    ASSERT_TRUE(runUntil([&] { return ads->isRewardedVideoAvailable(); }, 5));
    gc->onBonusMissionButton();
    EXPECT_EQ(gc->currentRewardedAdContext, RewardedAdContext::StartBonusLevel);
    EXPECT_EQ(levelObjectName(), levelName(0, 0));  // nothing before the reward
    ASSERT_TRUE(runUntil([&] { return shell.hub->adOverlay().visible(); }, 1));
    shell.hub->adOverlay().watchToEnd();
    ASSERT_TRUE(runUntil([&] { return levelObjectName() == "Bonus0"; }, 2));
    EXPECT_EQ(player->nextBonusLevelIndex, 1);
    ASSERT_TRUE(runUntil([&] { return gc->gameState == GameState::LevelStarted; }, 2));
}

TEST_F(GameLevelSwitch, TheBonusButtonIsOfferedFromItsCounterAndFourLevelsAfterEachBonusLevel) {
    storeBeforeBoot(
        {{"tutorialState", 1}, {"overalLevelsCount", 5}, {"nextBonusLevelIndex", 4}, {"nextBonusLevelCounter", 6}});
    boot();
    auto shownButton = [&] {
        int shown = -1;
        for (int b = 0; b < 3; ++b)
            if (menu->bonusLevelButtons[static_cast<size_t>(b)]->activeSelf()) shown = shown == -1 ? b : 99;
        return shown;
    };
    run(1.5);
    EXPECT_EQ(shownButton(), -1);  // 5 levels started, due at 6
    ASSERT_TRUE(launch());         // the sixth
    gc->switchToNextLevel();
    run(1.5);
    EXPECT_EQ(shownButton(), 1);  // 4 modulo 3 bonus levels

    gc->startBonusLevel();  // played at count 6
    ASSERT_TRUE(runUntil([&] { return gc->gameState == GameState::LevelStarted; }, 2));
    for (int played = 0; played < 4; ++played) {
        gc->switchToNextLevel();
        run(1.5);
        EXPECT_EQ(shownButton(), -1) << "count " << player->overalLevelsCount;
        ASSERT_TRUE(launch());
    }
    gc->switchToNextLevel();
    run(1.5);
    EXPECT_EQ(player->overalLevelsCount, 10);
    EXPECT_EQ(shownButton(), 2);  // the next bonus level's button at 6 + 4
}
