#include <gtest/gtest.h>

#include <vector>

#include "player/PlayerWorld.h"

using namespace rl;
using namespace rl::test;

namespace {

constexpr UnlockType D = UnlockType::Decal;
constexpr UnlockType H = UnlockType::Helmet;

}  // namespace

struct EntryCase {
    int entry;
    int weaponLevel;
    bool opened;
};

class PlayerRecordWeaponEntries : public PlayerWorld, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(PlayerRecordWeaponEntries, WeaponLevelAndOpenedFollowTheUnlockEntry) {
    player().weaponsUnlock.weaponsUnlockArray[2] = GetParam().entry;
    EXPECT_EQ(player().returnWeaponCurrentUnlockValue(2), GetParam().entry);
    EXPECT_EQ(player().returnWeaponLevel(2), GetParam().weaponLevel);
    EXPECT_EQ(player().isWeaponOpened(2), GetParam().opened);
}

INSTANTIATE_TEST_SUITE_P(Entries, PlayerRecordWeaponEntries,
                         ::testing::Values(EntryCase{0, 0, false}, EntryCase{35, 0, false}, EntryCase{99, 0, false},
                                           EntryCase{100, 0, true}, EntryCase{199, 0, false}, EntryCase{200, 0, true},
                                           EntryCase{201, -1, false}, EntryCase{250, -1, false},
                                           EntryCase{300, 1, true}, EntryCase{301, -1, false},
                                           EntryCase{-5, 0, false}));

using PlayerRecordWeapons = PlayerWorld;

TEST_F(PlayerRecordWeapons, SlotsMapToTheirWeaponTypesAndAnythingElseToNone) {
    const std::vector<std::pair<int, WeaponType>> cases = {
        {0, WeaponType::Gatling}, {1, WeaponType::Cannon22}, {2, WeaponType::Cannon}, {3, WeaponType::Laser},
        {4, WeaponType::None},    {-1, WeaponType::None},    {100, WeaponType::None}};
    for (const auto& [slot, type] : cases)
        EXPECT_EQ(PlayerMC::returnWeaponTypeForIndex(slot), type) << slot;
}

TEST_F(PlayerRecordWeapons, UnlockSetsTheMarkerAndOnlyWeaponLevelOneLevelsUp) {
    player().unlockWeapon(2);
    EXPECT_EQ(player().returnWeaponCurrentUnlockValue(2), 200);
    player().levelUpWeapon(2, 0);
    player().levelUpWeapon(2, 2);
    EXPECT_EQ(player().returnWeaponCurrentUnlockValue(2), 200);
    player().levelUpWeapon(2, 1);
    EXPECT_EQ(player().returnWeaponCurrentUnlockValue(2), 300);
    EXPECT_EQ(player().returnWeaponLevel(2), 1);
    player().levelUpWeapon(3, 1);  // a locked slot levels up too: the caller decides
    EXPECT_EQ(player().returnWeaponCurrentUnlockValue(3), 300);
}

TEST_F(PlayerRecordWeapons, CurrentLevelMaxValuesMeansBothCharacteristicsAtFour) {
    const std::vector<std::pair<WeaponLevels, bool>> cases = {
        {{4, 4, 0}, true}, {{4, 3, 0}, false}, {{3, 4, 0}, false}, {{8, 8, 0}, false}, {{5, 4, 0}, false}};
    for (const auto& [levels, expected] : cases) {
        player().weaponLevels[1] = levels;
        EXPECT_EQ(player().isCurrentLevelMaxValues(1), expected) << levels.speedLevel << "/" << levels.damageLevel;
    }
}

struct AffordCase {
    int speedLevel;
    int damageLevel;
    int money;
    bool available;
};

class PlayerRecordAffordableUpgrade : public PlayerWorld, public ::testing::WithParamInterface<AffordCase> {};

TEST_P(PlayerRecordAffordableUpgrade, AnUpgradeOfTheEquippedWeaponIsAffordableFromItsPriceOn) {
    const AffordCase& c = GetParam();
    player().currentWeaponIndex = 3;
    player().weaponLevels[3] = {c.speedLevel, c.damageLevel, 0};
    player().weaponLevels[0] = {0, 0, 0};  // another slot's cheap steps do not count
    player().money = c.money;
    EXPECT_EQ(player().haveCurrentWeaponAvailableUnlock(), c.available);
}

INSTANTIATE_TEST_SUITE_P(Boundaries, PlayerRecordAffordableUpgrade,
                         ::testing::Values(AffordCase{3, 8, 999, false},
                                           AffordCase{3, 8, 1000, true},  // speed level 3 costs 1000
                                           AffordCase{8, 0, 149, false}, AffordCase{8, 0, 150, true},
                                           AffordCase{2, 0, 150, true}, AffordCase{8, 8, 1000000, false},
                                           AffordCase{4, 4, 1499, false},
                                           AffordCase{4, 4, 1500, true},  // weapon level not consulted
                                           AffordCase{7, 8, 4999, false}, AffordCase{7, 8, 5000, true}));

TEST_F(PlayerRecordWeapons, BuyingAStepChargesTheOldLevelsPriceRaisesItAndSaves) {
    player().loadPrefs();
    player().money = 3000;
    player().weaponLevels[2] = {3, 7, 0};
    player().updateSpeed(2);
    EXPECT_EQ(player().weaponLevels[2].speedLevel, 4);
    EXPECT_EQ(player().money, 2000);
    player().updateDamage(2);
    EXPECT_EQ(player().weaponLevels[2].damageLevel, 8);
    EXPECT_EQ(player().money, -3000);  // the card checks money before calling
    EXPECT_EQ(player().shopUpgradeFingerCount, 2);
    EXPECT_EQ(prefs->getString("weapon2Levels"), R"({"speedLevel":4,"damageLevel":8,"accuracityLevel":0})");
    EXPECT_EQ(prefs->getInt("money"), -3000);
    EXPECT_FALSE(prefs->hasPendingChanges());
}

TEST_F(PlayerRecordWeapons, TheUpgradeHintCounterOnlyMovesUpToTwo) {
    for (const auto& [before, after] : std::vector<std::pair<int, int>>{{0, 2}, {1, 2}, {2, 2}, {5, 5}}) {
        player().shopUpgradeFingerCount = before;
        player().updateSpeed(0);
        EXPECT_EQ(player().shopUpgradeFingerCount, after) << before;
    }
}

using PlayerRecordCopters = PlayerWorld;

TEST_F(PlayerRecordCopters, OnlyTheUnlockedMarkerOpensACopter) {
    const std::vector<std::pair<std::vector<int>, std::vector<bool>>> cases = {
        {{200, 200}, {true, true}}, {{200, 0}, {true, false}}, {{0, 200}, {false, true}}, {{100, 300}, {false, false}}};
    for (const auto& [entries, opened] : cases) {
        player().coptersUnlock.coptersUnlockArray = entries;
        EXPECT_EQ(player().isCopterOpened(0), opened[0]);
        EXPECT_EQ(player().isCopterOpened(1), opened[1]);
        EXPECT_EQ(player().isMoreCoptersUnlocked(), opened[1]) << "the first copter does not count";
    }
    player().coptersUnlock.coptersUnlockArray = {0, 0, 200};
    EXPECT_TRUE(player().isMoreCoptersUnlocked());
}

// Cosmetics over a hand-made catalogue: decal 0 and helmet 0 owned at 0 and 1, then helmets at 2 and 3 and decals 1,
// 2, 3 at positions 4, 5, 6.
class PlayerRecordCosmetics : public PlayerWorld {
protected:
    void SetUp() override {
        PlayerWorld::SetUp();
        world->setCatalogue({{D, 0}, {H, 0}, {H, 1}, {H, 2}, {D, 1}, {D, 2}, {D, 3}});
    }
};

TEST_F(PlayerRecordCosmetics, TheFreeIndexSkipsFullAndOwnedEntriesAndNeverAnswersTheStartingItems) {
    world->setProgress(0, 0);  // even unowned, the starting positions are never offered
    world->setProgress(1, 0);
    EXPECT_EQ(player().returnFreeUnlockIndex(), 2);
    world->setProgress(2, 100);
    world->setProgress(3, 200);
    world->setProgress(4, 99);
    EXPECT_EQ(player().returnFreeUnlockIndex(), 4);
    for (int i = 2; i < 7; ++i)
        world->setProgress(i, i % 2 ? 100 : 200);
    // Positions 7.. have progress 0 but no item: the catalogue's end stops the search.
    EXPECT_EQ(player().returnFreeUnlockIndex(), -1);
}

TEST_F(PlayerRecordCosmetics, TheFreeIndexForATypeLooksOnlyAtThatType) {
    EXPECT_EQ(player().returnFreeUnlockIndexForType(D), 4);
    EXPECT_EQ(player().returnFreeUnlockIndexForType(H), 2);
    world->setProgress(4, 100);
    world->setProgress(2, 200);
    EXPECT_EQ(player().returnFreeUnlockIndexForType(D), 5);
    EXPECT_EQ(player().returnFreeUnlockIndexForType(H), 3);
    EXPECT_EQ(player().returnFreeUnlockIndexForType(UnlockType::Color), -1);
    world->setProgress(3, 100);
    EXPECT_EQ(player().returnFreeUnlockIndexForType(H), -1);
}

TEST_F(PlayerRecordCosmetics, TheFreeIndicesOfATypeAreTheItemsOwnNumbers) {
    world->setProgress(5, 100);
    EXPECT_EQ(player().returnFreeUnlockIndexsForType(D), (std::vector<int>{1, 3}));
    EXPECT_EQ(player().returnFreeUnlockIndexsForType(H), (std::vector<int>{1, 2}));
    world->setProgress(4, 99);
    world->setProgress(6, 200);
    EXPECT_EQ(player().returnFreeUnlockIndexsForType(D), (std::vector<int>{1}));
    EXPECT_TRUE(player().returnFreeUnlockIndexsForType(UnlockType::Weapon).empty());
}

TEST_F(PlayerRecordCosmetics, AnEmptySlotInTheMiddleHidesEveryItemAfterIt) {
    world->props->unlocks[3].reset();
    for (int i = 2; i < 3; ++i)
        world->setProgress(i, 100);
    EXPECT_EQ(player().returnFreeUnlockIndex(), -1);
    EXPECT_EQ(player().returnFreeUnlockIndexForType(D), -1);
    EXPECT_TRUE(player().returnFreeUnlockIndexsForType(D).empty());
}

TEST_F(PlayerRecordCosmetics, AFullCatalogueArrayLeavesNothingToFind) {
    std::vector<Item> items;
    for (int i = 0; i < 20; ++i)
        items.push_back({i % 2 ? H : D, i / 2});
    world->setCatalogue(items);
    ASSERT_EQ(world->tables->returnUnlocksMaxIndex(), -1);
    EXPECT_EQ(player().returnFreeUnlockIndex(), -1);
    EXPECT_EQ(player().returnFreeUnlockIndexForType(D), -1);
    EXPECT_TRUE(player().returnFreeUnlockIndexsForType(H).empty());
}

struct IncreaseCase {
    int before;
    int increase;
    int after;
};

class PlayerRecordUnlockIncrease : public PlayerWorld, public ::testing::WithParamInterface<IncreaseCase> {};

TEST_P(PlayerRecordUnlockIncrease, TheItemsIncreaseIsAddedCappedAtFullAndSaved) {
    const IncreaseCase& c = GetParam();
    world->setCatalogue({{D, 0}, {H, 0}, {D, 1, c.increase}});
    world->setProgress(2, c.before);
    player().increaseUnlockValue(2);
    EXPECT_EQ(player().returnProgressForUnlock(2), c.after);
    EXPECT_FALSE(prefs->hasPendingChanges());
    EXPECT_NE(prefs->getString("unlocksProgres").find("{\"progress\":" + std::to_string(c.after) + "}"),
              std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Steps, PlayerRecordUnlockIncrease,
                         ::testing::Values(IncreaseCase{90, 25, 100}, IncreaseCase{100, 25, 100},
                                           IncreaseCase{0, 34, 34}, IncreaseCase{34, 34, 68}, IncreaseCase{68, 34, 100},
                                           IncreaseCase{99, 1, 100},
                                           IncreaseCase{200, 34, 200}));  // an owned item is never lowered

TEST_F(PlayerRecordCosmetics, IncreasingAPositionWithoutAnItemChangesNothing) {
    player().increaseUnlockValue(12);
    EXPECT_EQ(player().returnProgressForUnlock(12), 0);
    EXPECT_TRUE(loggedAt(LogLevel::Error, "position 12"));
}

TEST_F(PlayerRecordCosmetics, TheShopOpensWhenTheFirstUnlockableIsFull) {
    for (const auto& [progress, open] :
         std::vector<std::pair<int, bool>>{{0, false}, {99, false}, {100, true}, {200, true}}) {
        world->setProgress(2, progress);
        EXPECT_EQ(player().isShopAvailable(), open) << progress;
    }
}
