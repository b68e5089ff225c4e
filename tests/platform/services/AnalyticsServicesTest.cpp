#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/json/Json.h"
#include "platform/services/AnalyticsLog.h"
#include "platform/services/LocalAttribution.h"
#include "platform/services/LocalDesignEvents.h"
#include "platform/services/LocalEventReporting.h"
#include "platform/services/LogCapture.h"
#include "platform/services/TempDir.h"

using namespace rl;
using rl::test::LogCapture;
using rl::test::TempDir;

namespace {

// Every line of the file, each parsed; a line that is not JSON fails the test.
std::vector<Json> readNdjson(const std::filesystem::path& file) {
    std::vector<Json> out;
    const std::string text = TempDir::read(file);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string error;
        std::optional<Json> line = Json::parse(std::string_view(text).substr(start, end - start), &error);
        EXPECT_TRUE(line.has_value()) << "line " << out.size() + 1 << ": " << error;
        out.push_back(line ? *line : Json());
        start = end + 1;
    }
    return out;
}

std::vector<std::string> keysOf(const Json& object) {
    std::vector<std::string> keys;
    for (const auto& member : object.members())
        keys.push_back(member.first);
    return keys;
}

// A data dir with the log, and clocks the test moves by hand.
struct AnalyticsServices : ::testing::Test {
    TempDir dir;
    double gameTime = 0;
    double realTime = 0;
    std::filesystem::path file = dir / "analytics.ndjson";
    AnalyticsLog log{file, ServiceClocks{[this] { return gameTime; }, [this] { return realTime; }}};

    std::vector<Json> lines() { return readNdjson(file); }
};

}  // namespace

TEST_F(AnalyticsServices, EventReportingBuffersUntilFlushAndStampsEachEventWhenReported) {
    LocalEventReporting events(log);
    gameTime = 1.5;
    realTime = 2.0;
    events.reportEvent("main_menu");
    gameTime = 10.25;
    realTime = 11.0;
    events.reportEvent("level_fail",
                       AnalyticsParams().add("level", 3).add("reason", "copter_destroyed").add("time_spent", 61));
    EXPECT_TRUE(lines().empty()) << "nothing reaches the file before flush";
    EXPECT_EQ(events.pendingEvents(), 2u);

    gameTime = 99;
    realTime = 100;
    events.flush();
    const std::vector<Json> written = lines();
    ASSERT_EQ(written.size(), 3u);

    EXPECT_EQ(keysOf(written[0]),
              (std::vector<std::string>{"service", "kind", "name", "params", "game_time", "real_time"}));
    EXPECT_EQ(written[0]["service"].asString(), "events");
    EXPECT_EQ(written[0]["kind"].asString(), "event");
    EXPECT_EQ(written[0]["name"].asString(), "main_menu");
    EXPECT_TRUE(written[0]["params"].isObject());
    EXPECT_EQ(written[0]["params"].size(), 0u);
    EXPECT_DOUBLE_EQ(written[0]["game_time"].asDouble(), 1.5);
    EXPECT_DOUBLE_EQ(written[0]["real_time"].asDouble(), 2.0);

    EXPECT_EQ(written[1]["name"].asString(), "level_fail");
    EXPECT_DOUBLE_EQ(written[1]["game_time"].asDouble(), 10.25);
    EXPECT_DOUBLE_EQ(written[1]["real_time"].asDouble(), 11.0);

    EXPECT_EQ(written[2]["service"].asString(), "events");
    EXPECT_EQ(written[2]["kind"].asString(), "flush");
    EXPECT_EQ(written[2]["name"].asString(), "flush");
    EXPECT_DOUBLE_EQ(written[2]["game_time"].asDouble(), 99);
    EXPECT_EQ(events.pendingEvents(), 0u);

    events.flush();  // an empty flush is still recorded, and writes no event twice
    EXPECT_EQ(lines().size(), 4u);
}

TEST_F(AnalyticsServices, ParamsKeepTheOrderAddedAndTheirKindsAndARepeatedKeyKeepsItsPlace) {
    LocalEventReporting events(log);
    AnalyticsParams params;
    params.add("zeta", "last letter first")
        .add("count", 7)
        .add("alpha", 0.1f)
        .add("big", int64_t{1} << 40)
        .add("ratio", 0.25)
        .add("count", 8);
    events.reportEvent("ordered", params);
    events.flush();

    const std::vector<Json> written = lines();
    ASSERT_EQ(written.size(), 2u);
    const Json& p = written[0]["params"];
    EXPECT_EQ(keysOf(p), (std::vector<std::string>{"zeta", "count", "alpha", "big", "ratio"}));
    EXPECT_TRUE(p["zeta"].isString());
    EXPECT_TRUE(p["count"].isInt());
    EXPECT_EQ(p["count"].asInt(), 8);
    EXPECT_EQ(p["big"].asInt(), int64_t{1} << 40);
    EXPECT_FALSE(p["alpha"].isInt());
    EXPECT_DOUBLE_EQ(p["alpha"].asDouble(), 0.1);  // printed with the float's own digits, not 0.10000000149
    EXPECT_DOUBLE_EQ(p["ratio"].asDouble(), 0.25);
}

TEST_F(AnalyticsServices, PendingEventsAreWrittenWhenTheServiceGoesAway) {
    {
        LocalEventReporting events(log);
        events.reportEvent("game_start", AnalyticsParams().add("count", 1));
    }
    const std::vector<Json> written = lines();
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[0]["name"].asString(), "game_start");
    EXPECT_EQ(written[1]["kind"].asString(), "flush");
}

TEST_F(AnalyticsServices, AFullBufferFlushesItselfSoNothingIsLost) {
    LocalEventReporting events(log);
    for (size_t i = 0; i < LocalEventReporting::maxBufferedEvents + 3; ++i)
        events.reportEvent("tick", AnalyticsParams().add("i", static_cast<int>(i)));
    EXPECT_EQ(events.pendingEvents(), 3u);
    events.flush();
    const std::vector<Json> written = lines();
    int seen = 0;
    for (const Json& line : written) {
        if (line["kind"].asString() != "event") continue;
        EXPECT_EQ(line["params"]["i"].asInt(), seen);
        ++seen;
    }
    EXPECT_EQ(seen, static_cast<int>(LocalEventReporting::maxBufferedEvents + 3));
}

TEST_F(AnalyticsServices, DesignEventsAndProgressionAreWrittenAtOnce) {
    LocalDesignEvents design(log);
    design.initialize();
    gameTime = 4;
    design.progressionEvent(ProgressionStatus::Complete, "act2", "level0");
    design.designEvent("applyAirStrike");
    design.designEvent("bossHealth", 2.5f);
    design.designEvent("currency_spent", AnalyticsParams().add("currency", "money").add("price", 150));

    const std::vector<Json> written = lines();
    ASSERT_EQ(written.size(), 5u);
    for (const Json& line : written)
        EXPECT_EQ(line["service"].asString(), "design");
    EXPECT_EQ(written[0]["kind"].asString(), "init");
    EXPECT_EQ(written[1]["kind"].asString(), "progression");
    EXPECT_EQ(written[1]["name"].asString(), "act2:level0");
    EXPECT_EQ(keysOf(written[1]["params"]), (std::vector<std::string>{"status", "progression01", "progression02"}));
    EXPECT_EQ(written[1]["params"]["status"].asString(), "Complete");
    EXPECT_EQ(written[1]["params"]["progression01"].asString(), "act2");
    EXPECT_EQ(written[1]["params"]["progression02"].asString(), "level0");
    EXPECT_DOUBLE_EQ(written[1]["game_time"].asDouble(), 4);
    EXPECT_EQ(written[2]["kind"].asString(), "design");
    EXPECT_EQ(written[2]["params"].size(), 0u);
    EXPECT_DOUBLE_EQ(written[3]["params"]["value"].asDouble(), 2.5);
    EXPECT_EQ(keysOf(written[4]["params"]), (std::vector<std::string>{"currency", "price"}));
    EXPECT_TRUE(written[4]["params"]["price"].isInt());
}

TEST_F(AnalyticsServices, EveryProgressionStatusIsWrittenByName) {
    LocalDesignEvents design(log);
    design.initialize();
    design.progressionEvent(ProgressionStatus::Start, "act0", "level1");
    design.progressionEvent(ProgressionStatus::Fail, "act0", "level1");
    const std::vector<Json> written = lines();
    ASSERT_EQ(written.size(), 3u);
    EXPECT_EQ(written[1]["params"]["status"].asString(), "Start");
    EXPECT_EQ(written[2]["params"]["status"].asString(), "Fail");
}

TEST_F(AnalyticsServices, DesignEventsBeforeInitialisationAreKeptAndWarnedAboutOnce) {
    LogCapture capture;
    LocalDesignEvents design(log);
    design.designEvent("early");
    design.designEvent("early2");
    EXPECT_EQ(capture.count(LogLevel::Warning), 1u);
    EXPECT_EQ(lines().size(), 2u);
}

TEST_F(AnalyticsServices, AttributionEventsCarryTextValuesInOrder) {
    LocalAttribution attribution(log);
    attribution.trackEvent("ads_viewed_10", {{"ads_viewed_", "10"}, {"a_second", "x"}});
    attribution.trackEvent("ret_1", {});
    const std::vector<Json> written = lines();
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[0]["service"].asString(), "attribution");
    EXPECT_EQ(written[0]["kind"].asString(), "event");
    EXPECT_EQ(keysOf(written[0]["params"]), (std::vector<std::string>{"ads_viewed_", "a_second"}));
    EXPECT_TRUE(written[0]["params"]["ads_viewed_"].isString());
    EXPECT_EQ(written[0]["params"]["ads_viewed_"].asString(), "10");
    EXPECT_EQ(written[1]["params"].size(), 0u);
}

TEST_F(AnalyticsServices, TextsWithQuotesAndNewlinesStayOnOneParseableLine) {
    LocalAttribution attribution(log);
    attribution.trackEvent("odd \"name\"\n", {{"k\n", "line1\nline2\t\"q\"\\"}});
    const std::vector<Json> written = lines();
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0]["name"].asString(), "odd \"name\"\n");
    EXPECT_EQ(written[0]["params"]["k\n"].asString(), "line1\nline2\t\"q\"\\");
}

TEST(AnalyticsLogFile, AppendsToAnExistingFileAndStartsANewLineAfterAPartialOne) {
    TempDir dir;
    const std::filesystem::path file = dir.write("analytics.ndjson", "{\"service\":\"events\"}\n{\"service\":\"ev");
    {
        AnalyticsLog log(file, ServiceClocks{});
        LocalAttribution(log).trackEvent("after_crash", {});
    }
    const std::string text = TempDir::read(file);
    const size_t lastBreak = text.rfind('\n', text.size() - 2);
    ASSERT_NE(lastBreak, std::string::npos);
    const std::optional<Json> last = Json::parse(std::string_view(text).substr(lastBreak + 1));
    ASSERT_TRUE(last.has_value()) << text;
    EXPECT_EQ((*last)["name"].asString(), "after_crash");
    EXPECT_EQ(text.rfind("{\"service\":\"events\"}\n{\"service\":\"ev\n", 0), 0u) << "old lines are kept as they were";
}

TEST(AnalyticsLogFile, AnUnopenableFileIsReportedOnceAndTheGameGoesOn) {
    TempDir dir;
    dir.write("blocker", "a regular file where a directory should be");
    LogCapture capture;
    AnalyticsLog log(dir / "blocker" / "analytics.ndjson", ServiceClocks{});
    EXPECT_FALSE(log.isOpen());
    LocalDesignEvents design(log);
    design.initialize();
    design.designEvent("x");
    LocalEventReporting events(log);
    events.reportEvent("y");
    events.flush();
    size_t mentions = 0;
    for (const auto& line : capture.lines())
        mentions += line.text.find("analytics.ndjson") != std::string::npos;
    EXPECT_EQ(mentions, 1u) << capture.all();
}

TEST(AnalyticsLogFile, CreatesTheDataDirWhenItIsMissing) {
    TempDir dir;
    const std::filesystem::path file = dir / "nested" / "data" / "analytics.ndjson";
    AnalyticsLog log(file, ServiceClocks{});
    LocalAttribution(log).trackEvent("first", {});
    EXPECT_TRUE(log.isOpen());
    EXPECT_EQ(readNdjson(file).size(), 1u);
}
