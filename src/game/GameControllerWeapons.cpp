// The weapon-slot-1 unlock meter, the equip buttons of the weapon-unlock panel and weapon unlocks.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "game/GameControllerHelpers.h"
#include "game/GameControllerScript.h"
#include "platform/core/Log.h"
#include "player/Nomenklatura.h"
#include "player/PlayerMC.h"
#include "services/AdvManager.h"
#include "services/StatisticManager.h"
#include "ui/WeaponUnlockPanel.h"

namespace rl {

using namespace gamecontroller;

// --- weapon-slot-1 unlock meter -------------------------------------------------------------------------------

void GameControllerScript::increaseWeaponUnlockCount(int unlockedWeaponIndex) {
    PlayerMC* record = playerMC.get();
    if (unlockedWeaponIndex != 1 || !record || !nomenklatura) return;
    auto& entries = record->weaponsUnlock.weaponsUnlockArray;
    if (entries.size() < 2) return;
    entries[1] += nomenklatura->returnWeapon1UnlockLevelIncrease();
    if (entries[1] < 100) return;  // saved with the next save of the record
    entries[1] = 200;
    record->savePrefs();
    weaponUnlock->showUnlockGlow();
    if (Scheduler* s = scheduler()) s->invoke(this, "showGlowRings", 0.05f);
}

void GameControllerScript::updateWeaponUnlockCounter(int weaponIndex) {
    if (weaponImageUnlockCounter > 100) weaponImageUnlockCounter = 100;
    weaponUnlock->drawMeter(weaponIndex, weaponImageUnlockCounter);
}

void GameControllerScript::showGlowRings() {
    weaponUnlock->showGlowRings();
}

// --- equip buttons of the weapon-unlock panel ---------------------------------------------------------------------

void GameControllerScript::onEquipNewWeapon() {
    if (!playerMC) return;
    playerMC->currentWeaponIndex = 1;
    activateWeapon(1, playerMC->returnWeaponLevel(1));
    onMissionCompleteButton();  // the level switch saves the choice
}

void GameControllerScript::onEquipNewWeaponByReward() {
    if (AdvManager* ads = advManager.get(); ads && ads->isRewardedVideoAvailable()) {
        currentRewardedAdContext = RewardedAdContext::UnlockWeaponFromReward;
        ads->showRewardedOnUnlockWeaponFromReward();
        return;
    }
    weaponUnlock->flashNotReady();
    Log::info("RewardedVideoNotReady");
}

void GameControllerScript::onEquipNewWeaponFromShop() {
    if (AdvManager* ads = advManager.get(); ads && ads->isRewardedVideoAvailable()) {
        currentRewardedAdContext = RewardedAdContext::UnlockWeaponFromShop;
        ads->showRewardedOnUnlockWeaponFromShop();
        return;
    }
    weaponUnlock->flashNotReady();
}

void GameControllerScript::onChangeWeapon() {
    // The weapon-change screen is not in the game yet: the menu that opened it must stay usable.
    Log::debug("onChangeWeapon: built with the weapon-change screen");
    setActive(startGameCanvas, true);
}

void GameControllerScript::onWeaponUnlock(int index, int price) {
    currentRewardedAdContext = RewardedAdContext::None;
    if (!playerMC) return;
    playerMC->currentWeaponIndex = index;
    playerMC->unlockWeapon(index);
    playerMC->money -= price;
    if (statisticManager)
        statisticManager->sendCurrensySpendEvent("weapon_unlock", "weapon_" + std::to_string(index), price, 1);
    playerMC->savePrefs();
}

}  // namespace rl
