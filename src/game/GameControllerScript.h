#pragma once
// The game controller: game state, campaign position, the persisted counters and the references to every
// collaborator. The game-flow operations arrive with the game-flow screens; what lives here now is the state the
// player record, the ad manager and the analytics sender read and write, and the handlers the ad manager calls.
#include <vector>

#include "game/GameEnums.h"
#include "platform/content/TypeBuilder.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace rl {

class PropsContainer;
class Nomenklatura;
class PlayerMC;
class StatisticManager;
class AdvManager;
class WeaponDescriptionModel;

class GameControllerScript : public Component {
    RL_COMPONENT(GameControllerScript, Component)
public:
    // Campaign position and game state.
    int currentActIndex = 0;    // persisted
    int currentLevelIndex = 0;  // level within the act; persisted
    int tutorialState = 0;      // 0 = tutorial not completed, 1 = completed; persisted
    GameState gameState = GameState::Loading;

    // Collaborators.
    Ref<PropsContainer> propsContainer;
    Ref<Nomenklatura> nomenklatura;
    Ref<PlayerMC> playerMC;
    Ref<StatisticManager> statisticManager;

    // Counters kept for the player record and analytics.
    int airstrikeUnlocked = 0;           // 1 once the airstrike is available; persisted
    float weaponImageUnlockCounter = 0;  // percent shown by the weapon-unlock meter
    int startGameCounts = 0;             // app starts; persisted
    int daysSinceInstall = -1;           // set at scene start
    int adsViewed = 0;                   // persisted
    bool ret1EventWasSend = false;       // persisted

    // Weapon cards and services.
    std::vector<Ref<WeaponDescriptionModel>> weaponDescriptions;  // one per weapon slot, in slot order
    Ref<AdvManager> advManager;

    // Airstrike, result screen and the pending rewarded video.
    bool isAistrikeButtonPressed = false;
    int levelMoney = 0;                                                    // earned in the level just completed
    float oldTimeScale = 1;                                                // kept while the settings screen is open
    RewardedAdContext currentRewardedAdContext = RewardedAdContext::None;  // purpose of the pending video
    int currentRewardAdContext_indexValue = -1;  // cosmetic index a pending shop video pays for
    float airstrikeFillCounter = 0;
    int airstrikesAvailable = 0;

    void awake() override;

    // Whole days since the install moment stored under "DateInitialized"; 0 when there is none or its text cannot
    // be read (logged).
    int returnDaysSinceInastall() const;

    // Rewarded-video rewards, called by the ad manager for the pending context.
    virtual void onEquipNewWeaponByRewardRecieved();
    virtual void onEquipNewWeaponFromShopRecieved();
    virtual void onRearmAirstrikeFromGameRecieved();
    virtual void onMoneyX3RewardRecieved();
    virtual void onAddFreeMoneyRewardRecieved();
    virtual void onWeaponUnlock(int index, int price);
    virtual void startBonusLevel();
    virtual void onUseUnlockFromLevel();
    virtual void onUseUnlockFromShop();
    virtual void onTransitionOnReplayLevel();

    // Rewarded-video dismissals, called by the ad manager for the context at that moment.
    virtual void defaultWeaponUnlockDismiss();
    virtual void onAddFreeMoneyDissmised();
    virtual void onMoneyX3Dismissed();
    virtual void resetCurrentRewardedAdContext();
    // The rearm video could not be shown.
    virtual void onAirStrikeRWFail();

    // The result screen's continue button: pays the plain level money.
    virtual void onMoneyContinueButton();

    // Sets the time scale and the matching physics step (0.02 x scale), as every time-scale change must.
    static void applyTimeScale(float scale);
};

}  // namespace rl
