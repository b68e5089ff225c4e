/*
 * Feeds a hand-written analytics log, one JSON object per line, to AnalyticsSummary and checks the
 * totals it draws from it, then checks the text and the page that StatsReport makes of such a
 * summary. Small builders assemble the log lines, and the summary and report tests share the one
 * log built from them. That log is out of order, reports some events to two services and contains
 * damaged lines, so the totals come out right only if records are matched up and counted once. The
 * wording of durations is tested separately.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <utility>

#include "app/AnalyticsSummary.h"
#include "app/StatsReport.h"

using namespace rl;

namespace {

// The params go in as raw JSON and the names are not escaped, so callers must pass text that is
// already valid. One time serves as both game and real time.
std::string line(const std::string& service, const std::string& kind, const std::string& name,
                 const std::string& params, double realTime) {
    return R"({"service":")" + service + R"(","kind":")" + kind + R"(","name":")" + name + R"(","params":)" + params +
           R"(,"game_time":)" + std::to_string(realTime) + R"(,"real_time":)" + std::to_string(realTime) + "}\n";
}
// Announces a level by its name, while level_start carries only a number. The summary takes its
// level names from here.
std::string progression(const std::string& level, double t) {
    return line("design", "progression", level, R"({"status":"Start"})", t);
}
std::string event(const std::string& name, const std::string& params, double t) {
    return line("events", "event", name, params, t);
}
// Reported to both services, as the game does with money and videos.
std::string both(const std::string& name, const std::string& params, double t) {
    // The same record goes to the design service and then to the events service, so a summary that
    // added up both would double every amount.
    return line("design", "design", name, params, t) + event(name, params, t);
}

// Two sessions written as the game writes them: the events service in batches, so its game_start comes after the
// first progression, a failure is written after the next level's progression, and a bonus level reports the act's
// level as its progression.
const std::string kTwoSessions =
    // session 1: level 1 won in 40 s, level 2 lost, replayed and won in 50 s
    line("design", "init", "init", "{}", 0) + progression("act0:level0", 4) + event("game_start", R"({"count":1})", 0) +
    event("level_start", R"({"level":1})", 4) + event("level_complete", R"({"level":1,"time_spent":40})", 44) +
    both("currency_gained", R"({"source":"level_complete","amount":100})", 45) + progression("act0:level1", 60) +
    event("level_start", R"({"level":2})", 60) + progression("act0:level1", 90) +
    event("level_fail", R"({"level":2,"reason":"copter_destroyed","time_spent":25})", 85) +
    event("level_start", R"({"level":2})", 90) + event("level_complete", R"({"level":2,"time_spent":50})", 140) +
    both("currency_gained", R"({"source":"level_complete","amount":80})", 141) +
    both("currency_spent", R"({"type":"weapon_unlock","item":"weapon_2","price":500})", 150) +
    both("video_ads_triggered", R"({"placement":"free_money"})", 160) +
    both("video_ads_complete", R"({"placement":"free_money","result":"watched"})", 165) +
    both("video_ads_triggered", R"({"placement":"x3"})", 170) +
    both("video_ads_complete", R"({"placement":"x3","result":"skipped"})", 172) +
    both("currency_gained", R"({"source":"free_money","amount":"50"})", 173) + event("flush", "{}", 200) +
    // damaged: cut by a crash, not an object, no name, and a blank line that is not counted at all
    R"({"service":"events","kind":"event","name":"level_st)"
    "\n"
    "[1, 2]\n"
    R"({"service":"events","params":{}})"
    "\n\n" +
    // session 2: a bonus level won, then a level left unfinished; absurd money is not believed
    line("design", "init", "init", "{}", 0) + event("game_start", R"({"count":2})", 0) +
    progression("act0:level2", 10) + event("startBonusLevel", R"({"param_0":"0"})", 9) +
    event("level_start", R"({"level":3})", 10) + event("level_complete", R"({"level":3,"time_spent":20})", 30) +
    event("applyAirStrike", "{}", 25) + both("currency_gained", R"({"source":"level_complete","amount":1e300})", 31) +
    progression("act0:level2", 40) + event("level_start", R"({"level":3})", 40) + event("main_menu", "{}", 75.5);

}  // namespace

TEST(AnalyticsSummary, SessionsLevelsMoneyAndVideosAreCountedOnceEachWithDamagedLinesSkipped) {
    const AnalyticsSummary s = AnalyticsSummary::fromText(kTwoSessions);
    // The three are the line cut off in the middle, the array and the object without a name. The
    // blank line is not among them.
    EXPECT_EQ(s.damagedLines, 3);
    ASSERT_EQ(s.sessions.size(), 2u);
    // A session lasts until the latest time in it: the flush at 200 here and main_menu at 75.5 in
    // the second.
    EXPECT_DOUBLE_EQ(s.sessions[0].seconds, 200);
    EXPECT_DOUBLE_EQ(s.sessions[1].seconds, 75.5);
    EXPECT_DOUBLE_EQ(s.playSeconds(), 275.5);

    struct Expected {
        const char* name;
        int started, won, lost;
        double best, mean;
    };
    // Rows follow the order in which levels were first started. The 25 s of the lost try stay out
    // of the times of act0:level1. The first act0:level2 progression belongs to the bonus level,
    // which is named from param_0, so only the start at 40 s counts for act0:level2. A best of -1
    // means it was never won.
    const Expected levels[] = {
        {"act0:level0", 1, 1, 0, 40, 40},
        {"act0:level1", 2, 1, 1, 50, 50},
        {"bonus 0", 1, 1, 0, 20, 20},
        {"act0:level2", 1, 0, 0, -1, 0},
    };
    ASSERT_EQ(s.levels.size(), std::size(levels));
    for (size_t i = 0; i < std::size(levels); ++i) {
        SCOPED_TRACE(levels[i].name);
        const AnalyticsSummary::Level& l = s.levels[i];
        EXPECT_EQ(l.name, levels[i].name);
        EXPECT_EQ(l.started, levels[i].started);
        EXPECT_EQ(l.won, levels[i].won);
        EXPECT_EQ(l.lost, levels[i].lost);
        EXPECT_DOUBLE_EQ(l.bestSeconds, levels[i].best);
        // A level without a timed win has no mean, and dividing would be by zero, so the 0 in the
        // last row is never compared.
        if (l.timedWins > 0) {
            EXPECT_DOUBLE_EQ(l.winSeconds / l.timedWins, levels[i].mean);
        }
    }
    EXPECT_EQ(s.sessions[0].won, 2);
    EXPECT_EQ(s.sessions[0].lost, 1);

    EXPECT_EQ(s.moneyGained, 230);  // 100 + 80 + "50"; 1e300 is no amount
    EXPECT_EQ(s.moneySpent, 500);
    ASSERT_EQ(s.gainedBySource.size(), 2u);
    EXPECT_EQ(s.gainedBySource[0].name, "level_complete");
    // The gain of 1e300 still counts as a gain from this source, though its amount is left out of
    // the money.
    EXPECT_EQ(s.gainedBySource[0].count, 3);
    // The amount was logged as the string "50" and is read as a number.
    EXPECT_EQ(s.gainedBySource[1].money, 50);
    ASSERT_EQ(s.purchases.size(), 1u);
    EXPECT_EQ(s.purchases[0].name, "weapon_unlock weapon_2");
    // Two placements were offered, each logged to both services. The x3 video was skipped, so only
    // free_money counts as watched.
    EXPECT_EQ(s.adsOffered, 2);
    EXPECT_EQ(s.adsWatched, 1);
    EXPECT_EQ(s.airstrikes, 1);
}

TEST(StatsReport, TheTextAndThePageShowTheSameTablesAndThePageFetchesNothing) {
    // The added level has markup characters in its name to test the page's escaping. It also moves
    // the totals: the second session now ends at 80 s, so play time is 200 + 80 = 280 s, or 4 min
    // 40 s, and five starts become six.
    const std::string withOddName =
        kTwoSessions + progression("act9:<b>&", 80) + event("level_start", R"({"level":4})", 80);
    const AnalyticsSummary s = AnalyticsSummary::fromText(withOddName);
    const StatsReport report(s, "/data/analytics.ndjson");

    const std::string text = report.text();
    for (const char* part :
         {"sessions    2\n", "play time   4 min 40 s\n", "levels      6 started, 3 won, 1 lost\n",
          "money       230 earned, 500 spent\n", "videos      2 offered, 1 watched\n",
          "act0:level1        2    1     1      50 s      50 s\n", "weapon_unlock weapon_2      1    500\n"})
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;

    const std::string html = report.html();
    for (const char* part : {"<svg", "<td>act0:level1</td><td>2</td><td>1</td><td>1</td><td>50 s</td>",
                             "act9:&lt;b&gt;&amp;", "3 damaged lines skipped", "<td>4 min 40 s</td>"})
        EXPECT_NE(html.find(part), std::string::npos) << part;
    // None of the ways to pull in a script, style or image may appear, nor may the odd level name
    // in its raw form.
    for (const char* outside : {"<script", "<link", "src=", "url(", "@import", "<b>&"})
        EXPECT_EQ(html.find(outside), std::string::npos) << outside;
}

TEST(StatsReport, DurationsReadAsAPersonWouldSayThem) {
    // Negative and absurdly large times read as zero. 185 s is 3 min and 5 s, padded to 05; 3725 s
    // is 1 h, 2 min and 5 s, and from an hour upwards the seconds are dropped.
    const std::pair<double, const char*> cases[] = {{0, "0 s"},          {-5, "0 s"},          {42.4, "42 s"},
                                                    {185, "3 min 05 s"}, {3725, "1 h 02 min"}, {1e300, "0 s"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(StatsReport::duration(seconds), text) << seconds;
}
