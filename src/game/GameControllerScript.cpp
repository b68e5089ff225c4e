#include "game/GameControllerScript.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/locale/LocalDateTime.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/time/Time.h"
#include "player/Nomenklatura.h"
#include "player/PlayerMC.h"
#include "player/PropsContainer.h"
#include "player/WeaponDescriptionModel.h"
#include "services/AdvManager.h"
#include "services/InstallDate.h"
#include "services/StatisticManager.h"

namespace rl {

RL_REGISTER_COMPONENT(GameControllerScript)

void GameControllerScript::describe(TypeBuilder<GameControllerScript>& t) {
    t.field("currentActIndex", &GameControllerScript::currentActIndex)
        .field("currentLevelIndex", &GameControllerScript::currentLevelIndex)
        .field("tutorialState", &GameControllerScript::tutorialState)
        .field("gameState", &GameControllerScript::gameState)
        .field("propsContainer", &GameControllerScript::propsContainer)
        .field("nomenklatura", &GameControllerScript::nomenklatura)
        .field("playerMC", &GameControllerScript::playerMC)
        .field("statisticManager", &GameControllerScript::statisticManager)
        .field("airstrikeUnlocked", &GameControllerScript::airstrikeUnlocked)
        .field("weaponImageUnlockCounter", &GameControllerScript::weaponImageUnlockCounter)
        .field("startGameCounts", &GameControllerScript::startGameCounts)
        .field("daysSinceInstall", &GameControllerScript::daysSinceInstall)
        .field("adsViewed", &GameControllerScript::adsViewed)
        .field("ret1EventWasSend", &GameControllerScript::ret1EventWasSend)
        .field("weaponDescriptions", &GameControllerScript::weaponDescriptions)
        .field("advManager", &GameControllerScript::advManager)
        .field("isAistrikeButtonPressed", &GameControllerScript::isAistrikeButtonPressed)
        .field("levelMoney", &GameControllerScript::levelMoney)
        .field("oldTimeScale", &GameControllerScript::oldTimeScale)
        .field("currentRewardedAdContext", &GameControllerScript::currentRewardedAdContext)
        .field("currentRewardAdContext_indexValue", &GameControllerScript::currentRewardAdContext_indexValue)
        .field("airstrikeFillCounter", &GameControllerScript::airstrikeFillCounter)
        .field("airstrikesAvailable", &GameControllerScript::airstrikesAvailable)
        .method("onEquipNewWeaponByRewardRecieved", &GameControllerScript::onEquipNewWeaponByRewardRecieved)
        .method("onEquipNewWeaponFromShopRecieved", &GameControllerScript::onEquipNewWeaponFromShopRecieved)
        .method("onRearmAirstrikeFromGameRecieved", &GameControllerScript::onRearmAirstrikeFromGameRecieved)
        .method("onMoneyX3RewardRecieved", &GameControllerScript::onMoneyX3RewardRecieved)
        .method("onAddFreeMoneyRewardRecieved", &GameControllerScript::onAddFreeMoneyRewardRecieved)
        .method("startBonusLevel", &GameControllerScript::startBonusLevel)
        .method("onUseUnlockFromLevel", &GameControllerScript::onUseUnlockFromLevel)
        .method("onUseUnlockFromShop", &GameControllerScript::onUseUnlockFromShop)
        .method("onTransitionOnReplayLevel", &GameControllerScript::onTransitionOnReplayLevel)
        .method("defaultWeaponUnlockDismiss", &GameControllerScript::defaultWeaponUnlockDismiss)
        .method("onAddFreeMoneyDissmised", &GameControllerScript::onAddFreeMoneyDissmised)
        .method("onMoneyX3Dismissed", &GameControllerScript::onMoneyX3Dismissed)
        .method("resetCurrentRewardedAdContext", &GameControllerScript::resetCurrentRewardedAdContext)
        .method("onAirStrikeRWFail", &GameControllerScript::onAirStrikeRWFail)
        .method("onMoneyContinueButton", &GameControllerScript::onMoneyContinueButton);
}

void GameControllerScript::awake() {
    gameState = GameState::Loading;
}

int GameControllerScript::returnDaysSinceInastall() const {
    // An unreadable text (the locale changed, a damaged store) is logged there and counts as 0 days.
    return InstallDate::daysSinceInstall(PlayerPrefs::instance(), LocalDateTime::nowSeconds());
}

void GameControllerScript::applyTimeScale(float scale) {
    Time::setTimeScale(scale);
    Time::setFixedDeltaTime(0.02f * scale);
}

// --- rewarded-video rewards ---------------------------------------------------------------------------------------

void GameControllerScript::onEquipNewWeaponByRewardRecieved() {
    if (!playerMC) return;
    playerMC->currentWeaponIndex = 2;
    playerMC->savePrefs();
    currentRewardedAdContext = RewardedAdContext::None;
}

void GameControllerScript::onEquipNewWeaponFromShopRecieved() {
    if (!playerMC) return;
    playerMC->currentWeaponIndex = 2;
    playerMC->savePrefs();
    currentRewardedAdContext = RewardedAdContext::None;
}

void GameControllerScript::onRearmAirstrikeFromGameRecieved() {
    applyTimeScale(1);
    airstrikeFillCounter = 1;
    airstrikesAvailable = 1;
}

void GameControllerScript::onMoneyX3RewardRecieved() {
    if (!playerMC) return;
    playerMC->money += 3 * levelMoney;
    if (statisticManager) statisticManager->sendCurrensyGainEvent("level_complete_x3", 3 * levelMoney);
    playerMC->savePrefs();
    currentRewardedAdContext = RewardedAdContext::None;
}

void GameControllerScript::onAddFreeMoneyRewardRecieved() {
    if (!playerMC || !nomenklatura) return;
    playerMC->money += nomenklatura->returnFreeMoneyValue();
    if (statisticManager) statisticManager->sendCurrensyGainEvent("free_money", nomenklatura->returnFreeMoneyValue());
    playerMC->savePrefs();
    currentRewardedAdContext = RewardedAdContext::None;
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

void GameControllerScript::startBonusLevel() {
    // Starting a level needs the acts and the launch sequence; without them the record must not move on.
    Log::warning("GameControllerScript: startBonusLevel: bonus levels cannot be started yet");
}

void GameControllerScript::onUseUnlockFromLevel() {
    applyTimeScale(1);
    currentRewardedAdContext = RewardedAdContext::None;
    currentRewardAdContext_indexValue = -1;
}

void GameControllerScript::onUseUnlockFromShop() {
    if (playerMC && propsContainer &&
        (currentRewardedAdContext == RewardedAdContext::UseUnlockHelmetFromShop ||
         currentRewardedAdContext == RewardedAdContext::UseUnlockDecalFromShop)) {
        const UnlockType type = currentRewardedAdContext == RewardedAdContext::UseUnlockHelmetFromShop
                                    ? UnlockType::Helmet
                                    : UnlockType::Decal;
        const int position = propsContainer->returnIndexForTypeAndIndex(type, currentRewardAdContext_indexValue);
        auto& progress = playerMC->unlocksProgres.unlocksProgressArray;
        if (position >= 0 && position < static_cast<int>(progress.size())) {
            progress[static_cast<size_t>(position)].progress = 200;
            playerMC->savePrefs();
        } else {
            // A paid video must not write outside the record; the shop asked for an item the catalogue lacks.
            Log::error("GameControllerScript: onUseUnlockFromShop: no " + enumName(type) + " with index " +
                       std::to_string(currentRewardAdContext_indexValue) + " in the catalogue");
        }
    }
    applyTimeScale(1);
    currentRewardedAdContext = RewardedAdContext::None;
    currentRewardAdContext_indexValue = -1;
}

void GameControllerScript::onTransitionOnReplayLevel() {
    applyTimeScale(1);
}

// --- rewarded-video dismissals ------------------------------------------------------------------------------------

void GameControllerScript::defaultWeaponUnlockDismiss() {
    currentRewardedAdContext = RewardedAdContext::None;
}

void GameControllerScript::onAddFreeMoneyDissmised() {
    currentRewardedAdContext = RewardedAdContext::None;
}

void GameControllerScript::onMoneyX3Dismissed() {
    currentRewardedAdContext = RewardedAdContext::None;
    onMoneyContinueButton();
}

void GameControllerScript::resetCurrentRewardedAdContext() {
    applyTimeScale(1);
    currentRewardedAdContext = RewardedAdContext::None;
    currentRewardAdContext_indexValue = -1;
}

void GameControllerScript::onAirStrikeRWFail() {
    currentRewardedAdContext = RewardedAdContext::None;
    applyTimeScale(1);
}

void GameControllerScript::onMoneyContinueButton() {
    if (!playerMC) return;
    playerMC->money += levelMoney;
    if (statisticManager) statisticManager->sendCurrensyGainEvent("level_complete", levelMoney);
    playerMC->savePrefs();
}

}  // namespace rl
