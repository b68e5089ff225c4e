#include "player/Nomenklatura.h"

#include <array>
#include <cmath>

#include "game/GameControllerScript.h"
#include "platform/core/Log.h"
#include "player/PropsContainer.h"

namespace rl {

namespace {

constexpr int levelCount = 9;  // characteristic levels 0..8
using Table = std::array<float, levelCount>;

constexpr Table gatlingInterval{0.08f, 0.076923f, 0.07352f, 0.0704f, 0.06711f, 0.06369f, 0.06024f, 0.0568f, 0.052631f};
constexpr Table cannonInterval{1.0f, 0.9091f, 0.833f, 0.7692f, 0.7142f, 0.6896f, 0.66666f, 0.64516f, 0.625f};
constexpr Table laserInterval{0.02f,     0.019229f, 0.018518f, 0.01754f, 0.0166666f,
                              0.015384f, 0.014285f, 0.013333f, 0.0125f};
constexpr Table twinGatlingInterval{0.05f, 0.045f, 0.04f, 0.035f, 0.03f, 0.03f, 0.03f, 0.03f, 0.03f};
constexpr Table cannon22Interval{0.312f, 0.2775f, 0.25f, 0.2271f, 0.208f, 0.196f, 0.185f, 0.1785f, 0.1753f};

constexpr Table gatlingDamage{16, 20, 24, 28, 32, 36, 40, 45, 50};
constexpr Table cannonDamage{75, 85, 95, 105, 120, 135, 150, 170, 200};
constexpr Table laserDamage{3, 4, 5, 6, 7, 8, 9, 10, 12};
constexpr Table twinGatlingDamage{6, 8, 10, 12, 15, 15, 15, 15, 15};
constexpr Table cannon22Damage{35, 39, 44, 50, 56, 62, 69, 77, 85};

// Shots per second shown on the Cannon's card.
constexpr Table cannonDisplayedRate{1.0f, 1.1f, 1.2f, 1.3f, 1.4f, 1.45f, 1.5f, 1.55f, 1.6f};

constexpr std::array<int, 8> upgradePrices{150, 250, 500, 1000, 1500, 2000, 2500, 5000};

constexpr float sideRocketsInterval = 0.5f;
constexpr float sideRocketsDamage = 200;

bool validLevel(int level) {
    return level >= 0 && level < levelCount;
}

const Table* intervalTable(WeaponType type) {
    switch (type) {
        case WeaponType::Gatling:
            return &gatlingInterval;
        case WeaponType::Cannon:
            return &cannonInterval;
        case WeaponType::Laser:
            return &laserInterval;
        case WeaponType::TwinGatling:
            return &twinGatlingInterval;
        case WeaponType::Cannon22:
            return &cannon22Interval;
        default:
            return nullptr;
    }
}

const Table* damageTable(WeaponType type) {
    switch (type) {
        case WeaponType::Gatling:
            return &gatlingDamage;
        case WeaponType::Cannon:
            return &cannonDamage;
        case WeaponType::Laser:
            return &laserDamage;
        case WeaponType::TwinGatling:
            return &twinGatlingDamage;
        case WeaponType::Cannon22:
            return &cannon22Damage;
        default:
            return nullptr;
    }
}

// At the cap of the current weapon level no further step is open.
bool atCap(int value, int weaponLevel) {
    return value == 8 || (value == 4 && weaponLevel == 0);
}

}  // namespace

RL_REGISTER_COMPONENT(Nomenklatura)

void Nomenklatura::describe(TypeBuilder<Nomenklatura>& t) {
    t.field("gameController", &Nomenklatura::gameController).field("weaponsCount", &Nomenklatura::weaponsCount);
}

float Nomenklatura::returnSpeedValueForWeaponLevel(WeaponType type, int level) const {
    if (type == WeaponType::SideRockets) return sideRocketsInterval;
    const Table* table = intervalTable(type);
    if (!table || !validLevel(level)) return -1;
    return (*table)[static_cast<size_t>(level)];
}

float Nomenklatura::returnDamageValueForWeaponLevel(WeaponType type, int level) const {
    if (type == WeaponType::SideRockets) return sideRocketsDamage;
    const Table* table = damageTable(type);
    if (!table || !validLevel(level)) return -1;
    return (*table)[static_cast<size_t>(level)];
}

float Nomenklatura::returnSpeedDescritionForWeaponLevel(WeaponType type, int level) const {
    if (!validLevel(level)) return -1;
    if (type == WeaponType::Cannon) return cannonDisplayedRate[static_cast<size_t>(level)];
    if (type == WeaponType::Gatling || type == WeaponType::Laser || type == WeaponType::TwinGatling ||
        type == WeaponType::Cannon22) {
        // Shots in ten seconds, computed in single precision and truncated: 0.035 s shows 285, not 286.
        const float interval = (*intervalTable(type))[static_cast<size_t>(level)];
        const float shots = (1.0f / interval) * 10.0f;
        return std::floor(shots);
    }
    return -1;
}

float Nomenklatura::returnDamageDescritpionForWeaponLevel(WeaponType type, int level) const {
    return returnDamageValueForWeaponLevel(type, level);
}

float Nomenklatura::returnSpeedIcreaseForWeaponLevel(WeaponType type, int value, int weaponLevel) const {
    if (atCap(value, weaponLevel)) return 0;
    if (type == WeaponType::Cannon) {
        if (value >= 0 && value <= 3) return 0.1f;
        if (value >= 4 && value <= 7) return 0.05f;
    }
    const float a = returnSpeedDescritionForWeaponLevel(type, value);
    const float b = returnSpeedDescritionForWeaponLevel(type, value + 1);
    return (std::floor(b * 10.0f) - std::floor(a * 10.0f)) * 0.1f;
}

float Nomenklatura::returnDamageIcreaseForWeaponLevel(WeaponType type, int value, int weaponLevel) const {
    if (atCap(value, weaponLevel)) return 0;
    return returnDamageValueForWeaponLevel(type, value + 1) - returnDamageValueForWeaponLevel(type, value);
}

int Nomenklatura::returnUnlockPriceForWeapon(WeaponType type) const {
    switch (type) {
        case WeaponType::Cannon:
            return 500;
        case WeaponType::Cannon4:
            return 1;
        case WeaponType::Laser:
            return 1500;
        case WeaponType::TwinGatling:
            return 500;
        case WeaponType::Cannon22:
            return 1000;
        default:
            return 1;
    }
}

int Nomenklatura::upgradePriceForLevel(int level) {
    if (level < 0 || level >= static_cast<int>(upgradePrices.size())) return 0;
    return upgradePrices[static_cast<size_t>(level)];
}

int Nomenklatura::returnUpgradePriceForWeaponLevel(WeaponType, int level) const {
    return upgradePriceForLevel(level);
}

int Nomenklatura::returnWeaponLevelUpPrice(int, int) const {
    return 0;
}

int Nomenklatura::returnWeaponMaxLevel(int) const {
    return 1;
}

int Nomenklatura::returnUnlocksMaxIndex() const {
    const PropsContainer* catalogue = gameController ? gameController->propsContainer.get() : nullptr;
    if (!catalogue) {
        if (!reportedMissingCatalogue_)
            Log::error(name() +
                       ": Nomenklatura: no catalogue reachable (gameController.propsContainer is empty); "
                       "no unlock can be found");
        reportedMissingCatalogue_ = true;
        return 0;
    }
    return catalogue->firstEmptySlot();
}

}  // namespace rl
