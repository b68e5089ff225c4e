#pragma once
// The balance sheet: prices, fire intervals, damage and the numbers the weapon cards show. Every answer is a
// constant or a look-up in a constant table; nothing here changes state. Characteristic levels run 0..8; at weapon
// level 0 a characteristic can be raised up to 4, after the weapon's level-up up to 8.
#include "game/GameEnums.h"
#include "platform/content/TypeBuilder.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace rl {

class GameControllerScript;

class Nomenklatura : public Component {
    RL_COMPONENT(Nomenklatura, Component)
public:
    Ref<GameControllerScript> gameController;  // reaches the unlockables catalogue
    int weaponsCount = 4;                      // weapon slots; the weapon change screen's last tab is this - 1

    // Seconds between shots; SideRockets 0.5 at any level; -1 for other types or a level outside 0..8.
    float returnSpeedValueForWeaponLevel(WeaponType type, int level) const;
    // Damage per shot; SideRockets 200 at any level; -1 for other types or a level outside 0..8.
    float returnDamageValueForWeaponLevel(WeaponType type, int level) const;
    // The speed a weapon card shows: shots per second for the Cannon, whole shots per ten seconds otherwise.
    float returnSpeedDescritionForWeaponLevel(WeaponType type, int level) const;
    float returnDamageDescritpionForWeaponLevel(WeaponType type, int level) const;
    // The gain the next step would show; 0 when the characteristic is at the cap of the weapon level.
    float returnSpeedIcreaseForWeaponLevel(WeaponType type, int value, int weaponLevel) const;
    float returnDamageIcreaseForWeaponLevel(WeaponType type, int value, int weaponLevel) const;

    int returnUnlockPriceForWeapon(WeaponType type) const;
    // Price of one characteristic step from `level` (type ignored); 0 at 8 and outside 0..7.
    int returnUpgradePriceForWeaponLevel(WeaponType type, int level) const;
    // The same price table without a component, for the player record.
    static int upgradePriceForLevel(int level);
    int returnWeaponLevelUpPrice(int index, int level) const;
    int returnWeaponMaxLevel(int index) const;
    int returnWeaponCharacteristicMaxPerLevel() const { return 4; }
    int returnWeaponCharacteristicMaxAllLevel() const { return 8; }
    int returnWeapon1UnlockLevelIncrease() const { return 35; }
    int returnFreeMoneyValue() const { return 400; }
    int returnMaxLevelMoney() const { return 100; }
    int returnUnlocksStartIndex() const { return 2; }
    int returnDecalsMaxIndex() const { return 4; }

    // Number of usable catalogue entries: the index of the catalogue's first empty slot; -1 when it has none
    // (every loop over the catalogue then runs zero times). 0 when no catalogue is wired.
    int returnUnlocksMaxIndex() const;

private:
    mutable bool reportedMissingCatalogue_ = false;
};

}  // namespace rl
