#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/services/LogCapture.h"
#include "services/ServicesFixture.h"

namespace rl::test {
namespace {

struct StatisticManagerEvents : ServicesFixture {
    // Sends, flushes the event buffer, and answers the new lines of each service.
    struct Sent {
        std::vector<Json> events;
        std::vector<Json> design;
    };
    Sent send(const std::function<void()>& what) {
        const size_t eventsBefore = linesOf("events").size();
        const size_t designBefore = linesOf("design").size();
        what();
        hub->events().flush();
        std::vector<Json> events = linesOf("events");
        std::vector<Json> design = linesOf("design");
        Sent s;
        s.events.assign(events.begin() + static_cast<long>(eventsBefore), events.end() - 1);  // without the flush
        s.design.assign(design.begin() + static_cast<long>(designBefore), design.end());
        return s;
    }
    // One event, the same name and parameters at both services.
    void expectBoth(const Sent& s, const std::string& name, const Params& params) {
        ASSERT_EQ(s.events.size(), 1u);
        ASSERT_EQ(s.design.size(), 1u);
        EXPECT_EQ(s.events[0]["name"].asString(), name);
        EXPECT_EQ(s.events[0]["kind"].asString(), "event");
        EXPECT_EQ(s.design[0]["name"].asString(), name);
        EXPECT_EQ(s.design[0]["kind"].asString(), "design");
        expectParams(s.events[0], params);
        expectParams(s.design[0], params);
    }
};

}  // namespace

TEST_F(StatisticManagerEvents, CurrencySpentCarriesEveryParameterInOrderToBothServices) {
    start(AdFill::Never);
    controller->daysSinceInstall = 7;
    const Sent s = send([&] { stats->sendCurrensySpendEvent("speed_update", "weapon_2_level_3", 1000, 1); });
    expectBoth(s, "currency_spent",
               {{"currency", "money"},
                {"type", "speed_update"},
                {"internet", internetNow()},
                {"days_since_reg", 7},
                {"item", "weapon_2_level_3"},
                {"price", 1000},
                {"count", 1}});
}

TEST_F(StatisticManagerEvents, CurrencyGainedRaisesTheRecordsCounterBeforeEachEventAndTheSaveKeepsIt) {
    start(AdFill::Never);
    controller->daysSinceInstall = 0;
    player->currencyGainCount = 4;
    const Sent first = send([&] { stats->sendCurrensyGainEvent("level_complete", 88); });
    expectBoth(first, "currency_gained",
               {{"currency", "money"},
                {"internet", internetNow()},
                {"days_since_reg", 0},
                {"source", "level_complete"},
                {"amount", 88},
                {"count", 5}});
    const Sent second = send([&] { stats->sendCurrensyGainEvent("free_money", 400); });
    ASSERT_EQ(second.events.size(), 1u);
    EXPECT_EQ(second.events[0]["params"]["count"].asInt(), 6);
    EXPECT_EQ(second.events[0]["params"]["source"].asString(), "free_money");
    EXPECT_EQ(player->currencyGainCount, 6);

    player->savePrefs();
    EXPECT_EQ(prefs.getInt("currencyGainCount", -1), 6);
    player->currencyGainCount = 0;
    player->loadPrefs();
    EXPECT_EQ(player->currencyGainCount, 6) << "the next run goes on counting from the saved value";
}

TEST_F(StatisticManagerEvents, ANamedEventGoesWithoutParametersOrWithParamNumberedInOrder) {
    start(AdFill::Never);
    const Sent plain = send([&] { stats->sendEvent("applyAirStrike"); });
    expectBoth(plain, "applyAirStrike", {});

    const Sent one = send([&] { stats->sendEvent("startBonusLevel", {"2"}); });
    expectBoth(one, "startBonusLevel", {{"param_0", "2"}});

    const std::vector<std::string> many = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k"};
    const Sent eleven = send([&] { stats->sendEvent("custom", many); });
    Params expected;
    for (size_t i = 0; i < many.size(); ++i)
        expected.push_back({"param_" + std::to_string(i), many[i]});
    expectBoth(eleven, "custom", expected);
}

TEST_F(StatisticManagerEvents, TheClickedEventNamesTheAdTypeAndNetworkAndLeavesTheUnitIdOut) {
    start(AdFill::Never);
    controller->daysSinceInstall = 2;
    LogCapture log;
    const Sent s =
        send([&] { stats->sendAdClickedEvent("0123456789abcdef", AdType::Rewarded, "x3_money", "SomeNetwork"); });
    expectBoth(s, "video_ads_complete",
               {{"ad_type", "rewarded"},
                {"placement", "x3_money"},
                {"internet", internetNow()},
                {"days_since_reg", 2},
                {"ad_network", "SomeNetwork"},
                {"result", "clicked"}});
    EXPECT_EQ(TempDir::read(dataDir / ServiceHub::analyticsFileName).find("0123456789abcdef"), std::string::npos);
    EXPECT_FALSE(log.contains("0123456789abcdef"));
}

TEST_F(StatisticManagerEvents, DaysSinceRegIsTheControllersValueAtTheMomentOfSending) {
    start(AdFill::Never);
    for (const int days : {0, 1, 45}) {
        SCOPED_TRACE(days);
        controller->daysSinceInstall = days;
        const Sent s = send([&] { stats->sendCurrensySpendEvent("weapon_unlock", "weapon_1", 0, 1); });
        ASSERT_EQ(s.events.size(), 1u);
        EXPECT_EQ(s.events[0]["params"]["days_since_reg"].asInt(-1), days);
        EXPECT_EQ(s.design[0]["params"]["days_since_reg"].asInt(-1), days);
    }
}

}  // namespace rl::test
