#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "player/PlayerWorld.h"

using namespace rl;
using namespace rl::test;

namespace {

using Row = std::array<float, 9>;

struct TypeRow {
    WeaponType type;
    Row values;
};

const std::vector<TypeRow> intervals = {
    {WeaponType::Gatling, {0.08f, 0.076923f, 0.07352f, 0.0704f, 0.06711f, 0.06369f, 0.06024f, 0.0568f, 0.052631f}},
    {WeaponType::Cannon, {1.0f, 0.9091f, 0.833f, 0.7692f, 0.7142f, 0.6896f, 0.66666f, 0.64516f, 0.625f}},
    {WeaponType::Laser, {0.02f, 0.019229f, 0.018518f, 0.01754f, 0.0166666f, 0.015384f, 0.014285f, 0.013333f, 0.0125f}},
    {WeaponType::TwinGatling, {0.05f, 0.045f, 0.04f, 0.035f, 0.03f, 0.03f, 0.03f, 0.03f, 0.03f}},
    {WeaponType::Cannon22, {0.312f, 0.2775f, 0.25f, 0.2271f, 0.208f, 0.196f, 0.185f, 0.1785f, 0.1753f}}};

const std::vector<TypeRow> damages = {{WeaponType::Gatling, {16, 20, 24, 28, 32, 36, 40, 45, 50}},
                                      {WeaponType::Cannon, {75, 85, 95, 105, 120, 135, 150, 170, 200}},
                                      {WeaponType::Laser, {3, 4, 5, 6, 7, 8, 9, 10, 12}},
                                      {WeaponType::TwinGatling, {6, 8, 10, 12, 15, 15, 15, 15, 15}},
                                      {WeaponType::Cannon22, {35, 39, 44, 50, 56, 62, 69, 77, 85}}};

const std::vector<TypeRow> displayedSpeeds = {
    {WeaponType::Gatling, {125, 130, 136, 142, 149, 157, 166, 176, 190}},
    {WeaponType::Cannon, {1.0f, 1.1f, 1.2f, 1.3f, 1.4f, 1.45f, 1.5f, 1.55f, 1.6f}},
    {WeaponType::Laser, {500, 520, 540, 570, 600, 650, 700, 750, 800}},
    {WeaponType::TwinGatling, {200, 222, 250, 285, 333, 333, 333, 333, 333}},
    {WeaponType::Cannon22, {32, 36, 40, 44, 48, 51, 54, 56, 57}}};

// Gains shown for the step from each level 0..7 at weapon level 1.
const std::vector<std::pair<WeaponType, std::array<float, 8>>> speedGains = {
    {WeaponType::Gatling, {5, 6, 6, 7, 8, 9, 10, 14}},
    {WeaponType::Cannon, {0.1f, 0.1f, 0.1f, 0.1f, 0.05f, 0.05f, 0.05f, 0.05f}},
    {WeaponType::Laser, {20, 20, 30, 30, 50, 50, 50, 50}},
    {WeaponType::TwinGatling, {22, 28, 35, 48, 0, 0, 0, 0}},
    {WeaponType::Cannon22, {4, 4, 4, 4, 3, 3, 2, 1}}};

const std::vector<WeaponType> withoutTables = {WeaponType::None, WeaponType::Cannon4, static_cast<WeaponType>(42),
                                               static_cast<WeaponType>(-3)};

}  // namespace

using BalanceTables = PlayerWorld;

TEST_F(BalanceTables, FireIntervalsPerTypeAndLevel) {
    const Nomenklatura& n = *world->tables;
    for (const auto& [type, row] : intervals)
        for (int level = 0; level < 9; ++level)
            EXPECT_FLOAT_EQ(n.returnSpeedValueForWeaponLevel(type, level), row[static_cast<size_t>(level)])
                << enumName(type) << " " << level;
}

TEST_F(BalanceTables, DamagePerTypeAndLevelAndTheCardShowsTheSame) {
    const Nomenklatura& n = *world->tables;
    for (const auto& [type, row] : damages)
        for (int level = 0; level < 9; ++level) {
            EXPECT_FLOAT_EQ(n.returnDamageValueForWeaponLevel(type, level), row[static_cast<size_t>(level)])
                << enumName(type) << " " << level;
            EXPECT_FLOAT_EQ(n.returnDamageDescritpionForWeaponLevel(type, level), row[static_cast<size_t>(level)]);
        }
}

TEST_F(BalanceTables, SideRocketsHaveFixedValuesAndUnknownTypesOrLevelsAnswerMinusOne) {
    const Nomenklatura& n = *world->tables;
    for (int level : {-1, 0, 4, 9, 1000}) {
        EXPECT_FLOAT_EQ(n.returnSpeedValueForWeaponLevel(WeaponType::SideRockets, level), 0.5f);
        EXPECT_FLOAT_EQ(n.returnDamageValueForWeaponLevel(WeaponType::SideRockets, level), 200);
    }
    for (WeaponType type : withoutTables)
        for (int level : {-1, 0, 8}) {
            EXPECT_EQ(n.returnSpeedValueForWeaponLevel(type, level), -1);
            EXPECT_EQ(n.returnDamageValueForWeaponLevel(type, level), -1);
            EXPECT_EQ(n.returnSpeedDescritionForWeaponLevel(type, level), -1);
        }
    for (const auto& [type, row] : intervals)
        for (int level : {-1, 9}) {
            EXPECT_EQ(n.returnSpeedValueForWeaponLevel(type, level), -1) << enumName(type) << level;
            EXPECT_EQ(n.returnDamageValueForWeaponLevel(type, level), -1);
            EXPECT_EQ(n.returnSpeedDescritionForWeaponLevel(type, level), -1);
        }
    EXPECT_EQ(n.returnSpeedDescritionForWeaponLevel(WeaponType::SideRockets, 0), -1);
}

TEST_F(BalanceTables, DisplayedSpeedsAreTruncatedShotsPerTenSecondsExceptTheCannonsRate) {
    const Nomenklatura& n = *world->tables;
    for (const auto& [type, row] : displayedSpeeds)
        for (int level = 0; level < 9; ++level)
            EXPECT_FLOAT_EQ(n.returnSpeedDescritionForWeaponLevel(type, level), row[static_cast<size_t>(level)])
                << enumName(type) << " " << level;
    // 28.57 shots a second shows 285, not 286; 19.0002 shows 190.
    EXPECT_EQ(n.returnSpeedDescritionForWeaponLevel(WeaponType::TwinGatling, 3), 285.0f);
    EXPECT_EQ(n.returnSpeedDescritionForWeaponLevel(WeaponType::Gatling, 8), 190.0f);
}

TEST_F(BalanceTables, SpeedGainsShowTheNextStepUntilTheCapOfTheWeaponLevel) {
    const Nomenklatura& n = *world->tables;
    for (const auto& [type, gains] : speedGains) {
        for (int value = 0; value < 8; ++value) {
            const float gain = gains[static_cast<size_t>(value)];
            EXPECT_NEAR(n.returnSpeedIcreaseForWeaponLevel(type, value, 1), gain, 1e-5f) << enumName(type) << value;
            const float atLevel0 = value == 4 ? 0 : gain;  // weapon level 0 stops at 4
            EXPECT_NEAR(n.returnSpeedIcreaseForWeaponLevel(type, value, 0), atLevel0, 1e-5f) << enumName(type);
        }
        EXPECT_EQ(n.returnSpeedIcreaseForWeaponLevel(type, 8, 1), 0);
        EXPECT_EQ(n.returnSpeedIcreaseForWeaponLevel(type, 8, 0), 0);
    }
}

TEST_F(BalanceTables, DamageGainsAreTheDifferenceToTheNextLevelUntilTheCap) {
    const Nomenklatura& n = *world->tables;
    for (const auto& [type, row] : damages) {
        for (int value = 0; value < 8; ++value) {
            const float gain = row[static_cast<size_t>(value) + 1] - row[static_cast<size_t>(value)];
            EXPECT_FLOAT_EQ(n.returnDamageIcreaseForWeaponLevel(type, value, 1), gain);
            EXPECT_FLOAT_EQ(n.returnDamageIcreaseForWeaponLevel(type, value, 0), value == 4 ? 0 : gain);
        }
        EXPECT_EQ(n.returnDamageIcreaseForWeaponLevel(type, 8, 1), 0);
    }
    for (int value = 4; value < 8; ++value)
        EXPECT_EQ(n.returnDamageIcreaseForWeaponLevel(WeaponType::TwinGatling, value, 1), 0);
    EXPECT_EQ(n.returnDamageIcreaseForWeaponLevel(WeaponType::Cannon4, 2, 1), 0);
}

TEST_F(BalanceTables, UnlockPricesByTypeAndBySlot) {
    const Nomenklatura& n = *world->tables;
    const std::vector<std::pair<WeaponType, int>> byType = {
        {WeaponType::Cannon, 500},      {WeaponType::Cannon4, 1},     {WeaponType::Laser, 1500},
        {WeaponType::TwinGatling, 500}, {WeaponType::Cannon22, 1000}, {WeaponType::None, 1},
        {WeaponType::Gatling, 1},       {WeaponType::SideRockets, 1}, {static_cast<WeaponType>(99), 1}};
    for (const auto& [type, price] : byType)
        EXPECT_EQ(n.returnUnlockPriceForWeapon(type), price) << enumName(type);
    const std::vector<int> bySlot = {1, 1000, 500, 1500};
    for (int slot = 0; slot < 4; ++slot)
        EXPECT_EQ(n.returnUnlockPriceForWeapon(PlayerMC::returnWeaponTypeForIndex(slot)),
                  bySlot[static_cast<size_t>(slot)]);
}

TEST_F(BalanceTables, UpgradePricesIgnoreTheTypeAndCostNothingFromLevelEight) {
    const Nomenklatura& n = *world->tables;
    const std::vector<int> prices = {150, 250, 500, 1000, 1500, 2000, 2500, 5000, 0};
    for (WeaponType type : {WeaponType::Gatling, WeaponType::Laser, WeaponType::None})
        for (int level = 0; level < 9; ++level)
            EXPECT_EQ(n.returnUpgradePriceForWeaponLevel(type, level), prices[static_cast<size_t>(level)]);
    EXPECT_EQ(n.returnUpgradePriceForWeaponLevel(WeaponType::Cannon, -1), 0);
    EXPECT_EQ(n.returnUpgradePriceForWeaponLevel(WeaponType::Cannon, 9), 0);
    int toFour = 0, toEight = 0;
    for (int level = 0; level < 8; ++level)
        (level < 4 ? toFour : toEight) += n.returnUpgradePriceForWeaponLevel(WeaponType::Cannon, level);
    EXPECT_EQ(toFour, 1900);
    EXPECT_EQ(toFour + toEight, 12900);
}

TEST_F(BalanceTables, ScalarConstants) {
    const Nomenklatura& n = *world->tables;
    EXPECT_EQ(n.weaponsCount, 4);
    EXPECT_EQ(n.returnWeaponCharacteristicMaxPerLevel(), 4);
    EXPECT_EQ(n.returnWeaponCharacteristicMaxAllLevel(), 8);
    for (int slot = 0; slot < 4; ++slot) {
        EXPECT_EQ(n.returnWeaponMaxLevel(slot), 1);
        EXPECT_EQ(n.returnWeaponLevelUpPrice(slot, 0), 0);
        EXPECT_EQ(n.returnWeaponLevelUpPrice(slot, 1), 0);
    }
    EXPECT_EQ(n.returnWeapon1UnlockLevelIncrease(), 35);
    EXPECT_EQ(n.returnFreeMoneyValue(), 400);
    EXPECT_EQ(n.returnMaxLevelMoney(), 100);
    EXPECT_EQ(n.returnUnlocksStartIndex(), 2);
    EXPECT_EQ(n.returnDecalsMaxIndex(), 4);
}

TEST_F(BalanceTables, UnlocksMaxIndexIsTheCataloguesFirstEmptySlot) {
    const Nomenklatura& n = *world->tables;
    EXPECT_EQ(n.returnUnlocksMaxIndex(), 19);  // the shipped catalogue
    const std::vector<std::pair<size_t, int>> cases = {{0, 0}, {1, 1}, {7, 7}, {19, 19}, {20, -1}};
    for (const auto& [count, expected] : cases) {
        std::vector<Item> items;
        for (size_t i = 0; i < count; ++i)
            items.push_back({i % 2 ? UnlockType::Helmet : UnlockType::Decal, 0});
        world->setCatalogue(items);
        EXPECT_EQ(n.returnUnlocksMaxIndex(), expected) << count;
    }
    world->setCatalogue({{UnlockType::Decal, 0}, {UnlockType::Helmet, 0}}, 2);  // an array with no spare slot
    EXPECT_EQ(n.returnUnlocksMaxIndex(), -1);
}

TEST_F(BalanceTables, WithoutACatalogueNothingIsUsableAndTheFaultIsLoggedOnce) {
    world->controller->propsContainer.reset();
    EXPECT_EQ(world->tables->returnUnlocksMaxIndex(), 0);
    EXPECT_EQ(world->tables->returnUnlocksMaxIndex(), 0);
    EXPECT_EQ(player().returnFreeUnlockIndex(), -1);
    int lines = 0;
    for (const auto& [level, line] : logged)
        lines += line.find("propsContainer") != std::string::npos;
    EXPECT_EQ(lines, 1);
}
