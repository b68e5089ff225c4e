#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/services/LogCapture.h"
#include "services/ServicesFixture.h"

namespace rl::test {
namespace {

struct AdvManagerLoading : ServicesFixture {};
struct AdvManagerRouting : ServicesFixture {};
struct AdvManagerEvents : ServicesFixture {};
struct AdvManagerCounters : ServicesFixture {};

// Every context with the entry point its button uses, the reward it pays, the dismissal of a video closed early and
// the placement of its clicked and watched events.
struct ContextCase {
    RewardedAdContext context;
    int indexValue;
    std::function<void(AdvManager&)> request;
    std::string reward;
    std::string dismissal;
    std::string completePlacement;
};

std::vector<ContextCase> contextCases() {
    using C = RewardedAdContext;
    const std::string reset = "resetCurrentRewardedAdContext";
    const std::string replay = "onTransitionOnReplayLevel";
    const auto byContext = [](AdvManager& a) { a.showRewardedByContext(); };
    return {
        {C::None, -1, [](AdvManager& a) { a.showRewardedOnReplayAd(); }, replay, reset, "level_finish_replay"},
        {C::UnlockWeaponFromReward, -1, [](AdvManager& a) { a.showRewardedOnUnlockWeaponFromReward(); },
         "onEquipNewWeaponByRewardRecieved", reset, "unlock_weapon_form_reward"},
        {C::UnlockWeaponFromShop, -1, [](AdvManager& a) { a.showRewardedOnUnlockWeaponFromShop(); },
         "onEquipNewWeaponFromShopRecieved", reset, "unlock_weapon_form_shop"},
        {C::RearmAirstrikeFromGame, -1, [](AdvManager& a) { a.showRewardedOnRearmAirstrikeGame(); },
         "onRearmAirstrikeFromGameRecieved", reset, "rearm_airstrike_form_game"},
        {C::RewardAirstrikeFromMain, -1, byContext, replay, reset, "level_finish_replay"},
        {C::LevelCompleteX3Money, -1, [](AdvManager& a) { a.showRewardedOnX3Money(); }, "onMoneyX3RewardRecieved",
         "onMoneyX3Dismissed", "x3_money"},
        {C::AddFreeMoney, -1, [](AdvManager& a) { a.showRewardedFreeMoney(); }, "onAddFreeMoneyRewardRecieved",
         "onAddFreeMoneyDissmised", "free_money"},
        {C::UnlockWeapon1, -1, [](AdvManager& a) { a.showRewardWeaponUnlock(1); }, "onWeaponUnlock(1, 0)",
         "defaultWeaponUnlockDismiss", "unlock_weapon_1"},
        {C::UnlockWeapon2, -1, [](AdvManager& a) { a.showRewardWeaponUnlock(2); }, "onWeaponUnlock(2, 0)",
         "defaultWeaponUnlockDismiss", "unlock_weapon_2"},
        {C::UnlockWeapon3, -1, [](AdvManager& a) { a.showRewardWeaponUnlock(3); }, "onWeaponUnlock(3, 0)",
         "defaultWeaponUnlockDismiss", "unlock_weapon_3"},
        {C::StartBonusLevel, -1, byContext, "startBonusLevel", reset, "bonus_level"},
        {C::UseUnlockDecalFromLevel, -1, byContext, "onUseUnlockFromLevel", reset, "unlock_decal_on_level_end"},
        {C::UseUnlockDecalFromShop, 3, byContext, "onUseUnlockFromShop", reset, "unlock_decal_from_shop_3"},
        {C::UseUnlockHelmetFromLevel, -1, byContext, "onUseUnlockFromLevel", reset, "unlock_helmet_on_level_end"},
        {C::UseUnlockHelmetFromShop, 1, byContext, "onUseUnlockFromShop", reset, "unlock_helmet_from_shop_1"},
        {C::UnlockRandomDecalFromShop, -1, byContext, replay, reset, "level_finish_replay"},
    };
}

}  // namespace

// ---- Loading -----------------------------------------------------------------------------------------------------

TEST_F(AdvManagerLoading, NoVideoIsAvailableBeforeTheServiceIsInitialisedAndOneIsKeptLoadedAfterEachShow) {
    start(AdFill::Always);
    EXPECT_FALSE(ads->isRewardedVideoAvailable());
    ads->initAdsSDK();
    EXPECT_FALSE(unit().empty()) << "the rewarded unit comes from the configuration";
    run(0.25);
    EXPECT_FALSE(network().isInitialised());
    EXPECT_FALSE(network().isLoading(unit())) << "nothing loads before the service reports it is initialised";
    ASSERT_TRUE(runUntil([&] { return network().isLoading(unit()); }, 1));
    ASSERT_TRUE(runUntil([&] { return ads->isRewardedVideoAvailable(); }, 2));

    for (const bool watched : {true, false}) {
        SCOPED_TRACE(watched ? "watched" : "closed early");
        ads->showRewardedOnReplayAd();
        ASSERT_TRUE(overlay().visible());
        EXPECT_FALSE(ads->isRewardedVideoAvailable()) << "a shown video is used up";
        watched ? overlay().watchToEnd() : overlay().closeEarly();
        EXPECT_TRUE(network().isLoading(unit())) << "the dismissal asks for the next video at once";
        ASSERT_TRUE(runUntil([&] { return ads->isRewardedVideoAvailable(); }, 2));
    }
}

TEST_F(AdvManagerLoading, FailedLoadsRetryAfter2_4_8_16_32_64_64SecondsAndALoadStartsTheSequenceAgain) {
    start(AdFill::Never);
    ads->initAdsSDK();
    // Game seconds from a failed load to the next load request.
    const auto nextWait = [&]() -> double {
        const int before = ads->retryRewardedAttempt;
        EXPECT_TRUE(runUntil([&] { return ads->retryRewardedAttempt != before; }, 10));
        const double failedAt = Time::timeAsDouble();
        EXPECT_FALSE(network().isLoading(unit()));
        EXPECT_TRUE(runUntil([&] { return network().isLoading(unit()); }, 100));
        return Time::timeAsDouble() - failedAt;
    };
    const double tolerance = 2 * frameSeconds;
    const double expected[] = {2, 4, 8, 16, 32, 64, 64, 64};
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE("failure " + std::to_string(i + 1));
        EXPECT_NEAR(nextWait(), expected[i], tolerance);
        EXPECT_EQ(ads->retryRewardedAttempt, static_cast<int>(i + 1));
    }

    network().setFill(AdFill::Always);  // the load in flight fails; the one after it succeeds
    ASSERT_TRUE(runUntil([&] { return ads->isRewardedVideoAvailable(); }, 80));
    EXPECT_EQ(ads->retryRewardedAttempt, 0);

    network().setFill(AdFill::Never);
    ads->showRewardedOnReplayAd();
    overlay().closeEarly();
    ASSERT_TRUE(network().isLoading(unit()));
    EXPECT_NEAR(nextWait(), 2, tolerance) << "the sequence starts again after a successful load";
    EXPECT_NEAR(nextWait(), 4, tolerance);
}

TEST_F(AdvManagerLoading, ADestroyedManagerIsNeverCalledBackAndTheServiceGoesOn) {
    start(AdFill::Always);
    startAdsAndWaitForAVideo();
    controller->currentRewardedAdContext = RewardedAdContext::AddFreeMoney;
    ads->showRewardedFreeMoney();
    ASSERT_TRUE(overlay().visible());
    const std::string unitId = unit();
    engine->scene().destroy(adsObject);
    run(frameSeconds);
    overlay().watchToEnd();
    EXPECT_TRUE(recorder->calls.empty()) << "no reward or dismissal reaches the game after the manager is gone";
    EXPECT_FALSE(network().isLoading(unitId)) << "nobody asked for the next video";
    EXPECT_TRUE(linesOf("design", "video_ads_complete").empty());
    run(1);
}

// ---- Reward and dismissal routing ----------------------------------------------------------------------------

TEST_F(AdvManagerRouting, AWatchedVideoPaysTheRewardOfItsContextAfterReportingItAndEndsInTheDefaultDismissal) {
    start(AdFill::Always);
    startAdsAndWaitForAVideo();
    size_t watchedLinesAtReward = 0;
    recorder->duringReward = [&] { watchedLinesAtReward = linesOf("design", "video_ads_complete").size(); };
    for (const ContextCase& c : contextCases()) {
        SCOPED_TRACE(enumName(c.context));
        ASSERT_TRUE(runUntil([&] { return ads->isRewardedVideoAvailable(); }, 2));
        recorder->calls.clear();
        controller->currentRewardedAdContext = c.context;
        controller->currentRewardAdContext_indexValue = c.indexValue;
        c.request(*ads);
        ASSERT_TRUE(overlay().visible());
        overlay().watchToEnd();

        EXPECT_EQ(recorder->calls, (std::vector<std::string>{c.reward, "resetCurrentRewardedAdContext"}));
        const std::vector<Json> complete = linesOf("design", "video_ads_complete");
        ASSERT_FALSE(complete.empty());
        EXPECT_EQ(watchedLinesAtReward, complete.size()) << "the watched event goes out before the reward is paid";
        expectParams(complete.back(), {{"ad_type", "rewarded"},
                                       {"placement", c.completePlacement},
                                       {"internet", internetNow()},
                                       {"days_since_reg", 3},
                                       {"ad_network", SimulatedAdNetwork::networkName},
                                       {"result", "watched"}});
    }
}

TEST_F(AdvManagerRouting, AVideoClosedEarlyRunsOnlyTheDismissalOfItsContextAndStillCountsAsViewed) {
    start(AdFill::Always);
    startAdsAndWaitForAVideo();
    int viewed = controller->adsViewed;
    for (const ContextCase& c : contextCases()) {
        SCOPED_TRACE(enumName(c.context));
        ASSERT_TRUE(runUntil([&] { return ads->isRewardedVideoAvailable(); }, 2));
        recorder->calls.clear();
        controller->currentRewardedAdContext = c.context;
        controller->currentRewardAdContext_indexValue = c.indexValue;
        c.request(*ads);
        overlay().closeEarly();
        EXPECT_EQ(recorder->calls, (std::vector<std::string>{c.dismissal}));
        EXPECT_EQ(controller->adsViewed, ++viewed) << "a show counts, not a completed video";
    }
    EXPECT_EQ(prefs.getInt("adsViewed", -1), viewed) << "each count is saved with the record";
    EXPECT_TRUE(linesOf("design", "video_ads_complete").empty()) << "no reward, no click: nothing completed";
}

TEST_F(AdvManagerRouting, WithTheGameHandlersATripledMoneyVideoPaysThreeTimesWhenWatchedAndTheLevelMoneyWhenClosed) {
    start(AdFill::Always, false);
    startAdsAndWaitForAVideo();
    controller->levelMoney = 100;
    const int money = player->money;

    controller->currentRewardedAdContext = RewardedAdContext::LevelCompleteX3Money;
    ads->showRewardedOnX3Money();
    overlay().closeEarly();
    EXPECT_EQ(player->money, money + 100) << "closing early collects the plain level money";
    EXPECT_EQ(controller->currentRewardedAdContext, RewardedAdContext::None);

    ASSERT_TRUE(runUntil([&] { return ads->isRewardedVideoAvailable(); }, 2));
    controller->currentRewardedAdContext = RewardedAdContext::LevelCompleteX3Money;
    ads->showRewardedOnX3Money();
    overlay().watchToEnd();
    EXPECT_EQ(player->money, money + 100 + 300) << "the reward is paid once; the dismissal after it pays nothing";
    EXPECT_EQ(controller->currentRewardedAdContext, RewardedAdContext::None);
    EXPECT_EQ(prefs.getInt("money", -1), player->money);
}

TEST_F(AdvManagerRouting, ARearmRequestWithNoVideoReadyRestoresPlayAndAsksForALoadAtOnce) {
    start(AdFill::Never, false);
    ads->initAdsSDK();
    ASSERT_TRUE(runUntil([&] { return ads->retryRewardedAttempt == 1; }, 3));
    ASSERT_FALSE(network().isLoading(unit()));
    controller->currentRewardedAdContext = RewardedAdContext::RearmAirstrikeFromGame;
    GameControllerScript::applyTimeScale(0);

    ads->showRewardedOnRearmAirstrikeGame();
    EXPECT_EQ(controller->currentRewardedAdContext, RewardedAdContext::None);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
    EXPECT_TRUE(network().isLoading(unit())) << "the failed request loads without waiting for the retry";
    EXPECT_FALSE(overlay().visible());
    EXPECT_EQ(names(linesOf("events")), (std::vector<std::string>{"video_ads_triggered", "flush"}));
}

// ---- Events of a request -------------------------------------------------------------------------------------

TEST_F(AdvManagerEvents, WithAReadyVideoTriggeredAndStartedGoToBothServicesWithTheirParametersInOrder) {
    start(AdFill::Always);
    startAdsAndWaitForAVideo();
    struct Case {
        const char* what;
        RewardedAdContext context;
        std::function<void(AdvManager&)> request;
        std::string triggeredPlacement;
        std::string startedPlacement;
    } cases[] = {
        {"free money", RewardedAdContext::AddFreeMoney, [](AdvManager& a) { a.showRewardedFreeMoney(); }, "free_money",
         "free_money"},
        {"replay", RewardedAdContext::None, [](AdvManager& a) { a.showRewardedOnReplayAd(); }, "level_replay",
         "level_finish"},
        {"weapon 2", RewardedAdContext::UnlockWeapon2, [](AdvManager& a) { a.showRewardWeaponUnlock(2); },
         "unlock_weapon_2", "unlock_weapon_2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(runUntil([&] { return ads->isRewardedVideoAvailable(); }, 2));
        const size_t eventsBefore = linesOf("events").size();
        const size_t designBefore = linesOf("design").size();
        controller->currentRewardedAdContext = c.context;
        c.request(*ads);
        ASSERT_TRUE(overlay().visible());

        const Params triggered = {{"ad_type", "rewarded"}, {"placement", c.triggeredPlacement},
                                  {"result", "success"},   {"internet", internetNow()},
                                  {"days_since_reg", 3},   {"ad_network", "undefined"}};
        const Params started = {{"ad_type", "rewarded"}, {"placement", c.startedPlacement}, {"internet", internetNow()},
                                {"days_since_reg", 3},   {"ad_network", "undefined"},       {"result", "success"}};
        const std::vector<Json> events = linesOf("events");
        ASSERT_EQ(events.size(), eventsBefore + 3) << "the request flushes the event buffer";
        EXPECT_EQ(names({events.end() - 3, events.end()}),
                  (std::vector<std::string>{"video_ads_triggered", "video_ads_started", "flush"}));
        expectParams(events[eventsBefore], triggered);
        expectParams(events[eventsBefore + 1], started);
        const std::vector<Json> design = linesOf("design");
        ASSERT_EQ(design.size(), designBefore + 2);
        EXPECT_EQ(design[designBefore]["name"].asString(), "video_ads_triggered");
        expectParams(design[designBefore], triggered);
        EXPECT_EQ(design[designBefore + 1]["name"].asString(), "video_ads_started");
        expectParams(design[designBefore + 1], started);
        overlay().closeEarly();
    }
}

TEST_F(AdvManagerEvents, WithNoVideoReadyOnlyTriggeredIsSentWithFailThenTheFlushAndNothingIsShownOrCounted) {
    start(AdFill::Never);
    ads->initAdsSDK();
    ASSERT_TRUE(runUntil([&] { return ads->retryRewardedAttempt == 1; }, 3));
    ads->showRewardedOnReplayAd();
    EXPECT_FALSE(overlay().visible());
    EXPECT_EQ(controller->adsViewed, 0);
    EXPECT_FALSE(ads->wasRewardedAdStarted);
    EXPECT_TRUE(recorder->calls.empty()) << "only the rearm request undoes itself";
    const std::vector<Json> events = linesOf("events");
    EXPECT_EQ(names(events), (std::vector<std::string>{"video_ads_triggered", "flush"}));
    ASSERT_FALSE(events.empty());
    expectParams(events[0], {{"ad_type", "rewarded"},
                             {"placement", "level_replay"},
                             {"result", "fail"},
                             {"internet", internetNow()},
                             {"days_since_reg", 3},
                             {"ad_network", "undefined"}});
    EXPECT_EQ(names(linesOf("design", "video_ads_started")), std::vector<std::string>{});
}

TEST_F(AdvManagerEvents, AVideoThatFailsToDisplayReportsStartedAsFailButStillCountsTheView) {
    start(AdFill::Always);
    startAdsAndWaitForAVideo();
    controller->currentRewardedAdContext = RewardedAdContext::AddFreeMoney;
    ads->showRewardedFreeMoney();
    ASSERT_TRUE(overlay().visible());
    // A second video loads while the first still plays; showing it cannot start over the first.
    ads->LoadRewardedAd();
    ASSERT_TRUE(runUntil([&] { return ads->isRewardedVideoAvailable(); }, 2));
    ASSERT_TRUE(overlay().visible());
    ads->showRewardedFreeMoney();

    EXPECT_FALSE(ads->wasRewardedAdStarted);
    EXPECT_EQ(controller->adsViewed, 2);
    const std::vector<Json> started = linesOf("design", "video_ads_started");
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(started[0]["params"]["result"].asString(), "success");
    EXPECT_EQ(started[1]["params"]["result"].asString(), "fail");
    EXPECT_TRUE(recorder->calls.empty()) << "a display failure leaves the context to a later callback";
    EXPECT_EQ(controller->currentRewardedAdContext, RewardedAdContext::AddFreeMoney);
}

TEST_F(AdvManagerEvents, ShowByContextLeavesThePlacementOutForAContextItDoesNotServe) {
    start(AdFill::Always);
    startAdsAndWaitForAVideo();
    controller->currentRewardedAdContext = RewardedAdContext::UnlockWeapon1;
    ads->showRewardedByContext();
    ASSERT_TRUE(overlay().visible());
    for (const char* name : {"video_ads_triggered", "video_ads_started"}) {
        SCOPED_TRACE(name);
        const std::vector<Json> lines = linesOf("design", name);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(paramKeys(lines[0]).size(), 5u);
        EXPECT_FALSE(lines[0]["params"].contains("placement"));
    }
}

TEST_F(AdvManagerEvents, TheReplaysClickAndWatchedEventsCarryTheReplayPlacementAndTheServingNetwork) {
    start(AdFill::Always);
    startAdsAndWaitForAVideo();
    LogCapture log;
    ads->showRewardedOnReplayAd();
    overlay().tap();
    overlay().tap();
    overlay().watchToEnd();
    const std::vector<Json> complete = linesOf("design", "video_ads_complete");
    ASSERT_EQ(complete.size(), 3u);
    for (size_t i = 0; i < 2; ++i)
        expectParams(complete[i], {{"ad_type", "rewarded"},
                                   {"placement", "level_finish_replay"},
                                   {"internet", internetNow()},
                                   {"days_since_reg", 3},
                                   {"ad_network", SimulatedAdNetwork::networkName},
                                   {"result", "clicked"}});
    EXPECT_EQ(complete[2]["params"]["placement"].asString(), "level_finish_replay");
    EXPECT_EQ(complete[2]["params"]["result"].asString(), "watched");
    EXPECT_EQ(linesOf("events", "video_ads_complete").size(), 0u) << "still in the event buffer";
    hub->events().flush();
    EXPECT_EQ(linesOf("events", "video_ads_complete").size(), 3u);
    EXPECT_EQ(recorder->calls,
              (std::vector<std::string>{"onTransitionOnReplayLevel", "resetCurrentRewardedAdContext"}));
    for (const char* line : {"OnRewardedClickedEvent", "OnRewardedRecieveEvent", "OnRewardedAdDismissedEvent"})
        EXPECT_TRUE(log.contains(line)) << line;
    EXPECT_FALSE(log.contains(unit())) << "the unit id stays out of the log";
}

// ---- Counters --------------------------------------------------------------------------------------------------

TEST_F(AdvManagerCounters, TheAdsViewedMilestonesGoToAttributionExactlyAt5_10_20And30) {
    start(AdFill::Always);
    for (int i = 0; i < 31; ++i)
        ads->addAdsViews();
    const std::vector<Json> tracked = linesOf("attribution");
    EXPECT_EQ(names(tracked),
              (std::vector<std::string>{"ads_viewed_5", "ads_viewed_10", "ads_viewed_20", "ads_viewed_30"}));
    const char* numbers[] = {"5", "10", "20", "30"};
    for (size_t i = 0; i < tracked.size() && i < 4; ++i)
        expectParams(tracked[i], {{"ads_viewed_", numbers[i]}});
    EXPECT_EQ(controller->adsViewed, 31);
    EXPECT_EQ(prefs.getInt("adsViewed", -1), 31);
    EXPECT_FALSE(prefs.hasPendingChanges()) << "every count is flushed by the record's save";
}

}  // namespace rl::test
