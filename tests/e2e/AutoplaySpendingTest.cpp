// The built-in player at the main menu with money to spend: what it buys, takes and wears through taps before it
// starts the level, and that its spending is what the record and the analytics show.
#include <gtest/gtest.h>

#include <string>

#include "app/AutoPlayer.h"
#include "ui/SpendingGame.h"

using namespace rl;
using namespace rl::test;

class AutoplaySpending : public SpendingGame {
protected:
    // Plays frames until the level starts; false when it has not within the limit.
    bool playUntilLevelStarts(AutoPlayer& player, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            player.beforeFrame();
            game->frames(1);
            player.afterFrame();
            if (gc().gameState == GameState::LevelStarted) return true;
        }
        return false;
    }
};

TEST_F(AutoplaySpending, AtTheMenuThePlayerUnlocksUpgradesTakesAndWearsACosmeticSwitchesCopterThenPlays) {
    // Slot 1 open and equipped, 700 money: the Cannon (500) and one 150 step fit; decal 1 is ready in the shop.
    boot({{"money", "700"},
          {"currentWeaponIndex", "1"},
          {"weaponsUnlock", "{\"weaponsUnlockArray\":[200,200,0,0]}"},
          {"unlocksProgres", "{\"unlocksProgressArray\":[{\"progress\":200},{\"progress\":200},{\"progress\":100}]}"}},
         "always");
    AutoPlayer player(game->engine(), [](const std::string&) {});
    ASSERT_TRUE(playUntilLevelStarts(player, 60));

    EXPECT_TRUE(record().isWeaponOpened(2));
    EXPECT_EQ(record().currentWeaponIndex, 2);
    const WeaponLevels& cannon = record().weaponLevels[2];
    EXPECT_EQ(cannon.speedLevel + cannon.damageLevel, 1);
    EXPECT_EQ(record().money, 50);
    EXPECT_EQ(player.moneySpent(), 650);
    EXPECT_EQ(record().returnProgressForUnlock(2), 200);
    EXPECT_EQ(record().currentDecalsIndex, 1);
    EXPECT_EQ(record().currentCopterIndex, 1);

    int spent = 0;
    for (const Json& e : reported("currency_spent"))
        spent += e["params"]["price"].asInt();
    EXPECT_EQ(spent, 650);
}

TEST_F(AutoplaySpending, WithNothingAffordableThePlayerOnlyStartsTheLevel) {
    boot({{"money", "100"}, {"currentCopter", "1"}, {"weaponsUnlock", "{\"weaponsUnlockArray\":[200,200,0,0]}"}},
         "never");
    AutoPlayer player(game->engine(), [](const std::string&) {});
    ASSERT_TRUE(playUntilLevelStarts(player, 30));
    EXPECT_EQ(record().money, 100);
    EXPECT_EQ(player.moneySpent(), 0);
    EXPECT_EQ(player.lastTapped(), "onStartButton");
}
