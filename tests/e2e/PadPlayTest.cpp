// A game controller alone, scripted as a person would hold it: the d-pad and confirm start the level from the main
// menu, the stick steers the crosshair onto what the built-in player's eyes see, the trigger fires, and the level
// is won through to its result screen.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/AutoPlayer.h"
#include "e2e/GameDriver.h"
#include "e2e/RunProcess.h"
#include "e2e/ScriptedPad.h"
#include "level/LevelController.h"
#include "platform/ui/UiFocusNavigator.h"

using namespace rl;
using namespace rl::test;

TEST(PadPlay, APadAloneStartsTheFirstLevelFromTheMenuAndWinsItToTheResultScreen) {
    GameSessionOptions options;
    options.dataDir = freshDir("pad-play");
    options.ads = "never";
    GameDriver game(options);
    ASSERT_TRUE(game.start());
    ASSERT_TRUE(game.runUntil([&] { return game.buttonCalling("onStartButton") != nullptr; }, 5));
    game.frames(30);
    ScriptedPad pad(game);
    // The first press only shows the focus; no pointer was used, so it stays.
    pad.press(PadButton::Down);
    ASSERT_NE(UiFocusNavigator::current()->focused(), nullptr) << "the pad press gave no button the focus";
    ASSERT_TRUE(pad.focusOn("onStartButton")) << "the d-pad never reached the start button";
    pad.press(PadButton::Confirm);
    ASSERT_TRUE(game.runUntil([&] { return game.controller().gameState == GameState::LevelStarted; }, 15))
        << "confirm on the start button did not start the level";

    LevelController* level = activeLevel(game);
    ASSERT_NE(level, nullptr);
    AutoPlayer eyes(game.engine(), [](const std::string&) {});
    bool firing = false;
    int shotFrames = 0;
    const bool ended = game.runUntil(
        [&] {
            if (level->levelState != LevelState::Active) return level->levelState != LevelState::Idle;
            Vector2 target;
            const bool seen = eyes.aimPoint(target);
            Vector2 stick;
            if (seen) {
                const Vector3 f = level->focalPosition();
                const Vector2 off{target.x - f.x, target.y - f.y};
                // Full deflection far away, easing off close in: the way a thumb closes on a target.
                const float m = std::min(off.magnitude() / 250.0f, 1.0f);
                stick = off.normalized() * (m > 0.05f ? 0.25f + 0.75f * m : 0.0f);
            }
            Input::state().padStick(stick);
            const bool fire = seen;
            if (fire != firing) Input::state().padButton(PadButton::Fire, fire);
            firing = fire;
            if (level->isShooting) ++shotFrames;
            return false;
        },
        600);
    Input::state().padStick({});
    if (firing) Input::state().padButton(PadButton::Fire, false);
    ASSERT_TRUE(ended) << "the level never ended";
    EXPECT_EQ(level->levelState, LevelState::EndLevel) << "the pad lost the level";
    EXPECT_GT(shotFrames, 60);
    EXPECT_EQ(game.eventsNamed("level_complete").size(), 1u);
    // The result screen's continue button comes up and the pad confirms it.
    ASSERT_TRUE(game.runUntil([&] { return game.buttonCalling("onMoneyContinueButton") != nullptr; }, 60))
        << "no result screen";
    pad.press(PadButton::Down);
    ASSERT_TRUE(pad.focusOn("onMoneyContinueButton"));
    pad.press(PadButton::Confirm);
    EXPECT_TRUE(game.runUntil([&] { return game.buttonCalling("onMoneyContinueButton") == nullptr; }, 30))
        << "confirm did not leave the result screen";
    game.stop();
}
