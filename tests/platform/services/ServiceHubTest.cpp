#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/json/Json.h"
#include "platform/services/LogCapture.h"
#include "platform/services/ServiceHub.h"
#include "platform/services/TempDir.h"

using namespace rl;
using rl::test::LogCapture;
using rl::test::TempDir;

namespace {

std::vector<std::string> kindsIn(const std::filesystem::path& file) {
    std::vector<std::string> kinds;
    const std::string text = TempDir::read(file);
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        const std::optional<Json> line = Json::parse(std::string_view(text).substr(start, end - start));
        EXPECT_TRUE(line.has_value());
        if (line) kinds.push_back((*line)["service"].asString() + "/" + (*line)["kind"].asString());
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return kinds;
}

}  // namespace

TEST(ServiceHub, WritesAnalyticsIntoTheDataDirAndFlushesTheBufferedEventsAtShutdownOnce) {
    TempDir dir;
    const std::filesystem::path data = dir / "data" / "rotorline";
    double game = 3, real = 4;
    {
        ServiceHub hub({.dataDir = data, .clocks = {[&] { return game; }, [&] { return real; }}});
        EXPECT_EQ(ServiceHub::current(), &hub);
        hub.design().initialize();
        hub.events().reportEvent("game_start", AnalyticsParams().add("count", 1));
        hub.attribution().trackEvent("level_complete_10", {{"level_complete_", "10"}});
        const std::filesystem::path file = data / ServiceHub::analyticsFileName;
        EXPECT_EQ(kindsIn(file), (std::vector<std::string>{"design/init", "attribution/event"}));
        hub.shutdown();
        hub.shutdown();
        EXPECT_EQ(kindsIn(file),
                  (std::vector<std::string>{"design/init", "attribution/event", "events/event", "events/flush"}));
    }
    EXPECT_EQ(ServiceHub::current(), nullptr);
    EXPECT_EQ(kindsIn(data / ServiceHub::analyticsFileName).size(), 4u) << "the destructor adds no second flush";
}

TEST(ServiceHub, UpdatePumpsTheAdsAndTheReviewFlowAndTheSecretsStayOutOfTheLog) {
    TempDir dir;
    GameConfig config;
    config.adSdkKey = "hub-secret-sdk-key-0123456789";
    config.rewardedAdUnitId = "feedfacecafebeef";
    LogCapture capture;
    ServiceHub hub({.config = config, .dataDir = dir.path(), .adFill = AdFill::Always});

    std::vector<std::string> calls;
    AdCallbacks callbacks;
    callbacks.loaded = [&](const std::string&) { calls.push_back("loaded"); };
    callbacks.rewardReceived = [&](const std::string&, const std::string&) { calls.push_back("reward"); };
    callbacks.hidden = [&](const std::string&) { calls.push_back("hidden"); };
    hub.ads().setCallbacks(callbacks);
    hub.ads().initialise(hub.config().adSdkKey, "USER_ID",
                         [&] { hub.ads().loadRewarded(hub.config().rewardedAdUnitId); });
    for (int i = 0; i < 120; ++i)
        hub.update(1.0 / 60);
    ASSERT_TRUE(hub.ads().isReady(config.rewardedAdUnitId));
    hub.ads().showRewarded(config.rewardedAdUnitId, "free_money");
    ASSERT_TRUE(hub.adOverlay().visible());
    for (int i = 0; i < 200; ++i)
        hub.update(1.0 / 60);
    EXPECT_EQ(calls, (std::vector<std::string>{"loaded", "reward", "hidden"}));

    bool answered = false;
    hub.review().requestReviewFlow([&](ReviewErrorCode, std::optional<ReviewInfo>) { answered = true; });
    hub.update(1.0 / 60);
    EXPECT_TRUE(answered);

    EXPECT_FALSE(capture.contains(config.adSdkKey));
    EXPECT_FALSE(capture.contains(config.rewardedAdUnitId));
    EXPECT_TRUE(capture.contains("(set)")) << "the hub logs its redacted configuration";
}
