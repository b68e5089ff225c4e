#pragma once
#include <functional>
#include <string>
#include <vector>

#include "game/GameControllerScript.h"

namespace rl::test {

// A game controller whose reward and dismissal handlers only record their calls and, like the game's own, leave the
// pending context cleared, so the ad manager's routing is seen on its own.
// The game's own controller without its start-up sequence, for tests that wire the collaborators by hand.
class QuietGameController : public GameControllerScript {
    RL_COMPONENT(QuietGameController, GameControllerScript)
public:
    void start() override {}
};

class RecordingGameController : public GameControllerScript {
    RL_COMPONENT(RecordingGameController, GameControllerScript)
public:
    std::vector<std::string> calls;
    std::function<void()> duringReward;  // runs inside every reward handler, before it records

    // The tests wire and count by hand; the start-up sequence would reload the record over them.
    void start() override {}

    void onEquipNewWeaponByRewardRecieved() override { reward("onEquipNewWeaponByRewardRecieved"); }
    void onEquipNewWeaponFromShopRecieved() override { reward("onEquipNewWeaponFromShopRecieved"); }
    void onRearmAirstrikeFromGameRecieved() override { reward("onRearmAirstrikeFromGameRecieved"); }
    void onMoneyX3RewardRecieved() override { reward("onMoneyX3RewardRecieved"); }
    void onAddFreeMoneyRewardRecieved() override { reward("onAddFreeMoneyRewardRecieved"); }
    void onWeaponUnlock(int index, int price) override {
        reward("onWeaponUnlock(" + std::to_string(index) + ", " + std::to_string(price) + ")");
    }
    void startBonusLevel() override { reward("startBonusLevel"); }
    void onUseUnlockFromLevel() override { reward("onUseUnlockFromLevel"); }
    void onUseUnlockFromShop() override { reward("onUseUnlockFromShop"); }
    void onTransitionOnReplayLevel() override { reward("onTransitionOnReplayLevel"); }

    void defaultWeaponUnlockDismiss() override { dismiss("defaultWeaponUnlockDismiss"); }
    void onAddFreeMoneyDissmised() override { dismiss("onAddFreeMoneyDissmised"); }
    void onMoneyX3Dismissed() override { dismiss("onMoneyX3Dismissed"); }
    void resetCurrentRewardedAdContext() override { dismiss("resetCurrentRewardedAdContext"); }
    void onAirStrikeRWFail() override { dismiss("onAirStrikeRWFail"); }

private:
    void reward(std::string name) {
        if (duringReward) duringReward();
        calls.push_back(std::move(name));
        currentRewardedAdContext = RewardedAdContext::None;
        currentRewardAdContext_indexValue = -1;
    }
    void dismiss(std::string name) {
        calls.push_back(std::move(name));
        currentRewardedAdContext = RewardedAdContext::None;
        currentRewardAdContext_indexValue = -1;
    }
};

}  // namespace rl::test
