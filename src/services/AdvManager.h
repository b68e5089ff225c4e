#pragma once
// Rewarded videos: the one component that talks to the ad mediation service. It initialises the service, keeps one
// video loaded (failed loads retry after 2, 4, 8 ... 64 seconds), shows it for the purpose the requesting button
// recorded in the game controller, reports each step to the analytics services, and routes the reward or the
// dismissal back to the game controller's handler for that purpose.
#include <optional>
#include <string>

#include "game/GameEnums.h"
#include "platform/content/TypeBuilder.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace rl {

class GameControllerScript;

class AdvManager : public Component {
    RL_COMPONENT(AdvManager, Component)
public:
    static constexpr const char* userId = "USER_ID";
    static constexpr int maxRetryExponent = 6;  // the retry wait stops growing at 64 seconds

    std::string adUnitAndroidInterId;          // not used by the rewarded flow (impression-revenue reporting is off)
    std::string adUnitAndroidRewardedId;       // taken from the configuration at initAdsSDK; never logged
    int retryRewardedAttempt = 0;              // failed loads since the last successful one
    Ref<GameControllerScript> gameController;  // holds the pending context and the counters
    bool wasRewardedAdStarted = false;         // a ready video was asked to show and did not fail to display

    AdvManager() = default;
    AdvManager(const AdvManager& other);  // a copy is not subscribed to the service
    AdvManager& operator=(const AdvManager&) = delete;

    void onDestroy() override;

    // Start-up and loading.
    void initAdsSDK();
    void InitializeRewardedAds();
    void LoadRewardedAd();  // also run as a delayed call by this name
    bool isRewardedVideoAvailable() const;

    // Show entry points; each is called right after the caller recorded its context (the replay records none).
    void showRewardedOnReplayAd();
    void showRewardedOnX3Money();
    void showRewardedFreeMoney();
    void showRewardWeaponUnlock(int index);
    void showRewardedOnUnlockWeaponFromReward();
    void showRewardedOnUnlockWeaponFromShop();
    void showRewardedOnRearmAirstrikeGame();
    void showRewardedByContext();

    // Counts one shown video, saves, and sends the attribution milestones at 5, 10, 20 and 30.
    void addAdsViews();
    // Sends "ret_1" once per install, in a run exactly one whole day after the recorded install moment.
    void checkInstallDateAndSendEventImpl();

    // Seconds to wait before the next load after this many failed loads in a row (1 -> 2, 2 -> 4, ... 6+ -> 64).
    static float retryDelaySeconds(int failedAttempts);
    // The "placement" of the clicked and watched events for a context.
    static std::string completePlacement(RewardedAdContext context, int indexValue);
    // The placement showRewardedByContext reports; none for a context it does not serve.
    static std::optional<std::string> byContextPlacement(RewardedAdContext context, int indexValue);

private:
    // Callbacks of the ad mediation service.
    void onRewardedAdLoadedEvent();
    void onRewardedAdLoadFailedEvent(int errorCode);
    void onRewardedAdFailedToDisplayEvent(int errorCode);
    void onRewardedAdDisplayedEvent();
    void onRewardedAdClickedEvent(const std::string& networkName);
    void onRewardedAdReceivedRewardEvent(const std::string& networkName);
    void onRewardedAdHiddenEvent();

    // Steps shared by every show entry point; no placement leaves the parameter out.
    void showRewarded(const std::optional<std::string>& triggeredPlacement,
                      const std::optional<std::string>& startedPlacement, bool isRearmAirstrike);
    void payReward();
    void runDismissal();
    std::string currentCompletePlacement() const;

    bool subscribed_ = false;
};

}  // namespace rl
