// The accessibility options and the pad prompts in the real game: the settings panel's buttons, auto-fire with a
// stick alone, and no prompt for a player who only touches the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/AutoPlayer.h"
#include "e2e/GameDriver.h"
#include "e2e/RunProcess.h"
#include "e2e/ScriptedPad.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "player/AccessibilityOptions.h"
#include "player/PlayerMC.h"
#include "ui/SettingsScreen.h"

using namespace rl;
using namespace rl::test;

namespace {

// Writes the wanted settings into the store before any game opens it, so the game starts as if a
// player had chosen them earlier. The checks are EXPECT because a fatal assertion cannot be used
// in a function that returns a value.
GameSessionOptions freshRun(const std::string& name, const std::vector<std::pair<std::string, int>>& stored = {}) {
    GameSessionOptions o;
    o.dataDir = freshDir(name);
    o.ads = "never";
    PlayerPrefs store;
    EXPECT_TRUE(store.open(o.dataDir));
    for (const auto& [key, value] : stored)
        store.setInt(key, value);
    EXPECT_TRUE(store.flush());
    return o;
}

// Opens a store of its own on the directory, so it reports what has been written out and not what
// the running game holds in memory. A missing key gives -999, which no test here expects as a
// value.
int storedInt(const std::string& dataDir, const std::string& key) {
    PlayerPrefs store;
    EXPECT_TRUE(store.open(dataDir));
    return store.getInt(key, -999);
}

// Waits for the menu button, lets 30 frames pass, then looks the button up again rather than keep
// a pointer from before those frames. The panel's state is asked only after a tap that succeeded.
bool openSettings(GameDriver& game) {
    if (!game.runUntil([&] { return game.buttonCalling("onMenu") != nullptr; }, 10)) return false;
    game.frames(30);
    Button* gear = game.buttonCalling("onMenu");
    return gear && game.tap(*gear) && game.controller().settings->isOpen();
}

struct OptionButton {
    const char* method;
    const char* key;
    // A pointer to member, so the table can be built before any settings screen exists; a test
    // joins it to the live screen with screen.*label.
    Ref<Text> SettingsScreen::*label;
    std::vector<std::pair<int, const char*>> taps;  // stored value and label after each tap
};

// Each row walks its option through a full cycle from a fresh store and back to where it began.
// The first value is therefore the opposite of the default for a switch, and 125 for the text
// scale, which goes on to 150 and returns to 100.
const std::vector<OptionButton>& optionButtons() {
    static const std::vector<OptionButton> buttons = {
        {"onColorBlindSwitch", "colorBlindSides", &SettingsScreen::colorBlindValue, {{1, "ON"}, {0, "OFF"}}},
        {"onScreenShakeSwitch", "screenShake", &SettingsScreen::screenShakeValue, {{0, "OFF"}, {1, "ON"}}},
        {"onReducedFlashesSwitch", "reducedFlashes", &SettingsScreen::reducedFlashesValue, {{1, "ON"}, {0, "OFF"}}},
        {"onAutoFireSwitch", "autoFire", &SettingsScreen::autoFireValue, {{1, "ON"}, {0, "OFF"}}},
        {"onTextScaleSwitch",
         "textScale",
         &SettingsScreen::textScaleValue,
         {{125, "125%"}, {150, "150%"}, {100, "100%"}}},
        {"onHitMarksSwitch", "hitMarks", &SettingsScreen::hitMarksValue, {{0, "OFF"}, {1, "ON"}}},
    };
    return buttons;
}

}  // namespace

TEST(AccessibilitySettings, EachButtonFlipsItsOptionShowsItAndWritesItsKeyAtOnce) {
    GameDriver game(freshRun("a11y-buttons"));
    ASSERT_TRUE(game.start());
    ASSERT_TRUE(openSettings(game));
    SettingsScreen& screen = *game.controller().settings;
    for (const OptionButton& b : optionButtons()) {
        SCOPED_TRACE(b.method);
        ASSERT_NE((screen.*b.label).get(), nullptr);
        for (const auto& [value, shown] : b.taps) {
            // The button is looked up before each tap, so no pointer is carried over from the
            // frames of the tap before.
            Button* button = game.buttonCalling(b.method);
            ASSERT_NE(button, nullptr);
            ASSERT_TRUE(game.tap(*button));
            // Read while the game is still running: a value saved only on leaving the panel or at
            // shutdown would fail here.
            EXPECT_EQ(storedInt(game.dataDir(), b.key), value);
            EXPECT_EQ((screen.*b.label)->text, shown);
        }
    }
    // The last state of each stays for the next start.
    Button* button = game.buttonCalling("onAutoFireSwitch");
    // The table left auto-fire off, as it is by default. One more tap makes it differ, so the
    // second game can show 1 only by loading the record.
    ASSERT_TRUE(button && game.tap(*button));
    EXPECT_EQ(storedInt(game.dataDir(), "autoFire"), 1);
    game.stop();

    // The options are filled in by hand because the second game must open the first one's
    // directory, not one from freshDir. The first game is stopped before this, so the two do not
    // run on the same store at once.
    GameSessionOptions again;
    again.dataDir = game.dataDir();
    again.ads = "never";
    GameDriver next(again);
    ASSERT_TRUE(next.start());
    next.frames(1);  // the start-up sequence loads the record
    EXPECT_EQ(AccessibilityOptions::current().autoFire, 1);
    EXPECT_EQ(AccessibilityOptions::current().textScale, 100);
    ASSERT_TRUE(openSettings(next));
    EXPECT_EQ(next.controller().settings->autoFireValue->text, "ON");
    next.stop();
}

TEST(AccessibilitySettings, ThePanelFitsTheScreenAndEveryButtonOnItIsReachableByTapAndByPad) {
    GameDriver game(freshRun("a11y-panel"));
    ASSERT_TRUE(game.start());
    ASSERT_TRUE(openSettings(game));
    GameObject* panel = game.controller().settings->menuCanvas->transform().find("Panel")->gameObject();
    const Rect panelRect = UiEventSystem::screenRectOf(*panel);
    const Vector2 screen = Canvas::screenSize();
    EXPECT_GE(panelRect.xMin(), 0);
    EXPECT_GE(panelRect.yMin(), 0);
    EXPECT_LE(panelRect.xMax(), screen.x);
    EXPECT_LE(panelRect.yMax(), screen.y);
    std::vector<std::pair<std::string, Rect>> buttons;
    // Buttons are gathered from the live scene instead of a list of names, so one added to the
    // panel later is checked too. Inactive buttons and those outside the panel are passed over.
    for (GameObject* o : game.engine().scene().allObjects()) {
        if (!o->activeInHierarchy() || !o->getComponent<Button>() || !o->transform().isChildOf(panel->transform()))
            continue;
        const Rect r = UiEventSystem::screenRectOf(*o);
        EXPECT_TRUE(r.xMin() >= panelRect.xMin() && r.xMax() <= panelRect.xMax() && r.yMin() >= panelRect.yMin() &&
                    r.yMax() <= panelRect.yMax())
            << o->name() << " leaves the panel";
        Vector2 p;
        EXPECT_TRUE(UiEventSystem::current()->clickPointOf(*o, p)) << o->name() << " cannot be tapped";
        // Two rectangles overlap only if their spans cross on both axes. The comparisons are
        // strict, so buttons spanning 0 to 100 and 100 to 200 may share an edge. Comparing with
        // the earlier buttons covers each pair once.
        for (const auto& [name, other] : buttons)
            EXPECT_FALSE(r.xMin() < other.xMax() && other.xMin() < r.xMax() && r.yMin() < other.yMax() &&
                         other.yMin() < r.yMax())
                << o->name() << " overlaps " << name;
        buttons.emplace_back(o->name(), r);
    }
    EXPECT_GE(buttons.size(), 12u);  // sound, vibration, six options, three links, resume (and close)

    ScriptedPad pad(game);
    pad.press(PadButton::Down);
    // The focus is not reset between options, so each must be reachable from wherever the search
    // for the one before ended.
    for (const OptionButton& b : optionButtons())
        EXPECT_TRUE(pad.focusOn(b.method)) << "the d-pad never reached " << b.method;
    ASSERT_TRUE(pad.focusOn("onHitMarksSwitch"));
    pad.press(PadButton::Confirm);
    // Hit marks are on in a fresh store, so one press must store 0. A press that did nothing would
    // leave the key unwritten and give -999.
    EXPECT_EQ(storedInt(game.dataDir(), "hitMarks"), 0) << "confirm did not press the focused option";
    game.stop();
}

TEST(PadPrompts, ADefaultTouchRunNeverShowsAPadPrompt) {
    GameDriver game(freshRun("prompts-touch"));
    ASSERT_TRUE(game.start());
    AutoPlayer player(game.engine(), [](const std::string&) {});
    int promptFrames = 0, levelFrames = 0;
    // 3600 frames, one minute at 60 frames a second, which takes in both the menu and the play
    // after it.
    for (int i = 0; i < 60 * 60; ++i) {
        player.beforeFrame();
        game.frames(1);
        player.afterFrame();
        promptFrames += !UiFocusNavigator::current()->prompts().empty();
        levelFrames += game.controller().gameState == GameState::LevelStarted;
    }
    // Guards the count below: a run with no prompts proves little unless over 600 of its frames,
    // ten seconds, were spent in a started level.
    EXPECT_GT(levelFrames, 600) << "the run never got into play";
    EXPECT_EQ(promptFrames, 0);
    EXPECT_FALSE(Input::padInUse());
    game.stop();
}

TEST(PadPrompts, APadPressOnTheMenuPutsItsGlyphsOnTheButtonsItWouldPress) {
    GameDriver game(freshRun("prompts-pad", {{"tutorialState", 1}}));
    ASSERT_TRUE(game.start());
    ASSERT_TRUE(game.runUntil([&] { return game.buttonCalling("onStartButton") != nullptr; }, 10));
    game.frames(30);
    // Nothing is shown before the pad is touched, so the glyphs found below come from the press.
    EXPECT_TRUE(UiFocusNavigator::current()->prompts().empty());
    ScriptedPad pad(game);
    pad.press(PadButton::Down);
    std::vector<std::string> glyphs;
    for (const UiFocusNavigator::Prompt& p : UiFocusNavigator::current()->prompts())
        glyphs.emplace_back(p.glyph);
    // Sorted because the test is about which glyphs appear, not the order the navigator lists them
    // in.
    std::sort(glyphs.begin(), glyphs.end());
    EXPECT_EQ(glyphs, (std::vector<std::string>{"A", "START"}));
    game.stop();
}

// The same play runs twice with only the stored option changed. The pass without it shows that the
// shots in the other pass come from auto-fire and not from the stick or the level.
TEST(AutoFire, AStickHeldOnTargetsFiresWithoutTheFireButtonOnlyWithTheOption) {
    for (int autoFire : {0, 1}) {
        SCOPED_TRACE(autoFire ? "auto-fire on" : "auto-fire off");
        GameDriver game(freshRun("auto-fire-" + std::to_string(autoFire), {{"autoFire", autoFire}}));
        ASSERT_TRUE(game.start());
        ASSERT_TRUE(game.runUntil([&] { return game.buttonCalling("onStartButton") != nullptr; }, 10));
        game.frames(30);
        ScriptedPad pad(game);
        pad.press(PadButton::Down);
        ASSERT_TRUE(pad.focusOn("onStartButton"));
        pad.press(PadButton::Confirm);
        ASSERT_TRUE(game.runUntil([&] { return game.controller().gameState == GameState::LevelStarted; }, 15));
        LevelController* level = activeLevel(game);
        ASSERT_NE(level, nullptr);
        // Used only to find a target. Its beforeFrame and afterFrame are never called, so it does
        // not play the game itself.
        AutoPlayer eyes(game.engine(), [](const std::string&) {});
        int shotFrames = 0;
        // The stick alone steers onto what is there to shoot; the fire button is never touched.
        game.runUntil(
            [&] {
                // An idle level returns false and the wait goes on; any other state but Active
                // returns true, since the level is then over and there is nothing left to steer.
                if (level->levelState != LevelState::Active) return level->levelState != LevelState::Idle;
                Vector2 target, stick;
                if (eyes.aimPoint(target)) {
                    const Vector3 f = level->focalPosition();
                    const Vector2 off{target.x - f.x, target.y - f.y};
                    // The stick grows with the distance to the target and is full from 250 units
                    // on. At 125 units m is 0.5 and the stick 0.25 + 0.375 = 0.625; at 12.5 units
                    // or less it rests, so it does not jitter around the target.
                    const float m = std::min(off.magnitude() / 250.0f, 1.0f);
                    stick = off.normalized() * (m > 0.05f ? 0.25f + 0.75f * m : 0.0f);
                }
                Input::state().padStick(stick);
                shotFrames += level->isShooting;
                return false;
            },
            90);
        // The input state is shared by the whole process, so the stick is let go here or it would
        // still be held when the next pass starts.
        Input::state().padStick({});
        if (autoFire) {
            EXPECT_GT(shotFrames, 60);
            EXPECT_GT(game.eventsNamed("level_complete").size() + 0u, 0u) << "auto-fire alone did not win the level";
        } else {
            EXPECT_EQ(shotFrames, 0);
        }
        game.stop();
    }
}

TEST(AccessibilityOptions, WithEveryOptionOnTheBuiltInPlayersRunReportsTheSameGame) {
    // The options change how the game looks and how a pad or a hovering mouse aims, never what happens: the
    // built-in player, aiming by touch, plays the same levels to the same events with all of them on.
    std::vector<std::string> runs[2];
    for (int on = 0; on <= 1; ++on) {
        std::vector<std::pair<std::string, int>> stored;
        if (on)
            stored = {{"colorBlindSides", 1}, {"screenShake", 0}, {"reducedFlashes", 1},
                      {"autoFire", 1},        {"textScale", 150}, {"hitMarks", 0}};
        GameSessionOptions o = freshRun(on ? "a11y-all-on" : "a11y-all-off", stored);
        // Both runs get the same seed, which leaves the options as the intended difference between
        // them.
        o.seed = 3;
        GameDriver game(o);
        ASSERT_TRUE(game.start());
        AutoPlayer player(game.engine(), [](const std::string&) {});
        // 9000 frames, or 150 seconds of play at 60 frames a second, for both runs alike.
        for (int i = 0; i < 150 * 60; ++i) {
            player.beforeFrame();
            game.frames(1);
            player.afterFrame();
        }
        game.stop();
        for (Json line : game.analytics()) {
            line.set("real_time", Json());  // the wall clock differs between runs
            runs[on].push_back(line.dump());
        }
    }
    // Two empty or very short reports would also be equal, so the run must have finished at least
    // two levels before the comparison counts.
    int completed = 0;
    for (const std::string& line : runs[0])
        completed += line.find("\"level_complete\"") != std::string::npos;
    EXPECT_GE(completed, 2) << "the run is too short to show anything";
    // Compares the reports line by line, so an event that is missing, added, reordered or
    // different in any value but the clock fails.
    EXPECT_EQ(runs[0], runs[1]);
}
