// The weapon-change screen in the shipped game: cards drawn from the record, unlocks paid once or refused, videos
// that pay or are closed early, upgrades up to the cap and the level-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ui/FingerCanvasController.h"
#include "ui/SpendingGame.h"
#include "weapons/CopterScript.h"

using namespace rl;
using namespace rl::test;

namespace {

const char* const weaponsAt = "{\"weaponsUnlockArray\":[200,%d,%d,0]}";

std::string unlocks(int slot1, int slot2) {
    char text[64];
    std::snprintf(text, sizeof text, weaponsAt, slot1, slot2);
    return text;
}

std::string levels(int speed, int damage) {
    return "{\"speedLevel\":" + std::to_string(speed) + ",\"damageLevel\":" + std::to_string(damage) +
           ",\"accuracityLevel\":0}";
}

}  // namespace

class WeaponChangeScreen : public SpendingGame {};

TEST_F(WeaponChangeScreen, OpeningCentresTheEquippedWeaponAndClosingRestoresItAfterBrowsing) {
    boot({{"weaponsUnlock", unlocks(200, 0)}, {"currentWeaponIndex", "1"}});
    openWeaponScreen();
    EXPECT_TRUE(screen().gameObject()->activeInHierarchy());
    EXPECT_EQ(screen().currentTabIndex, 1);
    EXPECT_FALSE(gc().startGameCanvas->activeInHierarchy());
    EXPECT_EQ(card(1).equipButtonLabel->text, "OK");
    EXPECT_EQ(card(0).equipButtonLabel->text, "EQUIP");

    showTab(3);
    CopterScript* copter = gc().currentCopterScript();
    ASSERT_TRUE(copter->weapons[2]);
    EXPECT_FALSE(screen().rightButton->interactable);  // the last tab

    ASSERT_TRUE(tap(screen().closeButton.get()));
    game->frames(60);
    EXPECT_EQ(record().currentWeaponIndex, 1);
    EXPECT_EQ(copter->currentWeapon.get(), copter->weapons[1].get());
    EXPECT_TRUE(copter->weapons[1]->gameObject()->activeSelf());
    EXPECT_FALSE(copter->weapons[3]->gameObject()->activeSelf());
    EXPECT_FALSE(screen().gameObject()->activeInHierarchy());
    EXPECT_TRUE(gc().startGameCanvas->activeInHierarchy());
    EXPECT_TRUE(gc().LinearProgressUI->activeInHierarchy());
}

struct MoneyUnlockCase {
    int money;
    bool paid;
};

class MoneyUnlock : public WeaponChangeScreen, public ::testing::WithParamInterface<MoneyUnlockCase> {};

TEST_P(MoneyUnlock, AnUnaffordableUnlockChangesNothingAPaidOneChargesOnceForTwoPresses) {
    const MoneyUnlockCase c = GetParam();
    boot({{"money", std::to_string(c.money)}, {"weaponsUnlock", unlocks(35, 0)}});
    openWeaponScreen();
    showTab(1);
    ASSERT_EQ(card(1).state(), WeaponCardController::State::Offered);
    EXPECT_EQ(card(1).priceLabel->text, "BUY:\n1000");
    EXPECT_FLOAT_EQ(card(1).weaponActiveImages[0]->fillAmount(), 0.35f);  // the unlock meter fills the picture
    EXPECT_EQ(card(1).buyButton->interactable, c.paid);

    // Two taps on the buy button and the handler once more, as a fast double tap would reach it.
    tap(card(1).buyButton.get());
    tap(card(1).buyButton.get());
    screen().onMoneyUnlockWeapon1Button();
    game->frames(60);

    EXPECT_EQ(record().money, c.paid ? c.money - 1000 : c.money);
    EXPECT_EQ(record().isWeaponOpened(1), c.paid);
    EXPECT_EQ(record().currentWeaponIndex, c.paid ? 1 : 0);
    EXPECT_EQ(gc().mainMenuCanvas->mainMenuMoneyLabel->text, std::to_string(record().money));
    if (c.paid) {
        EXPECT_EQ(card(1).state(), WeaponCardController::State::Opened);
        EXPECT_EQ(card(1).equipButtonLabel->text, "OK");
        EXPECT_EQ(card(2).state(), WeaponCardController::State::Offered);  // the next one is offered now
    }
    const int money = record().money;
    const auto spends = reported("currency_spent");
    ASSERT_EQ(spends.size(), c.paid ? 1u : 0u);
    if (c.paid) {
        EXPECT_EQ(spends[0]["params"]["type"].asString(), "weapon_unlock");
        EXPECT_EQ(spends[0]["params"]["item"].asString(), "weapon_1");
        EXPECT_EQ(spends[0]["params"]["price"].asInt(), 1000);
    }
    // What was stored is what the run ended with.
    PlayerPrefs store;
    ASSERT_TRUE(store.open(game->dataDir()));
    EXPECT_EQ(store.getInt("money", -1), money);
}

TEST_F(WeaponChangeScreen, ARefusedUnlockShakesTheMoneyCounter) {
    boot({{"money", "999"}, {"weaponsUnlock", unlocks(35, 0)}});
    openWeaponScreen();
    game->frames(40);
    EXPECT_FALSE(moneyShaking());
    gc().moneyWeaponUnlock(1);
    EXPECT_TRUE(moneyShaking());
}

INSTANTIATE_TEST_SUITE_P(AroundThePrice, MoneyUnlock,
                         ::testing::Values(MoneyUnlockCase{999, false}, MoneyUnlockCase{1000, true},
                                           // Enough for two: the second press still pays nothing.
                                           MoneyUnlockCase{2500, true}));

TEST_F(WeaponChangeScreen, AVideoUnlockPaysNothingAndEquipsTheWeaponAClosedVideoGrantsNothing) {
    boot({{"money", "120"}, {"weaponsUnlock", unlocks(200, 200)}}, "always");
    waitForVideo();
    openWeaponScreen();
    showTab(3);
    ASSERT_EQ(card(3).state(), WeaponCardController::State::Offered);

    // Closed early: nothing is granted and the button can be pressed again.
    ASSERT_TRUE(tap(card(3).unlockAdButton.get()));
    EXPECT_FALSE(card(3).unlockAdButton->interactable);
    ASSERT_TRUE(video().visible());
    video().closeEarly();
    game->frames(5);
    EXPECT_FALSE(record().isWeaponOpened(3));
    EXPECT_EQ(gc().currentRewardedAdContext, RewardedAdContext::None);
    EXPECT_TRUE(card(3).unlockAdButton->interactable);

    // Watched: the Laser is unlocked and equipped for nothing.
    waitForVideo();
    ASSERT_TRUE(tap(card(3).unlockAdButton.get()));
    video().watchToEnd();
    game->frames(5);
    EXPECT_TRUE(record().isWeaponOpened(3));
    EXPECT_EQ(record().currentWeaponIndex, 3);
    EXPECT_EQ(record().money, 120);
    EXPECT_EQ(card(3).state(), WeaponCardController::State::Opened);
    EXPECT_EQ(gc().currentCopterScript()->currentWeapon.get(), gc().currentCopterScript()->weapons[3].get());
    const auto spends = reported("currency_spent");
    ASSERT_EQ(spends.size(), 1u);
    EXPECT_EQ(spends[0]["params"]["item"].asString(), "weapon_3");
    EXPECT_EQ(spends[0]["params"]["price"].asInt(), 0);
}

struct UpgradeCase {
    int speed, damage, unlockEntry, money;  // slot 0's levels and unlock entry
    bool speedCapped;                       // the speed row shows its cap
    int speedPins;
    bool levelUpPanel;
    int moneyAfterSpeedTap;  // -1: the tap must not be possible or change nothing
};

class Upgrades : public WeaponChangeScreen, public ::testing::WithParamInterface<UpgradeCase> {};

TEST_P(Upgrades, TheRowsShowPricesCapsAndPinsAndASpeedTapPaysTheShownPrice) {
    const UpgradeCase c = GetParam();
    boot({{"money", std::to_string(c.money)},
          {"weaponsUnlock", "{\"weaponsUnlockArray\":[" + std::to_string(c.unlockEntry) + ",0,0,0]}"},
          {"weapon0Levels", levels(c.speed, c.damage)}});
    openWeaponScreen();
    WeaponCardController& gatling = card(0);
    ASSERT_EQ(gatling.showsLevelUp(), c.levelUpPanel);
    EXPECT_EQ(gatling.LevelUpPanel->activeSelf(), c.levelUpPanel);
    EXPECT_EQ(gatling.levelsPanel->activeSelf(), !c.levelUpPanel);
    if (!c.levelUpPanel) {
        EXPECT_EQ(gatling.speedMaxImage->activeSelf(), c.speedCapped);
        int shown = 0;
        for (const auto& pin : gatling.speedPins)
            shown += pin->activeSelf() ? 1 : 0;
        EXPECT_EQ(shown, c.speedPins);
    }
    const int before = record().money;
    const int levelBefore = record().weaponLevels[0].speedLevel;
    gatling.onSpeed();
    game->frames(30);
    if (c.moneyAfterSpeedTap < 0) {
        EXPECT_EQ(record().money, before);
        EXPECT_EQ(record().weaponLevels[0].speedLevel, levelBefore);
    } else {
        EXPECT_EQ(record().money, c.moneyAfterSpeedTap);
        EXPECT_EQ(record().weaponLevels[0].speedLevel, levelBefore + 1);
        EXPECT_EQ(gc().mainMenuCanvas->mainMenuMoneyLabel->text, std::to_string(c.moneyAfterSpeedTap));
    }
}

INSTANTIATE_TEST_SUITE_P(Cards, Upgrades,
                         ::testing::Values(
                             // Exactly the price buys the step; the row then shows the next price.
                             UpgradeCase{0, 0, 200, 150, false, 0, false, 0},
                             // One short of the price: nothing changes.
                             UpgradeCase{0, 0, 200, 149, false, 0, false, -1},
                             // Speed at the cap of weapon level 0: the row is capped and sells nothing.
                             UpgradeCase{4, 3, 200, 5000, true, 4, false, -1},
                             // Both at 4 at weapon level 0: the level-up panel instead of the rows.
                             UpgradeCase{4, 4, 200, 5000, false, 0, true, -1},
                             // After the level-up the pins count from 4 and level 6 costs 2500.
                             UpgradeCase{6, 4, 300, 3000, false, 2, false, 500}));

TEST_F(WeaponChangeScreen, TheLevelUpRaisesAnOwnedWeaponOnceAndIsRefusedForALockedOne) {
    boot({{"money", "100"},
          {"weaponsUnlock", unlocks(200, 0)},
          {"weapon0Levels", levels(4, 4)},
          {"weapon2Levels", levels(4, 4)}});
    openWeaponScreen();
    ASSERT_TRUE(card(0).showsLevelUp());
    ASSERT_TRUE(tap(card(0).LevelUpButton.get()));
    game->frames(10);
    EXPECT_EQ(record().returnWeaponCurrentUnlockValue(0), 300);
    EXPECT_FALSE(card(0).showsLevelUp());
    EXPECT_EQ(card(0).weaponLevelLabel->text, "lvl:2");
    EXPECT_FALSE(card(0).speedMaxImage->activeSelf());  // the rows open up to 8

    gc().onWeaponLevelUp(0);  // a second level-up has nothing to raise
    gc().onWeaponLevelUp(2);  // a locked weapon is not opened by a level-up
    EXPECT_EQ(record().returnWeaponCurrentUnlockValue(0), 300);
    EXPECT_FALSE(record().isWeaponOpened(2));
    EXPECT_EQ(reported("currency_spent").size(), 1u);
}

TEST_F(WeaponChangeScreen, FreeMoneyPaysFourHundredAndRedrawsTheCards) {
    boot({{"money", "200"}, {"weaponsUnlock", unlocks(200, 0)}}, "always");
    waitForVideo();
    openWeaponScreen();
    showTab(2);
    EXPECT_FALSE(card(2).buyButton->interactable);  // the Cannon costs 500
    ASSERT_TRUE(tap(gc().freeMoneyButton.get()));
    EXPECT_FALSE(gc().freeMoneyButton->interactable);
    video().watchToEnd();
    game->frames(70);
    EXPECT_EQ(record().money, 600);
    EXPECT_TRUE(gc().freeMoneyButton->interactable);
    EXPECT_TRUE(card(2).buyButton->interactable);
    EXPECT_EQ(screen().currentTabIndex, 2);
}

TEST_F(WeaponChangeScreen, TheUpgradeHandIsShownOnTwoOpeningsAndNeverAfterAPurchase) {
    boot({{"money", "1000"}, {"shopUpgradeFingerCount", "0"}});
    FingerCanvasController& hand = *gc().fingerCanvas;
    for (int opening : {1, 2, 3}) {
        SCOPED_TRACE(opening);
        openWeaponScreen();
        EXPECT_EQ(hand.isFingerActive, opening < 3);
        EXPECT_EQ(record().shopUpgradeFingerCount, std::min(opening, 2));
        if (opening == 2) {
            ASSERT_TRUE(tap(card(0).speedButton.get()));  // the purchase dismisses the hand
            EXPECT_FALSE(hand.isFingerActive);
        }
        ASSERT_TRUE(tap(screen().closeButton.get()));
        game->frames(60);
    }
}
