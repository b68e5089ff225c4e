// The airstrike in the running game: the unlock kept in the player record, the strike's analytics, and the rearm
// video that pauses play until it pays or is closed.
#include <gtest/gtest.h>

#include <string>

#include "game/GameFlowWorld.h"
#include "platform/services/AdOverlay.h"
#include "stage/StageController.h"
#include "ui/AirstrikePanel.h"

namespace rl::test::gameflow {
namespace {

// Boots a full game from a prepared player record, works the airstrike through the game controller
// and checks its fields, the clock, the analytics lines and the stored record. The record goes in
// with storeBeforeBoot ahead of boot, and a loop that boots again shuts the previous game down
// first. Tests that need a running stage wait in playUntilActive. The number of airstrikes in hand
// then decides what onAirStrike does: with one it starts the strike, with none it opens the rearm
// video and stops the clock.
class AirstrikeFlow : public GameFlowWorld {
protected:
    // The first campaign level introduces the airstrike; the second is a plain one.
    void SetUp() override {
        GameFlowWorld::SetUp();
        writeLevel(levelPath(0, 0), R"({"template": "prefabs/level_two_stages", "name": "Act0Level0",
            "components": [{"type": "LevelController", "isAirstrikeLevel": true}]})");
    }

    // Looked up afresh on each call and null while no level is up, so it can be polled during a
    // launch.
    StageController* stage() const {
        LevelController* l = level();
        return l ? l->currentStageController.get() : nullptr;
    }
    bool playUntilActive() {
        return launch() && runUntil([&] { return stage() && stage()->stageState == StageState::Active; }, 10);
    }
};

}  // namespace

TEST_F(AirstrikeFlow, TheAirstrikeLevelUnlocksItForGoodAndLaterLevelsOfferIt) {
    struct Case {
        const char* name;
        int levelAtBoot;
        int storedBefore;
        bool unlocked;
    };
    // The second case unlocks from a stored 0, so the level itself must do it. The third boots a
    // level that introduces nothing, so its unlock can come only from the record.
    for (const Case& c : {Case{"a fresh record on a plain level", 1, 0, false}, Case{"the airstrike level", 0, 0, true},
                          Case{"a plain level once unlocked", 1, 1, true}}) {
        SCOPED_TRACE(c.name);
        storeBeforeBoot({{"tutorialState", 1}, {"level", c.levelAtBoot}, {"airstrikeUnlocked", c.storedBefore}});
        boot();
        ASSERT_EQ(levelObjectName(), levelName(0, c.levelAtBoot));
        EXPECT_EQ(level()->isAirstrikeUnlocked, c.unlocked);
        EXPECT_EQ(gc->airstrikeUnlocked, c.unlocked ? 1 : 0);
        // The record is read after the game is gone, so the unlock has to outlast the running
        // controller.
        shutdown();
        EXPECT_EQ(storedInt("airstrikeUnlocked"), c.unlocked ? 1 : 0);
    }
}

TEST_F(AirstrikeFlow, AStrikeIsReportedToBothAnalyticsServices) {
    storeBeforeBoot({{"tutorialState", 1}});
    boot();
    ASSERT_TRUE(playUntilActive());
    // One airstrike in hand sends onAirStrike into the strike; with 0 it would ask for the rearm
    // video.
    gc->airstrikesAvailable = 1;
    gc->onAirStrike();
    EXPECT_EQ(stage()->stageState, StageState::Airstrike);
    const auto events = linesOf("events", "applyAirStrike");
    const auto design = linesOf("design", "applyAirStrike");
    ASSERT_EQ(events.size(), 1u);
    ASSERT_EQ(design.size(), 1u);
    EXPECT_EQ(events[0]["kind"].asString(), "event");
    EXPECT_EQ(design[0]["kind"].asString(), "design");
    EXPECT_EQ(events[0]["params"].size(), 0u);
}

TEST_F(AirstrikeFlow, TheRearmVideoPausesPlayAndRearmsOnlyWhenWatched) {
    struct Case {
        const char* name;
        bool watched;
    };
    for (const Case& c : {Case{"watched", true}, Case{"closed early", false}}) {
        SCOPED_TRACE(c.name);
        storeBeforeBoot({{"tutorialState", 1}});
        boot(AdFill::Always);
        GameObject* greyIcon = shell.engine->scene().createObject("StrikeBWIcon");
        gc->airstrikePanel->AirstrikeStrikeBWIcon = greyIcon;
        ASSERT_TRUE(runUntil([&] { return ads->isRewardedVideoAvailable(); }, 5));
        ASSERT_TRUE(playUntilActive());
        // No airstrike left leads to the video. The charge of 0.2 is neither empty nor full, so an
        // untouched charge and a refilled one can be told apart afterwards.
        gc->airstrikesAvailable = 0;
        gc->airstrikeFillCounter = 0.2f;

        gc->onAirStrike();
        EXPECT_EQ(gc->currentRewardedAdContext, RewardedAdContext::RearmAirstrikeFromGame);
        EXPECT_FLOAT_EQ(Time::timeScale(), 0);
        EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0);
        ASSERT_TRUE(runUntil([&] { return shell.hub->adOverlay().visible(); }, 2));
        const float pausedAt = Time::time();
        run(0.5);
        EXPECT_FLOAT_EQ(Time::time(), pausedAt);  // the game stands still behind the video
        // Switched on by hand so that only the reward can switch it off: it must be off after a
        // watched video and still on after a closed one.
        greyIcon->setActive(true);

        if (c.watched)
            shell.hub->adOverlay().watchToEnd();
        else
            shell.hub->adOverlay().closeEarly();
        // The context going back to None marks the outcome as handled, so the clock and the charge
        // are read only after it.
        ASSERT_TRUE(runUntil([&] { return gc->currentRewardedAdContext == RewardedAdContext::None; }, 2));
        EXPECT_FLOAT_EQ(Time::timeScale(), 1);
        EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
        EXPECT_EQ(gc->airstrikesAvailable, c.watched ? 1 : 0);
        EXPECT_FLOAT_EQ(gc->airstrikeFillCounter, c.watched ? 1.0f : 0.2f);
        EXPECT_EQ(greyIcon->activeSelf(), !c.watched);
        EXPECT_FALSE(level()->isAirstrikeRunning());  // rearmed, not yet fired
        shutdown();
    }
}

TEST_F(AirstrikeFlow, WhenTheVideoCannotBeShownPlayGoesOnAtNormalSpeed) {
    storeBeforeBoot({{"tutorialState", 1}});
    boot();
    ASSERT_TRUE(playUntilActive());
    // Sets up by hand the state that onAirStrike leaves behind while a video is due: the rearm
    // context and a stopped clock. The failure must undo both within the call, as no frame runs
    // before the checks.
    gc->currentRewardedAdContext = RewardedAdContext::RearmAirstrikeFromGame;
    GameControllerScript::applyTimeScale(0);
    ads->showRewardedOnRearmAirstrikeGame();  // no video: the not-ready failure
    EXPECT_EQ(gc->currentRewardedAdContext, RewardedAdContext::None);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
}

}  // namespace rl::test::gameflow
