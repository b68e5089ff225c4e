/*
 * Drives the settings screen, the rating prompt and the debug buttons of a booted game by calling
 * the handlers on gc directly, then checks live state, the store and the log. Values that start-up
 * must read are stored first, boot() follows, and launch() is added only where a level has to be
 * in flight. GameSettings is the shared fixture under another name, while GameDebugControls boots
 * in its SetUp with a finished tutorial and a known sum of money.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game/GameFlowWorld.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "stage/StageController.h"
#include "ui/SettingsScreen.h"

using namespace rl;
using namespace rl::test::gameflow;

using GameSettings = GameFlowWorld;

// Closing the screen has to bring back the scale that was in force when it opened, not 1, and the
// fixed step with it: 0.002 for a scale of 0.1.
TEST_F(GameSettings, TheSettingsScreenFreezesPlayAndRestoresTheExactSlowMotionScale) {
    storeBeforeBoot({{"tutorialState", 1}});
    boot();
    ASSERT_TRUE(launch());
    GameControllerScript::applyTimeScale(0.1f);  // the end of a level plays in slow motion
    frame();
    gc->onMenu();
    gc->onMenu();  // a second tap on the settings button must not lose the slow-motion scale
    EXPECT_TRUE(gc->settings->menuCanvas->activeSelf());
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_EQ(Time::fixedDeltaTime(), 0);
    frame();
    const float frozenAt = Time::time();
    run(1);
    EXPECT_EQ(Time::time(), frozenAt);
    gc->onMenuClose();
    EXPECT_FALSE(gc->settings->menuCanvas->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.1f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.002f);
    run(1);
    // run() counts unscaled seconds: one second at scale 0.1 moves game time by 0.1, and the 0.005
    // margin absorbs frame rounding.
    EXPECT_NEAR(Time::time() - frozenAt, 0.1f, 0.005f);
}

TEST_F(GameSettings, EachSwitchTogglesAndIsWrittenToTheStoreAtOnce) {
    boot();
    gc->onMenu();
    EXPECT_TRUE(gc->settings->soundOn->activeSelf());
    EXPECT_FALSE(gc->settings->soundOff->activeSelf());
    // Both switches start on, so three presses give off, on, off. The store is read right after
    // each press, with no frame or shutdown between, so a delayed write would fail here.
    for (int expected : {0, 1, 0}) {
        gc->onSoundSwitch();
        EXPECT_EQ(player->isSoundEnabled, expected);
        EXPECT_EQ(AudioListener::volume(), static_cast<float>(expected));
        EXPECT_EQ(gc->settings->soundOn->activeSelf(), expected == 1);
        EXPECT_EQ(gc->settings->soundOff->activeSelf(), expected == 0);
        EXPECT_EQ(storedInt("sound"), expected);

        gc->onVibroSwitch();
        EXPECT_EQ(player->isVibroEnabled, expected);
        EXPECT_EQ(shell.hub->haptics().isEnabled(), expected == 1);
        EXPECT_EQ(gc->settings->vibroOn->activeSelf(), expected == 1);
        EXPECT_EQ(gc->settings->vibroOff->activeSelf(), expected == 0);
        EXPECT_EQ(storedInt("vibro"), expected);
    }
}

TEST_F(GameSettings, TheThreeLinksOpenTheConfiguredPagesThroughTheBrowserService) {
    boot();
    const auto opened = [&] {
        std::vector<std::string> lines;
        std::istringstream in(rl::test::TempDir::read(dir / "opened.txt"));
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    };
    // The browser is a real process: wait for it in wall-clock time, not in simulated frames.
    const auto waitFor = [&](size_t count) {
        // Up to 2000 turns with a 5 ms sleep give the process at least ten seconds, and frame()
        // keeps the game running meanwhile.
        for (int i = 0; i < 2000 && opened().size() < count; ++i) {
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return opened().size() == count;
    };
    // Waiting for one page before asking for the next fixes the order of the lines; separate
    // processes could otherwise write them in any order.
    gc->onTOU();
    ASSERT_TRUE(waitFor(1));
    gc->onPrivacy();
    ASSERT_TRUE(waitFor(2));
    gc->onSupport();
    ASSERT_TRUE(waitFor(3));
    EXPECT_EQ(opened(), (std::vector<std::string>{"https://rotorline.test/terms", "https://rotorline.test/privacy",
                                                  "https://rotorline.test/support"}));
}

TEST_F(GameSettings, TheRatingPromptRequestsThenLaunchesTheReviewFlowAndLogsAnError) {
    boot();
    gc->showRateUs();
    EXPECT_TRUE(loggedText("ShowRateUS"));
    ASSERT_TRUE(runUntil([&] { return shell.hub->reviewDialog().visible(); }, 1));
    EXPECT_TRUE(gc->_playReviewInfo.has_value());  // held while the flow is up
    shell.hub->reviewDialog().dismiss();
    ASSERT_TRUE(runUntil([&] { return !gc->_playReviewInfo.has_value(); }, 1));

    // Two prompts at once: the store refuses the second request, which is logged by its code's name.
    gc->showRateUs();
    // No frame runs between the two calls, so the first request is still pending when the second
    // is made.
    gc->showRateUs();
    EXPECT_TRUE(loggedText("RequestInProgress"));
}

class GameDebugControls : public GameFlowWorld {
protected:
    // The values must be stored before boot(), because start-up reads them. The 120 is the base
    // for the sums checked below.
    void SetUp() override {
        GameFlowWorld::SetUp();
        storeBeforeBoot({{"tutorialState", 1}, {"money", 120}});
        boot();
    }
    // Looks the stage up on each call, so a wait follows the level when it moves to another stage.
    // It needs a loaded level, hence the launch() before its first use.
    StageController* stage() { return level()->currentStageController.get(); }
};

// On the menu the button adds 500 (120 + 500 = 620) and stores the sum at once. In play it pays
// nothing and ends the current stage, but only once that stage is Active; pressed earlier, it
// leaves the index at 0. Ending the second stage, the last one here, ends the level with a single
// level_complete event.
TEST_F(GameDebugControls, TheStageCompleteButtonPaysOnTheMenuAndEndsOnlyARunningStageInPlay) {
    gc->onStageCompleteCheatButton();
    EXPECT_EQ(player->money, 620);
    EXPECT_EQ(storedInt("money"), 620);

    ASSERT_TRUE(launch());
    ASSERT_NE(stage(), nullptr);
    ASSERT_NE(stage()->stageState, StageState::Active);  // still flying to the start of its path
    gc->onStageCompleteCheatButton();
    EXPECT_EQ(level()->currentStageIndex, 0);
    EXPECT_EQ(player->money, 620);

    ASSERT_TRUE(runUntil([&] { return stage()->stageState == StageState::Active; }, 8));
    gc->onStageCompleteCheatButton();
    EXPECT_EQ(level()->currentStageIndex, 1);
    ASSERT_TRUE(runUntil([&] { return stage()->stageState == StageState::Active; }, 8));
    gc->onStageCompleteCheatButton();
    EXPECT_EQ(level()->levelState, LevelState::EndLevel);
    EXPECT_EQ(player->money, 620);
    EXPECT_EQ(linesOf("events", "level_complete").size(), 1u);
}

TEST_F(GameDebugControls, TheNextLevelButtonSwitchesWithoutTheClosingTransition) {
    ASSERT_TRUE(launch());
    gc->onNextLevelCheatButton();
    EXPECT_EQ(gc->currentLevelIndex, 1);
    EXPECT_EQ(gc->gameState, GameState::LevelActive);
    EXPECT_FALSE(transition->gameObject()->activeSelf());
}

TEST_F(GameDebugControls, TheEditControlsReachTheCurrentStage) {
    ASSERT_TRUE(launch());
    ASSERT_TRUE(runUntil([&] { return stage()->stageState == StageState::Active; }, 8));
    gc->onSpineEditAutoMove();
    EXPECT_EQ(stage()->stageState, StageState::Edit);

    Slider* slider = shell.engine->scene().createObject("DSSlider")->addComponent<Slider>();
    gc->dsSlider = slider;
    // Setting the value without notifying leaves the handler call below as the only way for 0.4 to
    // reach the stage.
    slider->setValueWithoutNotify(0.4f);
    gc->onDSSliderChaned();
    EXPECT_FLOAT_EQ(stage()->currentDS, 0.4f);
    gc->onSpineRestartstage();
    EXPECT_EQ(stage()->currentDS, 0);

    gc->onSpineEditToNextStage();
    EXPECT_EQ(level()->currentStageIndex, 1);
    gc->onSaveEditSplines();  // nothing was moved: nothing is saved and the level stays
    EXPECT_EQ(level()->currentStageIndex, 1);
}

// onMenuKey() toggles the screen, unlike onMenu(), which leaves it open when called twice.
TEST_F(GameSettings, EscTogglesTheScreenAndALinkThatCannotOpenShowsItsAddressUntilTheScreenCloses) {
    boot();
    GameObject* labelObject = gc->gameObject()->scene().createObject("LinkAddress");
    labelObject->setActive(false);
    gc->settings->linkAddressLabel = labelObject->addComponent<Text>();

    gc->onMenuKey();
    EXPECT_TRUE(gc->settings->menuCanvas->activeSelf());
    EXPECT_EQ(Time::timeScale(), 0);
    // No browser opener on this machine.
    std::filesystem::remove(dir / "open-page.sh");
    gc->onPrivacy();
    EXPECT_TRUE(labelObject->activeSelf());
    EXPECT_NE(gc->settings->linkAddressLabel->text.find("https://rotorline.test/privacy"), std::string::npos)
        << gc->settings->linkAddressLabel->text;

    gc->onMenuKey();
    EXPECT_FALSE(gc->settings->menuCanvas->activeSelf());
    EXPECT_FALSE(labelObject->activeSelf());
    EXPECT_EQ(Time::timeScale(), 1);
    gc->onMenuKey();
    EXPECT_TRUE(gc->settings->menuCanvas->activeSelf());
}
