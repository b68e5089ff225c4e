/*
 * Plays the result sequence of a won level on hand-built UI objects and checks the pay, the stars,
 * the buttons and the timing of the animations. CompletionWorld loads a one-stage level and fills
 * it with living and dead targets, and ScreenWorld adds the objects the timeline animates. A test
 * sets up a world, sets the player's record, starts the sequence and then steps frames to look at
 * chosen moments. The screen runs at a time scale of 0.1, so a scaled second takes 600 frames of
 * 1/60 s. That scale is global and has to go back to 1 after each case.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "level/LevelTestScene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player/Nomenklatura.h"
#include "ui/BaseCanvasController.h"
#include "ui/MissionCompleteScreen.h"
#include "ui/WeaponUnlockPanel.h"

namespace rl::test::levels {
namespace {

// A level with one stage of soldiers and props and the result screen's texts and money buttons.
struct CompletionWorld {
    // The scene holds the objects behind the pointers below, which stay null until setUpLevel has
    // loaded the level.
    LevelScene s;
    Text* deathCounter = nullptr;
    Text* caption = nullptr;
    Text* moneyValue = nullptr;
    Button* moneyContinue = nullptr;
    Button* moneyX3 = nullptr;
    GameObject* canvas = nullptr;

    // Gives every element a GameObject of its own, so that one can be hidden, scaled or moved
    // without touching another.
    template <class T>
    T* element(const char* name) {
        return s.scene.createObject(name)->addComponent<T>();
    }
    // Returns false only when the level fails to load, and the pointers are then still null, so
    // callers assert the result before they use the world.
    bool setUpLevel(int soldiers, int soldiersKilled, int props, int propsKilled) {
        if (!s.load(levelJson("Common", {StageLayout{}}))) return false;
        StageController& st = *s.stage(0);
        auto add = [&](std::vector<Ref<StageActor>>& list, int count, int killed) {
            for (int i = 0; i < count; ++i) {
                auto* a = s.scene.createObject("Target")->addComponent<StageTestActor>();
                // The first `killed` targets are dead: with 20 soldiers and 18 killed, only those
                // at i = 18 and 19 are alive.
                a->alive = i >= killed;
                a->counted = i % 2 == 0;  // the score counts every prop whatever its progress flag
                list.emplace_back(a);
            }
        };
        // Targets go straight into the stage's lists after the load, so the counts depend on these
        // numbers alone and not on tags or stage assets in the level.
        add(st.redManEnemies, soldiers, soldiersKilled);
        add(st.destroyableProps, props, propsKilled);
        canvas = s.scene.createObject("MissionComplete");
        // Starts hidden, so that finding it active later proves the sequence showed it.
        canvas->setActive(false);
        s.game->missionComplete->missionCompleteCanvas = canvas;
        // The chained assignments wire the same object into the screen and into the test's own
        // pointer.
        s.game->missionComplete->deathCounter = deathCounter = element<Text>("DeathCounter");
        s.game->missionComplete->missionCaption = caption = element<Text>("Caption");
        s.game->missionComplete->moneyValue = moneyValue = element<Text>("MoneyValue");
        s.game->missionComplete->moneyContinueButton = moneyContinue = element<Button>("MoneyContinue");
        s.game->missionComplete->moneyX3Button = moneyX3 = element<Button>("MoneyX3");
        return true;
    }
};
// Restores the time scale even when a failed ASSERT leaves the test before its own reset.
struct Completion : testing::Test {
    void TearDown() override { LevelScene::setTimeScale(1); }
};

}  // namespace

// The pay is the destroyed share of 100, with soldiers and props counted together: 18 + 4 = 22 of
// 25 is 0.88, so 88. A level with nothing destroyed still completes and pays 0.
TEST_F(Completion, TheLevelPaysItsShareOfDestroyedTargetsAndThreeStarsOnlyForAll) {
    struct Case {
        int soldiers, soldiersKilled, props, propsKilled;
        int money;
        const char* counter;
        bool threeStars;
    };
    for (const Case& c : {Case{20, 18, 5, 4, 88, "22/25", false}, Case{20, 20, 5, 5, 100, "25/25", true},
                          Case{3, 0, 0, 0, 0, "0/3", false}}) {
        SCOPED_TRACE(c.counter);
        CompletionWorld w;
        ASSERT_TRUE(w.setUpLevel(c.soldiers, c.soldiersKilled, c.props, c.propsKilled)) << w.s.problems;
        w.s.level->playCompletionSequence();
        EXPECT_EQ(w.s.game->levelMoney, c.money);
        EXPECT_EQ(w.deathCounter->text, c.counter);
        EXPECT_EQ(w.moneyValue->text, std::to_string(c.money));
        EXPECT_EQ(w.s.level->show3Stars, c.threeStars);
        EXPECT_TRUE(w.canvas->activeSelf());
        EXPECT_FLOAT_EQ(Time::timeScale(), 0.1f);
        // At a scale of 0.1, a fixed step of 0.002 scaled seconds is one physics step every 0.02
        // real seconds.
        EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.002f);
        // Without this the next case would load and start its level in slow motion.
        LevelScene::setTimeScale(1);
    }
}

TEST_F(Completion, TheFirstLevelOffersNoTripleRewardAndShowsItsContinueButtonSooner) {
    struct Case {
        int levels;
        float continueAt;  // scaled seconds after the title's drop
        bool x3;
        const char* caption;
    };
    for (const Case& c : {Case{1, 0.45f, false, "MISSION 0"}, Case{4, 0.7f, true, "MISSION 3"}}) {
        SCOPED_TRACE(c.levels);
        CompletionWorld w;
        ASSERT_TRUE(w.setUpLevel(4, 4, 0, 0)) << w.s.problems;
        // Has to be set before the sequence starts, since the caption is already compared right
        // after that call.
        w.s.player->overalLevelsCount = c.levels;
        w.s.level->playCompletionSequence();
        EXPECT_EQ(w.caption->text, c.caption);
        // Both buttons were created active, so the sequence itself must hide them at its start.
        EXPECT_FALSE(w.moneyContinue->gameObject()->activeSelf());
        EXPECT_FALSE(w.moneyX3->gameObject()->activeSelf());
        // Ten real frames per scaled 1/60 s: the continue button comes at (0.15 + at) scaled seconds.
        const float realSeconds = (0.15f + c.continueAt) * 10;
        // For the first level (0.15 + 0.45) * 10 is 6 real seconds, about 360 frames; for the
        // other it is 8.5 seconds, about 510. The check looks six frames before that moment and
        // six after it, which leaves room for rounding.
        w.s.frames(static_cast<int>(realSeconds * 60) - 6);
        EXPECT_FALSE(w.moneyContinue->gameObject()->activeSelf());
        w.s.frames(12);
        EXPECT_TRUE(w.moneyContinue->gameObject()->activeSelf());
        EXPECT_TRUE(w.moneyContinue->interactable);
        // The triple button is checked at the same moment: where it is offered, it is there no
        // later than the continue button.
        EXPECT_EQ(w.moneyX3->gameObject()->activeSelf(), c.x3);
        LevelScene::setTimeScale(1);
    }
}

namespace {

// Every element of the mission-complete screen the timeline animates, as separate objects.
struct ScreenWorld : CompletionWorld {
    // Null until setUp has run. `cont` and `replay` are other buttons than the moneyContinue and
    // moneyX3 of the base world.
    Image *fade = nullptr, *starsBG = nullptr, *stars[3] = {}, *clearOn = nullptr, *clearOnCentral = nullptr,
          *glow = nullptr, *sparkles = nullptr, *cannon = nullptr;
    GameObject *chevron = nullptr, *panel = nullptr, *unlockPanel = nullptr, *nameLabel = nullptr;
    RectTransform *title = nullptr, *panelRect = nullptr;
    Button *cont = nullptr, *replay = nullptr, *equip = nullptr;
    Text* percents = nullptr;

    // Adds no props, so the soldiers alone decide the stars. The base setup has to come first,
    // because it loads the level that the wiring below builds on.
    bool setUp(int soldiers, int killed) {
        if (!setUpLevel(soldiers, killed, 0, 0)) return false;
        GameControllerScript& g = *s.game;
        g.nomenklatura = g.gameObject()->addComponent<Nomenklatura>();
        g.missionComplete->fadeImage = fade = element<Image>("Fade");
        g.missionComplete->StarsBG = starsBG = element<Image>("StarsBG");
        const char* names[] = {"Star1", "Star2", "Star3"};
        for (int i = 0; i < 3; ++i)
            stars[i] = element<Image>(names[i]);
        g.missionComplete->star1 = stars[0];
        g.missionComplete->star2 = stars[1];
        g.missionComplete->star3 = stars[2];
        g.missionComplete->clearOnImage = clearOn = element<Image>("ClearOn");
        g.missionComplete->clearOnImageCentral = clearOnCentral = element<Image>("ClearOnCentral");
        g.missionComplete->BGGlow = glow = element<Image>("BGGlow");
        g.missionComplete->Sparkles = sparkles = element<Image>("Sparkles");
        g.missionComplete->Shevron = chevron = s.scene.createObject("Shevron");
        GameObject* titleObject = s.scene.createObject("Title");
        title = titleObject->addComponent<RectTransform>();
        // The resting height. Clearing the screen raises the title by 1000 to 1600, and the drop
        // brings it back to 600.
        title->anchoredPosition = {0, 600};
        g.missionComplete->titleImage = titleObject->addComponent<Image>();
        g.missionComplete->moneyPanel = panel = s.scene.createObject("MoneyPanel");
        panelRect = panel->addComponent<RectTransform>();
        // Only x is animated in the checks: the panel goes out by one screen width and slides back
        // to 0.
        panelRect->anchoredPosition = {0, -200};
        g.missionComplete->continueButton = cont = element<Button>("Continue");
        g.missionComplete->replayButton = replay = element<Button>("Replay");
        GameObject* weaponPanel = s.scene.createObject("UnlockWeaponPanel");
        weaponPanel->addComponent<CanvasGroup>();
        g.weaponUnlock->UnlockWeaponPanel = weaponPanel;
        g.weaponUnlock->CannonImage = cannon = element<Image>("CannonImage");
        g.weaponUnlock->cannonNameLabel = nameLabel = s.scene.createObject("CannonName");
        g.weaponUnlock->EquipWeaponButton = equip = element<Button>("Equip");
        g.weaponUnlock->weaponUnlockPercentsLabel = percents = element<Text>("Percents");
        auto* base = element<BaseCanvasController>("BaseCanvas");
        g.baseCanvasController = base;
        base->unlockPanelController = unlockPanel = s.scene.createObject("UnlockPanel");
        return true;
    }
    // Frames of 1/60 s real time; the screen runs at a time scale of 0.1.
    void scaledSeconds(float seconds) { s.frames(static_cast<int>(std::lround(seconds * 10 * 60))); }
};

}  // namespace

TEST_F(Completion, TheScreenStartsClearedAndItsTimelineBringsTheStarsTitleAndMoneyPanelIn) {
    // Runs with 3 of 4 soldiers destroyed and then with all 4, since the third star is the part of
    // the timeline that depends on the score.
    for (const bool all : {false, true}) {
        SCOPED_TRACE(all ? "every soldier destroyed" : "one soldier left");
        ScreenWorld w;
        ASSERT_TRUE(w.setUp(4, all ? 4 : 3)) << w.s.problems;
        w.s.player->overalLevelsCount = 3;
        // The cleared state is checked without a frame in between, so the call itself has to do
        // the clearing; otherwise the finished screen could flash up first.
        w.s.level->playCompletionSequence();

        // Cleared at once: buttons at scale zero, stars off, chevron hidden, panel off screen, title raised.
        EXPECT_EQ(w.cont->transform().localScale(), Vector3{});
        EXPECT_EQ(w.replay->transform().localScale(), Vector3{});
        for (Image* star : w.stars)
            EXPECT_FALSE(star->enabled());
        EXPECT_FALSE(w.chevron->activeSelf());
        EXPECT_FALSE(w.unlockPanel->activeSelf());
        EXPECT_FLOAT_EQ(w.fade->color.a, 0);
        // One full screen width to the right of its resting place, whatever the screen size is.
        EXPECT_FLOAT_EQ(w.panelRect->anchoredPosition.x, Canvas::screenSize().x);
        EXPECT_FLOAT_EQ(w.title->anchoredPosition.y, 1600);

        // The drop takes 0.15 scaled seconds, so 0.16 lands just after it.
        w.scaledSeconds(0.16f);  // the title has dropped back and the timeline began
        EXPECT_FLOAT_EQ(w.title->anchoredPosition.y, 600);
        // At 0.66 scaled seconds in total, the animations checked below have reached their end
        // values.
        w.scaledSeconds(0.5f);
        EXPECT_NEAR(w.fade->color.a, 0.8f, 1e-3f);
        EXPECT_TRUE(w.chevron->activeSelf());
        EXPECT_NEAR(w.chevron->transform().localScale().x, 1, 1e-3f);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            // The first two stars show even with a soldier left; the third needs every target
            // destroyed.
            const bool shown = i < 2 || all;
            EXPECT_EQ(w.stars[i]->enabled(), shown);
            if (shown) {
                EXPECT_NEAR(w.stars[i]->color.a, 1, 1e-3f);
                EXPECT_NEAR(w.stars[i]->transform().localScale().x, 1, 1e-3f);
            }
        }
        EXPECT_TRUE(w.clearOn->enabled());
        EXPECT_NEAR(w.clearOn->transform().localScale().x, 1, 1e-3f);
        EXPECT_NEAR(w.starsBG->color.a, 0.4f, 1e-3f);
        EXPECT_NEAR(w.sparkles->color.a, 1, 1e-3f);
        EXPECT_NEAR(w.panelRect->anchoredPosition.x, 0, 1e-2f);
        // The glow keeps turning.
        const float turned = w.glow->transform().localEulerAngles().z;
        w.scaledSeconds(1);
        EXPECT_GT(std::abs(w.glow->transform().localEulerAngles().z - turned), 10);
        LevelScene::setTimeScale(1);
    }
}

// Calls the weapon panel directly instead of going through the whole sequence. The slot's old
// value decides the case: from 0 the weapon keeps filling, while from 99 one level's step opens
// it, which shows the equip button and doubles the wait for continue from 0.15 to 0.3.
TEST_F(Completion, TheWeaponMeterCountsUpUnderTheWeaponsNameAndAnUnlockShowsTheEquipButtonAndDelaysContinue) {
    struct Case {
        int before;  // weapon slot 1's unlock value before this level
        bool unlocks;
        float continueDelay;
    };
    // One level's worth of progress: the record's step decides whether this level opens the weapon.
    for (const Case& c : {Case{0, false, 0.15f}, Case{99, true, 0.3f}}) {
        SCOPED_TRACE(c.before);
        ScreenWorld w;
        ASSERT_TRUE(w.setUp(2, 2)) << w.s.problems;
        // Set before the call, which both shows the old value and adds this level's progress to
        // the record.
        w.s.player->weaponsUnlock.weaponsUnlockArray[1] = c.before;
        w.s.level->showWeapon1UnlockPanel();
        // The label starts from the value before this level and counts up from there.
        EXPECT_EQ(w.percents->text, std::to_string(c.before) + "%");
        // Read after the call, so it already holds this level's progress.
        const int after = w.s.player->returnWeaponCurrentUnlockValue(1);
        // An open weapon is recorded as 200, not 100, so the value also tells an unlock from a
        // full meter.
        EXPECT_EQ(after == 200, c.unlocks);
        EXPECT_TRUE(w.nameLabel->activeSelf());  // the card names its weapon, filling or open
        EXPECT_EQ(w.equip->gameObject()->activeSelf(), c.unlocks);

        LevelScene::setTimeScale(0.1f);  // as the result screen runs
        // Looks 0.02 scaled seconds before the button is due: at 0.13 for the filling weapon and
        // at 0.28 for the opened one. The next step goes 0.15 further, by when the button has
        // grown to full size.
        w.scaledSeconds(c.continueDelay - 0.02f);
        EXPECT_EQ(w.cont->transform().localScale(), Vector3{});
        w.scaledSeconds(0.15f);
        EXPECT_NEAR(w.cont->transform().localScale().x, 1, 1e-3f);
        // The panel stays up after the button has come, and the count has had time to finish.
        w.scaledSeconds(0.3f);
        EXPECT_TRUE(w.s.game->weaponUnlock->UnlockWeaponPanel->activeSelf());
        // The meter shows at most 100 %, which an unlock reaches.
        EXPECT_NEAR(w.s.game->weaponImageUnlockCounter, static_cast<float>(std::min(after, 100)), 1e-3f);
        LevelScene::setTimeScale(1);
    }
}

}  // namespace rl::test::levels
