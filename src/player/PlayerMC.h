#pragma once
// The player record: money, unlocks, upgrade levels, cosmetic progress, choices and hint counters. Loaded once from
// the preference store at scene start; from then on the fields are the truth and every change of persisted state
// is followed by savePrefs(), which writes every key and flushes once. Part of the persisted state (campaign
// position, tutorial state, counters) lives in the game controller and is loaded and saved here with the rest.
#include <string>
#include <vector>

#include "game/GameEnums.h"
#include "platform/content/TypeBuilder.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "player/AccessibilityOptions.h"
#include "player/CoptersUnlock.h"
#include "player/UnlocksProgres.h"
#include "player/WeaponLevels.h"
#include "player/WeaposUnlock.h"

namespace rl {

class GameControllerScript;

class PlayerMC : public Component {
    RL_COMPONENT(PlayerMC, Component)
public:
    static constexpr int weaponSlots = 4;
    static constexpr int copterCount = 2;

    Ref<GameControllerScript> gameController;
    int money = 50;
    std::vector<WeaponLevels> weaponLevels = std::vector<WeaponLevels>(weaponSlots);  // index = weapon slot
    WeaposUnlock weaponsUnlock;
    CoptersUnlock coptersUnlock;
    UnlocksProgres unlocksProgres;  // index = catalogue position
    int isSoundEnabled = 1;
    int isVibroEnabled = 1;
    int overalLevelsCount = 0;  // campaign levels started, the tutorial included; shown as the level number
    int currentWeaponIndex = 0;
    int currentCopterIndex = 0;
    int currentDecalsIndex = 0;
    int currentHelmetIndex = 0;
    int nextBonusLevelIndex = 0;    // bonus levels started
    int nextBonusLevelCounter = 6;  // the bonus level is offered once overalLevelsCount reaches this
    int shopFingerCount = 0;
    int shopUpgradeFingerCount = 0;
    int currencyGainCount = 0;           // money-gain analytics events sent
    int isWeapon1Unlocked = 0;           // read from the store only
    AccessibilityOptions accessibility;  // what AccessibilityOptions::current() answers while this record lives

    void awake() override;
    void onDestroy() override;

    // Loading and saving.
    void loadPrefs();
    void savePrefs();

    // Weapons (index = weapon slot 0..3).
    static WeaponType returnWeaponTypeForIndex(int index);
    bool isWeaponOpened(int index) const;
    int returnWeaponCurrentUnlockValue(int index) const;
    int returnWeaponLevel(int index) const;  // 1 at 300; -1 above 200 otherwise; else 0
    void unlockWeapon(int index);
    void levelUpWeapon(int index, int newLevel);
    bool isCurrentLevelMaxValues(int index) const;
    bool haveCurrentWeaponAvailableUnlock() const;
    // Buy one characteristic step; the caller has checked money and caps.
    void updateSpeed(int index);
    void updateDamage(int index);

    // Copters.
    bool isCopterOpened(int index) const;
    bool isMoreCoptersUnlocked() const;

    // Cosmetics (index = catalogue position).
    int returnFreeUnlockIndex() const;
    int returnFreeUnlockIndexForType(UnlockType type) const;
    std::vector<int> returnFreeUnlockIndexsForType(UnlockType type) const;  // the items' own indices
    void increaseUnlockValue(int index);
    int returnProgressForUnlock(int index) const;
    bool isShopAvailable() const;

private:
    void repairCampaignPosition(GameControllerScript& controller) const;
    void repairCosmeticChoice(const GameControllerScript& controller, UnlockType type, const char* key,
                              int& index) const;
    void updateCharacteristic(int index, bool speed);
    int unlocksEnd() const;
};

}  // namespace rl
