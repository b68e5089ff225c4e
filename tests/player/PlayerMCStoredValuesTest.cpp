// Every stored value is checked when the record loads: a value the game cannot use is repaired with one warning
// naming its key, and the rest of the record stays as stored.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/GameFlowWorld.h"

using namespace rl;
using namespace rl::test::gameflow;

namespace {

class PlayerMCStoredValues : public GameFlowWorld {
protected:
    int warningsNaming(const std::string& key) const {
        int n = 0;
        for (const auto& [level, line] : logged)
            n += level == LogLevel::Warning && line.find("stored \"" + key + "\"") != std::string::npos;
        return n;
    }
};

}  // namespace

TEST_F(PlayerMCStoredValues, AnOutOfRangePositionMovesToTheNearestLevelAndTheGamePlaysIt) {
    // Act 0 has 8 levels, acts 1 to 3 have 2.
    struct Case {
        int act, level;
        int playedAct, playedLevel;
    };
    for (const Case& c :
         {Case{0, 99, 0, 7}, Case{0, 8, 0, 7}, Case{1, 5, 1, 1}, Case{3, 2, 3, 1}, Case{99, 0, 3, 0}, Case{6, 1, 2, 1},
          Case{-1, 1, 0, 1}, Case{INT_MIN, 0, 0, 0}, Case{2, -4, 2, 0}, Case{INT_MAX, INT_MAX, 3, 1}}) {
        SCOPED_TRACE("act " + std::to_string(c.act) + " level " + std::to_string(c.level));
        storeBeforeBoot({{"tutorialState", 1}, {"act", c.act}, {"level", c.level}, {"money", 321}});
        logged.clear();
        boot();
        EXPECT_EQ(gc->currentActIndex, c.playedAct);
        EXPECT_EQ(gc->currentLevelIndex, c.playedLevel);
        EXPECT_EQ(levelObjectName(), levelName(c.playedAct, c.playedLevel));  // a level, not a locked menu
        EXPECT_EQ(warningsNaming("act"), c.act == c.playedAct ? 0 : 1);
        EXPECT_EQ(warningsNaming("level"), c.level == c.playedLevel ? 0 : 1);
        EXPECT_EQ(storedInt("act"), c.playedAct);  // repaired in the store by the start-up save
        EXPECT_EQ(player->money, 321);
        shutdown();
    }
}

TEST_F(PlayerMCStoredValues, EachValueOutsideItsRangeIsRepairedWithOneWarningAndTheRestStays) {
    struct Case {
        const char* key;
        int stored;
        std::function<int()> read;
        int expected;
    };
    const std::vector<Case> cases = {
        {"money", -5, [this] { return player->money; }, 0},
        {"sound", 5, [this] { return player->isSoundEnabled; }, 1},
        {"vibro", -1, [this] { return player->isVibroEnabled; }, 1},
        {"tutorialState", 7, [this] { return gc->tutorialState; }, 1},
        {"overalLevelsCount", -4, [this] { return player->overalLevelsCount; }, 0},
        {"currentWeaponIndex", 9, [this] { return player->currentWeaponIndex; }, 0},
        {"currentCopter", -2, [this] { return player->currentCopterIndex; }, 0},
        {"nextBonusLevelIndex", INT_MIN, [this] { return player->nextBonusLevelIndex; }, 0},
        {"nextBonusLevelCounter", -1, [this] { return player->nextBonusLevelCounter; }, 0},
        {"currencyGainCount", -9, [this] { return player->currencyGainCount; }, 0},
        {"adsViewed", -3, [this] { return gc->adsViewed; }, 0},
        {"startGameCounts", -3, [this] { return gc->startGameCounts - 1; }, 0},  // this start counted
        {"airstrikeUnlocked", 4, [this] { return gc->airstrikeUnlocked; }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        storeBeforeBoot({{"tutorialState", 1}, {"money", 777}, {"overalLevelsCount", 12}, {c.key, c.stored}});
        logged.clear();
        boot();
        EXPECT_EQ(c.read(), c.expected);
        EXPECT_EQ(warningsNaming(c.key), 1);
        if (std::string(c.key) != "money") {
            EXPECT_EQ(player->money, 777);
        }
        if (std::string(c.key) != "overalLevelsCount") {
            EXPECT_EQ(player->overalLevelsCount, 12);
        }
        shutdown();
        std::filesystem::remove_all(dataDir);
    }
}

TEST_F(PlayerMCStoredValues, TextWhereANumberBelongsTakesTheDefaultWithAWarning) {
    storeBeforeBoot({{"tutorialState", 1}, {"overalLevelsCount", 3}});
    storeTextBeforeBoot("money", "a lot");
    logged.clear();
    boot();
    EXPECT_EQ(player->money, 50);
    EXPECT_EQ(warningsNaming("money"), 1);
    EXPECT_EQ(player->overalLevelsCount, 3);
}

TEST_F(PlayerMCStoredValues, NegativeUnlockEntriesAndAnAbsurdAccuracityAreRepairedKeepingTheOthers) {
    storeBeforeBoot({{"tutorialState", 1}});
    storeTextBeforeBoot("weaponsUnlock", R"({"weaponsUnlockArray":[200,-7,35,-1]})");
    storeTextBeforeBoot("weapon2Levels", R"({"speedLevel":3,"damageLevel":2,"accuracityLevel":-40})");
    logged.clear();
    boot();
    EXPECT_EQ(player->weaponsUnlock.weaponsUnlockArray, (std::vector<int>{200, 0, 35, 0}));
    EXPECT_EQ(warningsNaming("weaponsUnlock"), 1);
    EXPECT_EQ(player->weaponLevels[2], (WeaponLevels{3, 2, 0}));
    EXPECT_EQ(warningsNaming("weapon2Levels"), 1);
}

TEST_F(PlayerMCStoredValues, TheLevelCountStopsAtTheLargestNumberInsteadOfWrapping) {
    storeBeforeBoot({{"tutorialState", 1}, {"overalLevelsCount", INT_MAX}});
    boot();
    ASSERT_TRUE(launch());
    EXPECT_EQ(player->overalLevelsCount, INT_MAX);
}
