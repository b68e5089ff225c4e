// What a rewarded video pays for, and what its dismissal undoes, per pending context.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "game/GameControllerHelpers.h"
#include "game/GameControllerScript.h"
#include "platform/math/Mathf.h"
#include "platform/ui/Button.h"
#include "player/Nomenklatura.h"
#include "player/PlayerMC.h"
#include "services/StatisticManager.h"
#include "ui/AirstrikePanel.h"
#include "ui/ChangeWeaponCanvasController.h"
#include "ui/WeaponCardController.h"

namespace rl {

using namespace gamecontroller;

// --- rewarded-video rewards ---------------------------------------------------------------------------------------

void GameControllerScript::onEquipNewWeaponByRewardRecieved() {
    if (!playerMC) return;
    // activateWeapon() takes the weapon from the record and not from its first argument, so
    // currentWeaponIndex must be set before the call.
    playerMC->currentWeaponIndex = 2;
    activateWeapon(2, playerMC->returnWeaponLevel(2));
    playerMC->savePrefs();
    currentRewardedAdContext = RewardedAdContext::None;
    onMissionCompleteButton();
}

void GameControllerScript::onEquipNewWeaponFromShopRecieved() {
    // Same steps as for the mission-complete reward, but the flow does not move on to another
    // screen afterwards.
    if (!playerMC) return;
    playerMC->currentWeaponIndex = 2;
    activateWeapon(2, playerMC->returnWeaponLevel(2));
    playerMC->savePrefs();
    currentRewardedAdContext = RewardedAdContext::None;
}

void GameControllerScript::onRearmAirstrikeFromGameRecieved() {
    // Ends the pause onAirStrike() began when it offered the video. That offer is made only with
    // no airstrike left, so setting the count to 1 adds one and takes none away. The panel is
    // drawn after both values are set.
    applyTimeScale(1);
    airstrikeFillCounter = 1;
    airstrikesAvailable = 1;
    updateAirstrikeUI();
    airstrikePanel->showGreyedStrike(false);
}

void GameControllerScript::onMoneyX3RewardRecieved() {
    if (!playerMC) return;
    // The old balance is kept for the counting display. With 100 money and a levelMoney of 40 the
    // balance goes to 220, and the event reports the 120 gained.
    const int old = playerMC->money;
    playerMC->money = Mathf::saturatingAdd(playerMC->money, 3 * levelMoney);
    countMoneyDisplay(old, playerMC->money);
    if (statisticManager) statisticManager->sendCurrensyGainEvent("level_complete_x3", 3 * levelMoney);
    // Must be set before the save: from here on campaignPositionToSave() gives the next position,
    // until switchToNextLevel() has made the step.
    wonLevelStepPending = true;
    playerMC->savePrefs();
    currentRewardedAdContext = RewardedAdContext::None;
    levelMoneyRewardRecieved();
}

void GameControllerScript::onAddFreeMoneyRewardRecieved() {
    if (!playerMC || !nomenklatura) return;
    const int old = playerMC->money;
    playerMC->money = Mathf::saturatingAdd(playerMC->money, nomenklatura->returnFreeMoneyValue());
    countMoneyDisplay(old, playerMC->money);
    if (statisticManager) statisticManager->sendCurrensyGainEvent("free_money", nomenklatura->returnFreeMoneyValue());
    playerMC->savePrefs();
    currentRewardedAdContext = RewardedAdContext::None;
    // Redrawn last, so the tab shows the new balance.
    redrawWeaponScreenTab();
}

// --- rewarded-video dismissals ------------------------------------------------------------------------------------

void GameControllerScript::defaultWeaponUnlockDismiss() {
    currentRewardedAdContext = RewardedAdContext::None;
    // Makes the ad buttons of cards 1 to 3 usable again without asking which of them started the
    // video. A missing card or button is passed over.
    if (ChangeWeaponCanvasController* screen = changeWeaponCanvasController.get())
        for (int slot = 1; slot <= 3; ++slot)
            if (WeaponCardController* card = screen->card(slot))
                if (Button* button = card->unlockAdButton.get()) button->interactable = true;
}

void GameControllerScript::onAddFreeMoneyDissmised() {
    currentRewardedAdContext = RewardedAdContext::None;
    redrawWeaponScreenTab();
}

void GameControllerScript::redrawWeaponScreenTab() {
    if (ChangeWeaponCanvasController* screen = changeWeaponCanvasController.get())
        screen->updateAllTabsUI(screen->currentTabIndex);
}

void GameControllerScript::onMoneyX3Dismissed() {
    // The context is cleared first; then the flow goes on as if the player had chosen to continue
    // without the extra money.
    currentRewardedAdContext = RewardedAdContext::None;
    onMoneyContinueButton();
}

void GameControllerScript::resetCurrentRewardedAdContext() {
    // Time may still stand at scale 0 from the airstrike offer, so it is set running again along
    // with clearing the context.
    applyTimeScale(1);
    currentRewardedAdContext = RewardedAdContext::None;
    currentRewardAdContext_indexValue = -1;
}

void GameControllerScript::onAirStrikeRWFail() {
    // Undoes the two things onAirStrike() did before showing the video. Without the time scale the
    // game would stay frozen. No airstrike is granted.
    currentRewardedAdContext = RewardedAdContext::None;
    applyTimeScale(1);
}

}  // namespace rl
