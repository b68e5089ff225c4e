#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/GameControllerScript.h"
#include "platform/tween/Tweens.h"
#include "player/PlayerMC.h"
#include "ui/MainMenuCanvasController.h"
#include "ui/UiWorld.h"

using namespace rl;

namespace {

constexpr float screenWidth = 1080;

// The main menu wired as in the main scene: three side buttons, the money counter and three bonus buttons, and a
// game controller (its start-up switched off) with a player record.
class MainMenu : public test::UiWorld {
protected:
    MainMenu() {
        GameObject* root = scene().createObject("GameController");
        game = root->addComponent<GameControllerScript>();
        game->setEnabled(false);  // only its data is used here
        player = root->addComponent<PlayerMC>();
        game->playerMC = player;
        game->bonusLevelPaths = {"levels/bonus/a", "levels/bonus/b", "levels/bonus/c"};

        GameObject* c = canvas("MainMenu");
        weapon = element(c, "Weapon", {-400, 200});
        copter = element(c, "Copter", {400, 200});
        shop = element(c, "Shop", {-400, 0});
        moneyBG = element(c, "MoneyBG", {300, 800});
        label = text(moneyBG, "Money");
        for (int i = 0; i < 3; ++i) {
            GameObject* b = element(c, "Bonus" + std::to_string(i), {300, -300 - 100.0f * i});
            b->setActive(false);
            bonus.push_back(b);
        }
        GameObject* menuObject = scene().createObject("MainMenuController", &c->transform());
        menu = menuObject->addComponent<MainMenuCanvasController>();
        menu->gameController = game;
        menu->changeWeaponMainButton = weapon;
        menu->changeCopterMainButton = copter;
        menu->shopMainButton = shop;
        menu->mainMenuMoneyBG = moneyBG;
        menu->mainMenuMoneyLabel = label;
        for (GameObject* b : bonus)
            menu->bonusLevelButtons.emplace_back(b);
        menu->awake();  // again, now that its fields are set as the loader would have them
    }

    GameObject* side(const std::string& name) const {
        return name == "Weapon" ? weapon : name == "Copter" ? copter : shop;
    }
    // The value the counter shows.
    int shown() const { return std::stoi(label->text); }

    GameControllerScript* game = nullptr;
    PlayerMC* player = nullptr;
    MainMenuCanvasController* menu = nullptr;
    GameObject *weapon, *copter, *shop, *moneyBG;
    Text* label = nullptr;
    std::vector<GameObject*> bonus;
};

// Money counter.

struct MoneyCase {
    int from, to;
    float seconds;
};

TEST_F(MainMenu, TheMoneyCounterTakesTheTimeOfItsDirectionAndSize) {
    const MoneyCase cases[] = {
        {300, 150, 0.2f},                   // a spend runs down quickly
        {1000, 999, 0.2f}, {0, 249, 0.6f},  // a small gain
        {100, 100, 0.6f},  {0, 250, 1.0f},  // a big gain
        {50, 5050, 1.0f},
    };
    for (const MoneyCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        EXPECT_FLOAT_EQ(MainMenuCanvasController::moneyCountSeconds(c.from, c.to), c.seconds);
        menu->actualiseMainMoneyUI(c.from, c.to, true, 0);
        const int frameCount = static_cast<int>(std::lround(c.seconds * 60));
        frames(frameCount - 1);
        EXPECT_TRUE(Tweens::isTweening(label)) << "finished early";
        const int lo = std::min(c.from, c.to), hi = std::max(c.from, c.to);
        EXPECT_GE(shown(), lo);
        EXPECT_LE(shown(), hi);
        frames(2);
        EXPECT_FALSE(Tweens::isTweening(label)) << "still counting";
        EXPECT_EQ(label->text, std::to_string(c.to));
    }
}

TEST_F(MainMenu, TheCounterShowsWholeNumbersStepByStepFromTheOldAmount) {
    menu->actualiseMainMoneyUI(0, 1000, true, 0);
    int last = -1;
    bool between = false;
    for (int i = 0; i < 61; ++i) {
        frames(1);
        ASSERT_EQ(label->text.find_first_not_of("0123456789"), std::string::npos) << label->text;
        EXPECT_GE(shown(), last);
        last = shown();
        between = between || (last > 0 && last < 1000);
    }
    EXPECT_TRUE(between);
    EXPECT_EQ(shown(), 1000);
}

TEST_F(MainMenu, AnAmountWrittenAtOnceStopsACountStillRunning) {
    menu->actualiseMainMoneyUI(0, 1000, true, 0);
    run(0.3);
    menu->actualiseMainMoneyUI(1000, 500, false, 0);
    EXPECT_EQ(label->text, "500");
    run(1.0);
    EXPECT_EQ(label->text, "500");

    // A second count replaces the first one too.
    menu->actualiseMainMoneyUI(500, 900, true, 0);
    run(0.1);
    menu->actualiseMainMoneyUI(900, 800, true, 0);
    run(1.0);
    EXPECT_EQ(label->text, "800");
}

// Bonus-level button.

TEST(MainMenuBonusIndex, TheButtonIsTheBonusIndexModuloTheNumberOfBonusLevels) {
    struct Case {
        int index, count, expected;
    };
    const Case cases[] = {{0, 3, 0}, {4, 3, 1}, {3, 3, 0}, {5, 3, 2}, {7, 1, 0}, {-1, 3, 2}, {2, 0, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(MainMenuCanvasController::bonusButtonIndex(c.index, c.count), c.expected)
            << c.index << " of " << c.count;
}

struct BonusCase {
    int overalLevels, counter, nextIndex;
    int expectedButton;  // -1: none
};

TEST_F(MainMenu, TheBonusButtonOfTheNextBonusLevelSlidesInOnlyWhenABonusLevelIsDue) {
    const BonusCase cases[] = {
        {5, 6, 0, -1},                 // not yet due
        {6, 6, 0, 0},   {9, 6, 4, 1},  // three bonus levels, index 4
        {12, 12, 2, 2}, {3, 12, 2, -1},
    };
    for (const BonusCase& c : cases) {
        SCOPED_TRACE("levels " + std::to_string(c.overalLevels) + " counter " + std::to_string(c.counter) + " index " +
                     std::to_string(c.nextIndex));
        bonus[0]->setActive(true);  // left over from an earlier visit
        player->overalLevelsCount = c.overalLevels;
        player->nextBonusLevelCounter = c.counter;
        player->nextBonusLevelIndex = c.nextIndex;
        menu->actualiseBonusLevelButtons();
        for (GameObject* b : bonus)
            EXPECT_FALSE(b->activeSelf()) << b->name() << " was not hidden first";

        run(0.95);
        for (GameObject* b : bonus)
            EXPECT_FALSE(b->activeSelf()) << b->name() << " came before 1 s";
        frames(4);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(bonus[i]->activeSelf(), i == c.expectedButton) << bonus[i]->name();
        if (c.expectedButton >= 0) {
            GameObject* b = bonus[static_cast<size_t>(c.expectedButton)];
            const Vector2 place{300, -300 - 100.0f * c.expectedButton};
            EXPECT_GT(anchored(b).x, place.x + 0.3f * screenWidth) << "comes from the right";
            run(1.0);
            EXPECT_NEAR(anchored(b).x, place.x, 1e-3f);
            EXPECT_NEAR(anchored(b).y, place.y, 1e-3f);
        }
        menu->hideBonusLevelsButtons();
    }
}

TEST_F(MainMenu, WithoutBonusLevelsNoBonusButtonIsShown) {
    game->bonusLevelPaths.clear();
    player->overalLevelsCount = 10;
    menu->actualiseBonusLevelButtons();
    run(2.5);
    for (GameObject* b : bonus)
        EXPECT_FALSE(b->activeSelf());
}

TEST_F(MainMenu, AMissingBonusButtonIsReportedAndNothingElseShows) {
    menu->bonusLevelButtons.pop_back();
    player->overalLevelsCount = 6;
    player->nextBonusLevelIndex = 2;
    menu->actualiseBonusLevelButtons();
    run(2.5);
    EXPECT_TRUE(loggedAt(LogLevel::Warning, "bonusLevelButtons has no button for bonus level 2"));
    for (GameObject* b : bonus)
        EXPECT_FALSE(b->activeSelf());
}

// Side buttons.

struct SideCase {
    const char* name;
    void (MainMenuCanvasController::*visible)(bool, bool, float);
    float fromWidths;  // negative: from the left
};

const SideCase sideCases[] = {
    {"Weapon", &MainMenuCanvasController::changeWeaponButtonVisible, -0.4f},
    {"Copter", &MainMenuCanvasController::changeCopterButtonVisible, 0.4f},
    {"Shop", &MainMenuCanvasController::changeShopButtonVisible, -0.4f},
};

TEST_F(MainMenu, ASideButtonAppearsAfterItsDelayAndSlidesIntoItsPlaceFromItsSide) {
    for (const SideCase& c : sideCases) {
        SCOPED_TRACE(c.name);
        GameObject* b = side(c.name);
        const Vector2 place = anchored(b);
        (menu->*c.visible)(false, false, 0);
        EXPECT_FALSE(b->activeSelf()) << "hidden at once";

        (menu->*c.visible)(true, true, 0.7f);
        run(0.65);
        EXPECT_FALSE(b->activeSelf()) << "shown before its delay";
        frames(4);
        ASSERT_TRUE(b->activeSelf());
        const float offset = anchored(b).x - place.x;
        EXPECT_GT(offset * c.fromWidths, 0) << "comes from the wrong side";
        EXPECT_GT(std::abs(offset), 0.3f * screenWidth);
        EXPECT_LE(std::abs(offset), 0.4f * screenWidth + 1e-3f);
        run(0.4);
        EXPECT_EQ(anchored(b), place);

        // Showing a visible button with animation plays the slide again.
        (menu->*c.visible)(true, true, 0);
        frames(1);
        EXPECT_GT(std::abs(anchored(b).x - place.x), 0.3f * screenWidth);
        run(0.5);
        EXPECT_EQ(anchored(b), place);
    }
}

TEST_F(MainMenu, HidingAButtonCancelsASlideStillWaitingOrRunning) {
    for (const SideCase& c : sideCases) {
        SCOPED_TRACE(c.name);
        GameObject* b = side(c.name);
        const Vector2 place = anchored(b);
        (menu->*c.visible)(false, false, 0);
        (menu->*c.visible)(true, true, 0.7f);
        run(0.2);
        (menu->*c.visible)(false, false, 0);  // the shop opened meanwhile
        run(1.5);
        EXPECT_FALSE(b->activeSelf()) << "a pending slide brought it back";

        (menu->*c.visible)(true, true, 0);
        run(0.2);
        (menu->*c.visible)(true, false, 0);  // shown at once, mid-slide
        EXPECT_EQ(anchored(b), place);
        run(0.5);
        EXPECT_EQ(anchored(b), place);
        EXPECT_TRUE(b->activeSelf());
    }
}

// Refused purchase.

TEST_F(MainMenu, TheMoneyShakeMovesTheCounterForHalfASecondAndPutsItBack) {
    const Vector2 place = anchored(moneyBG);
    menu->shakeMainMoney();
    float furthest = 0;
    for (int i = 0; i < 27; ++i) {
        frames(1);
        const float d = Vector2::distance(anchored(moneyBG), place);
        furthest = std::max(furthest, d);
        EXPECT_LE(d, 10.0f + 1e-3f);
    }
    EXPECT_GT(furthest, 1.0f) << "the shake is not visible on the UI";
    frames(5);
    EXPECT_EQ(anchored(moneyBG), place);

    // Refusals in a row never walk the counter away from its place.
    for (int i = 0; i < 4; ++i) {
        menu->shakeMainMoney();
        frames(7);
    }
    run(0.6);
    EXPECT_EQ(anchored(moneyBG), place);
}

}  // namespace
