// Charging the airstrike with kills, the panel's redraw and the hint, and showing and hiding the panel.
#include <gtest/gtest.h>

#include <string>

#include "airstrike/AirstrikeScene.h"
#include "platform/camera/Screen.h"

namespace rl::test::airstrike {
namespace {

// Feeds kills to the level and redraws to the panel of a StrikeScene, then reads the charge, the
// icons, the hint and the canvas. A kill raises airstrikeFillCounter, grants an airstrike once the
// charge reaches 1 and redraws the panel. The redraw depends on the amount the fill image showed
// before as well as on the new charge, so tests set both. Tests of an unlocked panel build a
// second scene, because the unlock must be set before load() and the fixture's level is already
// loaded locked.
struct Charging : testing::Test {
    StrikeScene w;
    void SetUp() override { ASSERT_TRUE(w.load()) << w.s.problems; }
};
using Panel = Charging;

}  // namespace

TEST_F(Charging, KillsFillTheChargeInSinglePrecisionSoTheHundredAndFirstSoldierOrThirtyFourthPropFillsIt) {
    struct Case {
        const char* kind;
        float value;
        int killsToFill;
    };
    // A hundred steps of 0.01f stop at about 0.9999993, just short of 1, so the 101st soldier
    // fills the charge. For props, 33 steps give about 0.99 and the 34th about 1.02.
    for (const Case& c : {Case{"soldier", 0.01f, 101}, Case{"prop", 0.03f, 34}}) {
        SCOPED_TRACE(c.kind);
        // Both cases share one scene, and the soldier case ends with a charge of about 1.61 and
        // one airstrike.
        w.game->airstrikeFillCounter = 0;
        w.game->airstrikesAvailable = 0;
        // Counting from 1 makes one kill fewer than needed, which leaves the deciding kill to the
        // call after the checks.
        for (int i = 1; i < c.killsToFill; ++i)
            w.level->enemyKilledOrPropDestroyed(c.value);
        EXPECT_LT(w.game->airstrikeFillCounter, 1.0f);
        EXPECT_EQ(w.game->airstrikesAvailable, 0);
        w.level->enemyKilledOrPropDestroyed(c.value);
        EXPECT_GE(w.game->airstrikeFillCounter, 1.0f);
        EXPECT_EQ(w.game->airstrikesAvailable, 1);
        // More kills raise the charge further but never make a second airstrike.
        for (int i = 0; i < 60; ++i)
            w.level->enemyKilledOrPropDestroyed(c.value);
        EXPECT_GT(w.game->airstrikeFillCounter, 1.5f);
        EXPECT_EQ(w.game->airstrikesAvailable, 1);
        // The image stops at 1 while the counter behind it runs on past 1.5.
        EXPECT_FLOAT_EQ(w.fill->fillAmount(), 1);
    }
    // The exact single-precision sum the edge of the rule rests on.
    float sum = 0;
    for (int i = 0; i < 100; ++i)
        sum += 0.01f;
    // The comparison allows four units in the last place, about 2.4e-7 here, so a sum that had
    // reached 1 would fail it.
    EXPECT_FLOAT_EQ(sum, 0.9999993f);
}

TEST_F(Charging, AKillDoesNotTakeAwayAirstrikesTheLevelGranted) {
    StrikeScene granted;
    ASSERT_TRUE(granted.load(R"(, "initialAirstrikesCount": 2)")) << granted.s.problems;
    EXPECT_EQ(granted.game->airstrikesAvailable, 2);
    granted.level->enemyKilledOrPropDestroyed(0.01f);
    EXPECT_EQ(granted.game->airstrikesAvailable, 2);
    // A level that grants airstrikes starts with a full charge of 1, and the kill adds 0.01 to it.
    // Setting the count to 1 on a full charge would have cut the granted 2.
    EXPECT_FLOAT_EQ(granted.game->airstrikeFillCounter, 1.01f);
}

TEST_F(Panel, TheRedrawSwitchesIconsWhenTheChargeFillsOrEmptiesAndShowsTheHintOnlyOnTheAirstrikeLevelsFirstStage) {
    struct Case {
        const char* name;
        float fillBefore;
        float charge;
        int available;
        bool airstrikeLevel;
        int stageIndex;
        bool iconsBefore;  // every icon and the hint start in this state
        bool ad, strike, bw, hintShown;
    };
    // Going from below 1 to 1 or more turns the strike icon on and the other two off, and sets the
    // hint by level and stage. Full before and after leaves everything as it was, which is why the
    // fourth row keeps all four on. A charge below 1 shows the ad and grey icons even when nothing
    // was crossed, as from 0.3 to 0.5.
    const Case cases[] = {
        {"just full on the first stage", 0.5f, 1.0f, 1, true, 0, false, false, true, false, true},
        {"just full on a later stage", 0.99f, 1.02f, 1, true, 1, true, false, true, false, false},
        {"just full on another level", 0.2f, 1.0f, 1, false, 0, true, false, true, false, false},
        {"full before and after", 1.0f, 1.3f, 1, true, 0, true, true, true, true, true},
        {"emptied by a strike", 1.0f, 0.0f, 0, true, 0, false, true, false, true, false},
        {"still filling", 0.3f, 0.5f, 0, true, 0, false, true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w.level->isAirstrikeLevel = c.airstrikeLevel;
        w.level->currentStageIndex = c.stageIndex;
        w.fill->setFillAmount(c.fillBefore);
        for (GameObject* o : {w.adIcon, w.strikeIcon, w.bwIcon, w.hint})
            o->setActive(c.iconsBefore);
        // Switched on first, so that finding it off at the end proves the redraw hides it; its
        // text and colour are still updated.
        w.counter->gameObject()->setActive(true);
        w.game->airstrikeFillCounter = c.charge;
        w.game->airstrikesAvailable = c.available;

        w.game->updateAirstrikeUI();

        EXPECT_EQ(w.adIcon->activeSelf(), c.ad);
        EXPECT_EQ(w.strikeIcon->activeSelf(), c.strike);
        EXPECT_EQ(w.bwIcon->activeSelf(), c.bw);
        EXPECT_EQ(w.hint->activeSelf(), c.hintShown);
        EXPECT_FLOAT_EQ(w.fill->fillAmount(), std::min(c.charge, 1.0f));
        EXPECT_EQ(w.counter->text, std::to_string(c.available));
        // With no airstrike the number turns mid-grey, 128/255 or about 0.5 in each channel, and
        // stays fully opaque.
        const float face = c.available > 0 ? 1.0f : 128.0f / 255.0f;
        EXPECT_FLOAT_EQ(w.counter->color.r, face);
        EXPECT_FLOAT_EQ(w.counter->color.g, face);
        EXPECT_FLOAT_EQ(w.counter->color.b, face);
        EXPECT_FLOAT_EQ(w.counter->color.a, 1);
        EXPECT_FALSE(w.counter->gameObject()->activeSelf());
    }
}

TEST_F(Panel, ChargingFromEmptyOnTheAirstrikeLevelShowsTheHintAtTheKillThatFillsIt) {
    w.level->isAirstrikeLevel = true;
    // Gives the panel its below-full look first, so the icons have something to switch from at the
    // filling kill.
    w.game->updateAirstrikeUI();  // the empty panel
    for (int i = 0; i < 100; ++i)
        w.level->enemyKilledOrPropDestroyed(0.01f);
    EXPECT_TRUE(w.bwIcon->activeSelf());
    EXPECT_FALSE(w.strikeIcon->activeSelf());
    EXPECT_FALSE(w.hint->activeSelf());
    w.level->enemyKilledOrPropDestroyed(0.01f);
    EXPECT_TRUE(w.strikeIcon->activeSelf());
    EXPECT_FALSE(w.bwIcon->activeSelf());
    EXPECT_TRUE(w.hint->activeSelf());
    // Once full, later kills leave a hidden hint hidden.
    w.hint->setActive(false);
    w.level->enemyKilledOrPropDestroyed(0.01f);
    EXPECT_FALSE(w.hint->activeSelf());
}

TEST_F(Panel, ALockedLevelNeverShowsThePanel) {
    ASSERT_FALSE(w.level->isAirstrikeUnlocked);
    // Showing the panel would hide this label, so it staying on proves that the locked level
    // changed nothing.
    w.notReady->gameObject()->setActive(true);
    w.level->activateAirstrikeUI(false, 0);
    w.level->activateAirstrikeUI(true, 4);
    EXPECT_FALSE(w.canvas->activeSelf());
    EXPECT_TRUE(w.notReady->gameObject()->activeSelf());
    // A refused show must not use up the one slide-in that the flag guards.
    EXPECT_FALSE(w.level->airstrikeUIWasActivated);
}

TEST_F(Panel, ShowingThePanelHidesTheWarningSetsTheCounterAndRedrawsIt) {
    StrikeScene u;
    // Has to come before load(), where the level takes over the unlock.
    u.game->airstrikeUnlocked = 1;
    ASSERT_TRUE(u.load());
    ASSERT_TRUE(u.level->isAirstrikeUnlocked);
    u.notReady->gameObject()->setActive(true);
    // One airstrike with a charge of 0.4 is a mixed state on purpose: the counter must follow the
    // count and the image the charge.
    u.game->airstrikesAvailable = 1;
    u.game->airstrikeFillCounter = 0.4f;
    u.level->activateAirstrikeUI(false, 0);
    EXPECT_TRUE(u.canvas->activeSelf());
    EXPECT_FALSE(u.notReady->gameObject()->activeSelf());
    EXPECT_EQ(u.counter->text, "1");
    EXPECT_FLOAT_EQ(u.fill->fillAmount(), 0.4f);
    // A show without animation leaves the slide-in for a later animated one.
    EXPECT_FALSE(u.level->airstrikeUIWasActivated);

    u.level->hideAirstrikeUI();
    EXPECT_FALSE(u.canvas->activeSelf());
}

TEST_F(Panel, TheFirstAnimatedShowSlidesInFromTheRightAfterItsDelayAndLaterShowsDoNot) {
    StrikeScene u;
    u.game->airstrikeUnlocked = 1;
    ASSERT_TRUE(u.load());
    auto* rect = u.canvas->getComponent<RectTransform>();
    // Read before the show, because the animated show moves the panel aside at once.
    const Vector2 home = rect->position();
    const float shift = 0.3f * static_cast<float>(Screen::width());

    u.level->activateAirstrikeUI(true, 1);
    EXPECT_TRUE(u.level->airstrikeUIWasActivated);
    EXPECT_NEAR(rect->position().x, home.x + shift, 1e-3f);
    // The checks fall at 0.95, 1.45 and 3.05 s of game time. The panel must still wait at the
    // first, be moving at the second and have arrived by the third, so a change to the delay or
    // the slide must keep to these bounds.
    u.runGame(0.95);
    EXPECT_NEAR(rect->position().x, home.x + shift, 1e-3f);  // still waiting
    u.runGame(0.5);
    EXPECT_LT(rect->position().x, home.x + shift - 1);  // on its way
    u.runGame(1.6);
    EXPECT_NEAR(rect->position().x, home.x, 1e-2f);
    EXPECT_NEAR(rect->position().y, home.y, 1e-2f);

    // Hiding does not clear the flag, so the next animated show puts the panel straight at its
    // place.
    u.level->hideAirstrikeUI();
    u.level->activateAirstrikeUI(true, 1);
    EXPECT_NEAR(rect->position().x, home.x, 1e-2f);
    u.runGame(0.5);
    EXPECT_NEAR(rect->position().x, home.x, 1e-2f);
}

TEST_F(Panel, AStageStartShowsThePanelAndLosingTheCopterHidesIt) {
    StrikeScene u;
    u.game->airstrikeUnlocked = 1;
    ASSERT_TRUE(u.load());
    u.soldier({10, 0, 40});
    // The test never calls activateAirstrikeUI itself; the set flag shows that the stage start
    // asked for the animated show.
    ASSERT_TRUE(u.startActive());
    EXPECT_TRUE(u.canvas->activeSelf());
    EXPECT_TRUE(u.level->airstrikeUIWasActivated);
    u.level->onCopterDestroed();
    EXPECT_FALSE(u.canvas->activeSelf());
}

}  // namespace rl::test::airstrike
