#include "services/AdvManager.h"

#include <algorithm>

#include "game/GameControllerScript.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/locale/LocalDateTime.h"
#include "platform/math/Mathf.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/AnalyticsParams.h"
#include "platform/services/ServiceHub.h"
#include "platform/time/Scheduler.h"
#include "player/PlayerMC.h"
#include "services/AnalyticsChannels.h"
#include "services/InstallDate.h"
#include "services/StatisticManager.h"

namespace rl {

RL_REGISTER_COMPONENT(AdvManager)

void AdvManager::describe(TypeBuilder<AdvManager>& t) {
    // The unit ids are secrets of the build and come from the configuration, never from content.
    t.field("gameController", &AdvManager::gameController).method("LoadRewardedAd", &AdvManager::LoadRewardedAd);
}

namespace {

constexpr const char* adNetworkUndefined = "undefined";
constexpr int adsViewedMilestones[] = {5, 10, 20, 30};

IAdMediation* adService() {
    ServiceHub* hub = ServiceHub::current();
    return hub ? &hub->ads() : nullptr;
}

}  // namespace

AdvManager::AdvManager(const AdvManager& other)
    : Component(other),
      adUnitAndroidInterId(other.adUnitAndroidInterId),
      adUnitAndroidRewardedId(other.adUnitAndroidRewardedId),
      retryRewardedAttempt(other.retryRewardedAttempt),
      gameController(other.gameController),
      wasRewardedAdStarted(other.wasRewardedAdStarted) {}

void AdvManager::onDestroy() {
    // The service must not call into a destroyed manager: drop all seven callbacks, the reward included.
    if (!subscribed_) return;
    subscribed_ = false;
    if (IAdMediation* ads = adService()) ads->setCallbacks({});
}

// ---- Start-up and loading --------------------------------------------------------------------------------------

void AdvManager::initAdsSDK() {
    ServiceHub* hub = ServiceHub::current();
    if (!hub) {
        Log::error("AdvManager: no ad service is running; rewarded videos stay unavailable");
        return;
    }
    if (adUnitAndroidRewardedId.empty()) adUnitAndroidRewardedId = hub->config().rewardedAdUnitId;
    // The service may report back after this component is gone; the handle then reads as none.
    Ref<AdvManager> self(this);
    hub->ads().initialise(hub->config().adSdkKey, userId, [self] {
        if (AdvManager* manager = self.get()) manager->InitializeRewardedAds();
    });
}

void AdvManager::InitializeRewardedAds() {
    IAdMediation* ads = adService();
    if (!ads) return;
    Ref<AdvManager> self(this);
    AdCallbacks callbacks;
    callbacks.loaded = [self](const std::string&) {
        if (AdvManager* m = self.get()) m->onRewardedAdLoadedEvent();
    };
    callbacks.loadFailed = [self](const std::string&, int code) {
        if (AdvManager* m = self.get()) m->onRewardedAdLoadFailedEvent(code);
    };
    callbacks.displayFailed = [self](const std::string&, int code) {
        if (AdvManager* m = self.get()) m->onRewardedAdFailedToDisplayEvent(code);
    };
    callbacks.displayed = [self](const std::string&) {
        if (AdvManager* m = self.get()) m->onRewardedAdDisplayedEvent();
    };
    callbacks.clicked = [self](const std::string&, const std::string& network) {
        if (AdvManager* m = self.get()) m->onRewardedAdClickedEvent(network);
    };
    callbacks.hidden = [self](const std::string&) {
        if (AdvManager* m = self.get()) m->onRewardedAdHiddenEvent();
    };
    callbacks.rewardReceived = [self](const std::string&, const std::string& network) {
        if (AdvManager* m = self.get()) m->onRewardedAdReceivedRewardEvent(network);
    };
    ads->setCallbacks(std::move(callbacks));
    subscribed_ = true;
    LoadRewardedAd();
}

void AdvManager::LoadRewardedAd() {
    if (IAdMediation* ads = adService()) ads->loadRewarded(adUnitAndroidRewardedId);
}

bool AdvManager::isRewardedVideoAvailable() const {
    const IAdMediation* ads = adService();
    return ads && ads->isReady(adUnitAndroidRewardedId);
}

float AdvManager::retryDelaySeconds(int failedAttempts) {
    const int exponent = std::clamp(failedAttempts, 0, maxRetryExponent);
    return static_cast<float>(1 << exponent);
}

// ---- Service callbacks -----------------------------------------------------------------------------------------

void AdvManager::onRewardedAdLoadedEvent() {
    retryRewardedAttempt = 0;
}

void AdvManager::onRewardedAdLoadFailedEvent(int errorCode) {
    ++retryRewardedAttempt;
    const float delay = retryDelaySeconds(retryRewardedAttempt);
    Log::debug("AdvManager: rewarded load failed (code " + std::to_string(errorCode) + "), next try in " +
               std::to_string(static_cast<int>(delay)) + " s");
    if (Engine* engine = Engine::current()) {
        engine->scheduler().invoke(this, "LoadRewardedAd", delay);
    } else {
        Log::error("AdvManager: no engine to schedule the next load");
    }
}

void AdvManager::onRewardedAdFailedToDisplayEvent(int errorCode) {
    Log::debug("AdvManager: rewarded video failed to display (code " + std::to_string(errorCode) + ")");
    wasRewardedAdStarted = false;
    LoadRewardedAd();
}

void AdvManager::onRewardedAdDisplayedEvent() {}

void AdvManager::onRewardedAdClickedEvent(const std::string& networkName) {
    Log::info("OnRewardedClickedEvent");
    StatisticManager* stats = gameController ? gameController->statisticManager.get() : nullptr;
    if (!stats) {
        Log::error("AdvManager: gameController.statisticManager is not set; the click is not reported");
        return;
    }
    stats->sendAdClickedEvent(adUnitAndroidRewardedId, AdType::Rewarded, currentCompletePlacement(), networkName);
}

void AdvManager::onRewardedAdReceivedRewardEvent(const std::string& networkName) {
    Log::info("OnRewardedRecieveEvent");
    AnalyticsParams params;
    params.add("ad_type", AnalyticsChannels::adTypeText(AdType::Rewarded))
        .add("placement", currentCompletePlacement())
        .add("internet", AnalyticsChannels::internetText())
        .add("days_since_reg", AnalyticsChannels::daysSinceReg(gameController.get()))
        .add("ad_network", networkName)
        .add("result", "watched");
    AnalyticsChannels::reportToBoth("video_ads_complete", params);
    payReward();
}

void AdvManager::onRewardedAdHiddenEvent() {
    Log::info("OnRewardedAdDismissedEvent");
    runDismissal();
    LoadRewardedAd();
}

// ---- Routing by context ----------------------------------------------------------------------------------------

void AdvManager::payReward() {
    GameControllerScript* gc = gameController.get();
    if (!gc) {
        Log::error("AdvManager: gameController is not set; the reward is lost");
        return;
    }
    switch (gc->currentRewardedAdContext) {
        case RewardedAdContext::UnlockWeaponFromReward:
            gc->onEquipNewWeaponByRewardRecieved();
            break;
        case RewardedAdContext::UnlockWeaponFromShop:
            gc->onEquipNewWeaponFromShopRecieved();
            break;
        case RewardedAdContext::RearmAirstrikeFromGame:
            gc->onRearmAirstrikeFromGameRecieved();
            break;
        case RewardedAdContext::LevelCompleteX3Money:
            gc->onMoneyX3RewardRecieved();
            break;
        case RewardedAdContext::AddFreeMoney:
            gc->onAddFreeMoneyRewardRecieved();
            break;
        case RewardedAdContext::UnlockWeapon1:
            gc->onWeaponUnlock(1, 0);
            break;
        case RewardedAdContext::UnlockWeapon2:
            gc->onWeaponUnlock(2, 0);
            break;
        case RewardedAdContext::UnlockWeapon3:
            gc->onWeaponUnlock(3, 0);
            break;
        case RewardedAdContext::StartBonusLevel:
            gc->startBonusLevel();
            break;
        case RewardedAdContext::UseUnlockDecalFromLevel:
        case RewardedAdContext::UseUnlockHelmetFromLevel:
            gc->onUseUnlockFromLevel();
            break;
        case RewardedAdContext::UseUnlockDecalFromShop:
        case RewardedAdContext::UseUnlockHelmetFromShop:
            gc->onUseUnlockFromShop();
            break;
        default:  // None (the replay) and the contexts nothing sets
            gc->onTransitionOnReplayLevel();
            break;
    }
}

void AdvManager::runDismissal() {
    GameControllerScript* gc = gameController.get();
    if (!gc) {
        Log::error("AdvManager: gameController is not set; the dismissal is not handled");
        return;
    }
    switch (gc->currentRewardedAdContext) {
        case RewardedAdContext::UnlockWeapon1:
        case RewardedAdContext::UnlockWeapon2:
        case RewardedAdContext::UnlockWeapon3:
            gc->defaultWeaponUnlockDismiss();
            break;
        case RewardedAdContext::AddFreeMoney:
            gc->onAddFreeMoneyDissmised();
            break;
        case RewardedAdContext::LevelCompleteX3Money:
            gc->onMoneyX3Dismissed();
            break;
        default:
            gc->resetCurrentRewardedAdContext();
            break;
    }
}

std::string AdvManager::completePlacement(RewardedAdContext context, int indexValue) {
    switch (context) {
        case RewardedAdContext::UnlockWeaponFromReward:
            return "unlock_weapon_form_reward";
        case RewardedAdContext::UnlockWeaponFromShop:
            return "unlock_weapon_form_shop";
        case RewardedAdContext::RearmAirstrikeFromGame:
            return "rearm_airstrike_form_game";
        case RewardedAdContext::LevelCompleteX3Money:
            return "x3_money";
        case RewardedAdContext::AddFreeMoney:
            return "free_money";
        case RewardedAdContext::UnlockWeapon1:
            return "unlock_weapon_1";
        case RewardedAdContext::UnlockWeapon2:
            return "unlock_weapon_2";
        case RewardedAdContext::UnlockWeapon3:
            return "unlock_weapon_3";
        case RewardedAdContext::StartBonusLevel:
        case RewardedAdContext::UseUnlockDecalFromLevel:
        case RewardedAdContext::UseUnlockDecalFromShop:
        case RewardedAdContext::UseUnlockHelmetFromLevel:
        case RewardedAdContext::UseUnlockHelmetFromShop:
            return *byContextPlacement(context, indexValue);
        default:  // None (the replay) and the contexts nothing sets
            return "level_finish_replay";
    }
}

std::optional<std::string> AdvManager::byContextPlacement(RewardedAdContext context, int indexValue) {
    switch (context) {
        case RewardedAdContext::StartBonusLevel:
            return "bonus_level";
        case RewardedAdContext::UseUnlockDecalFromLevel:
            return "unlock_decal_on_level_end";
        case RewardedAdContext::UseUnlockDecalFromShop:
            return "unlock_decal_from_shop_" + std::to_string(indexValue);
        case RewardedAdContext::UseUnlockHelmetFromLevel:
            return "unlock_helmet_on_level_end";
        case RewardedAdContext::UseUnlockHelmetFromShop:
            return "unlock_helmet_from_shop_" + std::to_string(indexValue);
        default:
            return std::nullopt;
    }
}

std::string AdvManager::currentCompletePlacement() const {
    const GameControllerScript* gc = gameController.get();
    return gc ? completePlacement(gc->currentRewardedAdContext, gc->currentRewardAdContext_indexValue)
              : completePlacement(RewardedAdContext::None, -1);
}

// ---- Show entry points -----------------------------------------------------------------------------------------

void AdvManager::showRewardedOnReplayAd() {
    showRewarded("level_replay", "level_finish", false);
}

void AdvManager::showRewardedOnX3Money() {
    showRewarded("x3_money", "x3_money", false);
}

void AdvManager::showRewardedFreeMoney() {
    showRewarded("free_money", "free_money", false);
}

void AdvManager::showRewardWeaponUnlock(int index) {
    const std::string placement = "unlock_weapon_" + std::to_string(index);
    showRewarded(placement, placement, false);
}

void AdvManager::showRewardedOnUnlockWeaponFromReward() {
    showRewarded("unlock_weapon_form_reward", "unlock_weapon_form_reward", false);
}

void AdvManager::showRewardedOnUnlockWeaponFromShop() {
    showRewarded("unlock_weapon_form_shop", "unlock_weapon_form_shop", false);
}

void AdvManager::showRewardedOnRearmAirstrikeGame() {
    showRewarded("rearm_airstrike_form_game", "rearm_airstrike_form_game", true);
}

void AdvManager::showRewardedByContext() {
    const GameControllerScript* gc = gameController.get();
    const std::optional<std::string> placement =
        gc ? byContextPlacement(gc->currentRewardedAdContext, gc->currentRewardAdContext_indexValue) : std::nullopt;
    showRewarded(placement, placement, false);
}

void AdvManager::showRewarded(const std::optional<std::string>& triggeredPlacement,
                              const std::optional<std::string>& startedPlacement, bool isRearmAirstrike) {
    const int days = AnalyticsChannels::daysSinceReg(gameController.get());
    const std::string adType = AnalyticsChannels::adTypeText(AdType::Rewarded);
    const bool ready = isRewardedVideoAvailable();

    AnalyticsParams triggered;
    triggered.add("ad_type", adType);
    if (triggeredPlacement) triggered.add("placement", *triggeredPlacement);
    triggered.add("result", ready ? "success" : "fail")
        .add("internet", AnalyticsChannels::internetText())
        .add("days_since_reg", days)
        .add("ad_network", adNetworkUndefined);
    AnalyticsChannels::reportToBoth("video_ads_triggered", triggered);

    if (ready) {
        wasRewardedAdStarted = true;
        AnalyticsParams started;
        started.add("ad_type", adType);
        if (startedPlacement) started.add("placement", *startedPlacement);
        started.add("internet", AnalyticsChannels::internetText())
            .add("days_since_reg", days)
            .add("ad_network", adNetworkUndefined);
        // A display failure is reported from inside the show and clears the started flag.
        if (IAdMediation* ads = adService()) ads->showRewarded(adUnitAndroidRewardedId, startedPlacement.value_or(""));
        addAdsViews();
        started.add("result", wasRewardedAdStarted ? "success" : "fail");
        AnalyticsChannels::reportToBoth("video_ads_started", started);
    } else if (isRearmAirstrike) {
        if (GameControllerScript* gc = gameController.get()) gc->onAirStrikeRWFail();
        LoadRewardedAd();
    }
    AnalyticsChannels::flushEvents();
}

// ---- Counters and the install date -----------------------------------------------------------------------------

void AdvManager::addAdsViews() {
    GameControllerScript* gc = gameController.get();
    if (!gc) {
        Log::error("AdvManager: gameController is not set; the ad view is not counted");
        return;
    }
    const int viewed = gc->adsViewed = Mathf::saturatingAdd(gc->adsViewed, 1);
    if (PlayerMC* record = gc->playerMC.get()) {
        record->savePrefs();
    } else {
        Log::error("AdvManager: gameController.playerMC is not set; the ad view count is not saved");
    }
    if (std::find(std::begin(adsViewedMilestones), std::end(adsViewedMilestones), viewed) !=
        std::end(adsViewedMilestones)) {
        const std::string number = std::to_string(viewed);
        AnalyticsChannels::track("ads_viewed_" + number, {{"ads_viewed_", number}});
    }
}

void AdvManager::checkInstallDateAndSendEventImpl() {
    GameControllerScript* gc = gameController.get();
    if (!gc) {
        Log::error("AdvManager: gameController is not set; the install-date check is skipped");
        return;
    }
    PlayerPrefs& prefs = PlayerPrefs::instance();
    const std::int64_t now = LocalDateTime::nowSeconds();
    const InstallDate::Reading stored = InstallDate::read(prefs);
    if (stored.state != InstallDate::State::Known) {
        // First run, or a text this locale cannot read: the install moment is taken as now from here on.
        if (stored.state == InstallDate::State::Unreadable)
            Log::warning(std::string("AdvManager: ") + InstallDate::prefsKey +
                         " rewritten with the current moment; no day-1 event in this run");
        InstallDate::record(prefs, now);
        return;  // zero whole days since now
    }
    const int days = LocalDateTime::wholeDaysBetween(stored.moment, now);
    if (days != 1 || gc->ret1EventWasSend) return;
    AnalyticsChannels::track("ret_1", {{"ret", "1"}});
    gc->ret1EventWasSend = true;
    Log::info("ret_1 event send");
    if (PlayerMC* record = gc->playerMC.get()) {
        record->savePrefs();
    } else {
        Log::error("AdvManager: gameController.playerMC is not set; the day-1 flag is not saved");
    }
}

}  // namespace rl
