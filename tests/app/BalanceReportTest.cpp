// The balance report's sums, rules, table and csv over a small campaign of made-up runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/BalanceChart.h"
#include "app/BalanceReport.h"

using namespace rl;

namespace {

BalanceLevel level(const std::string& place, const std::string& name, int act, int index,
                   std::vector<std::string> threats = {}) {
    BalanceLevel l;
    l.place = place;
    l.path = "levels/" + name;
    l.name = name;
    l.act = act;
    l.index = index;
    l.tutorial = place == "tutorial";
    l.bonus = place.rfind("bonus", 0) == 0;
    l.type = l.bonus ? LevelType::Boat : LevelType::Common;
    l.threats = std::move(threats);
    return l;
}

AutoPlayer::LevelResult result(int act, int index, bool won, double seconds, int money, bool tutorial = false) {
    AutoPlayer::LevelResult r;
    r.actIndex = act;
    r.levelIndex = index;
    r.tutorial = tutorial;
    r.won = won;
    r.seconds = seconds;
    r.money = money;
    r.kills = won ? money / 10 : 1;
    r.targets = 10;
    r.stars = !won ? 0 : money == 100 ? 3 : 2;
    return r;
}

// A tutorial, two levels in act 0, one in act 1, one bonus level.
std::vector<BalanceLevel> campaign() {
    return {level("tutorial", "Boot", -1, 0), level("0/0", "Beach", 0, 0, {"thrown rockets", "convoy"}),
            level("0/1", "River", 0, 1, {"rocket launcher"}), level("1/0", "Pass", 1, 0),
            level("bonus 0", "Cove", -1, 0)};
}

// Two seeds; in the second the river is lost once and replayed.
BalanceReport twoSeeds() {
    BalanceReport report(campaign(), 2);
    report.addCampaignRun(1, {result(0, 0, true, 40, 100, true), result(0, 0, true, 50, 100),
                              result(0, 1, true, 60, 90), result(1, 0, true, 70, 80)});
    report.addCampaignRun(2, {result(0, 0, true, 44, 100, true), result(0, 0, true, 52, 100),
                              result(0, 1, false, 20, 0), result(0, 1, true, 64, 100), result(1, 0, true, 90, 60)});
    AutoPlayer::LevelResult cove = result(0, 0, true, 35, 100);
    cove.levelType = LevelType::Boat;
    cove.levelName = "Cove";
    report.addDirectRun(4, 1, {cove});
    report.addDirectRun(4, 2, {cove});
    for (size_t i = 0; i < 5; ++i)
        report.setIdle(i, i == 2 ? IdleOutcome::Lost : IdleOutcome::NotEnded);
    return report;
}

}  // namespace

TEST(BalanceReport, FirstTriesMediansAndStarsArePerLevelOverTheSeeds) {
    const BalanceReport report = twoSeeds();
    const BalanceReport::Row river = report.row(2);
    EXPECT_EQ(river.firstTries, 2);
    EXPECT_EQ(river.firstTryWins, 1);  // the replay after the loss is no first try
    EXPECT_EQ(river.wins, 2);
    EXPECT_DOUBLE_EQ(*river.medianSeconds, 62);  // the winning plays only
    EXPECT_DOUBLE_EQ(*river.medianMoney, 95);
    EXPECT_DOUBLE_EQ(*river.meanStars, 2.5);
    EXPECT_EQ(river.targets, 10);
    const BalanceReport::Row tutorial = report.row(0);
    EXPECT_EQ(tutorial.firstTryWins, 2);
    EXPECT_DOUBLE_EQ(*tutorial.medianSeconds, 42);
    // The tutorial is act 0, level 0 too: it is told apart by its flag.
    EXPECT_DOUBLE_EQ(*report.row(1).medianSeconds, 51);
    EXPECT_EQ(report.row(4).firstTryWins, 2);
}

TEST(BalanceReport, TheCampaignMoneyIsSummedUpToTheLastLevelOfTheLastCountedAct) {
    const BalanceReport report = twoSeeds();
    // Act 1 is the last act here; the money of a lost play is 0.
    const auto money = report.campaignMoney();
    ASSERT_EQ(money.size(), 2u);
    EXPECT_EQ(money[0], 370);
    EXPECT_EQ(money[1], 360);
    // A run that never got there has no sum.
    BalanceReport shortRun(campaign(), 1);
    shortRun.addCampaignRun(1, {result(0, 0, true, 40, 100, true), result(0, 0, false, 10, 0)});
    EXPECT_FALSE(shortRun.campaignMoney().at(0).has_value());
}

TEST(BalanceReport, TheEconomyTargetComesFromThePriceTables) {
    // Cannon22 1000 + Cannon 500 + Laser 1500; 4 weapons x 2 characteristics x 12,900, halved.
    EXPECT_EQ(BalanceReport::weaponUnlocksCost(), 3000);
    EXPECT_EQ(BalanceReport::upgradesCost(), 103200);
    EXPECT_EQ(BalanceReport::economyTarget(), 3000 + 51600);
}

TEST(BalanceReport, EachBrokenRuleIsOneLineNamingItsLevel) {
    BalanceReport report = twoSeeds();
    const std::vector<std::string> broken = report.brokenRules();
    // 9 of 10 first tries won is enough; the pass takes 90 s, the idle player never ended the beach.
    ASSERT_EQ(broken.size(), 2u) << broken.front();
    EXPECT_EQ(broken[0],
              "idle: 0/0 Beach: it has thrown rockets, convoy but the idle player neither won nor lost it in the time "
              "given (rule: a player who does nothing loses it)");
    EXPECT_EQ(broken[1].rfind("economy: by the end of act 1 the campaign paid 365 (median of 2 runs), the weapon "
                              "unlocks (3000) and half the upgrades (51600) cost 54600",
                              0),
              0u)
        << broken[1];
    const std::vector<bool> failing = report.failingLevels();
    EXPECT_EQ(failing, (std::vector<bool>{false, true, true, false, false}));  // the river lost a first try
}

TEST(BalanceReport, FirstTriesBelowTheShareAndTimesOutsideTheBandAreBroken) {
    BalanceReport report(campaign(), 1);
    report.addCampaignRun(1, {result(0, 0, true, 25, 100, true), result(0, 0, false, 10, 0),
                              result(0, 0, true, 121, 100), result(0, 1, true, 60, 100)});  // never reaches act 1
    report.addDirectRun(4, 1, {});  // a bonus level that did not end
    for (size_t i = 0; i < 5; ++i)
        report.setIdle(i, i == 2 ? IdleOutcome::Won : IdleOutcome::Lost);
    const std::vector<std::string> broken = report.brokenRules();
    auto has = [&](const std::string& line) {
        for (const std::string& b : broken)
            if (b == line) return true;
        return false;
    };
    ASSERT_FALSE(broken.empty());
    EXPECT_EQ(broken[0],
              "first try: 40 % of 5 level plays won at the first try (rule: at least 90 %); not always won at the "
              "first try: 0/0 Beach (0 of 1), 1/0 Pass (0 of 1, reached in 0), bonus 0 Cove (0 of 1)");
    EXPECT_TRUE(has("time: tutorial Boot: median 25.0 s (rule: 30-120 s)"));
    EXPECT_TRUE(has("time: 0/0 Beach: median 121.0 s (rule: 30-120 s)"));
    EXPECT_TRUE(has("time: 1/0 Pass: no winning play to time in 1 seeds (rule: median 30-120 s)"));
    EXPECT_TRUE(
        has("idle: 0/1 River: it has rocket launcher but the idle player won it (rule: a player who does "
            "nothing loses it)"));
    EXPECT_TRUE(
        has("economy: no campaign run reached the end of act 1; the weapon unlocks (3000) and half the "
            "upgrades (51600) cost 54600"));
    EXPECT_FALSE(has("time: 0/1 River: median 60.0 s (rule: 30-120 s)"));
}

TEST(BalanceReport, TheTableAndTheCsvHaveOneRowPerLevel) {
    const BalanceReport report = twoSeeds();
    const std::string table = report.table();
    EXPECT_NE(table.find("0/1       River                Common   1/2 50%      62.0 s     10/10     95   2.5  lost "
                         "(rocket launcher)\n"),
              std::string::npos)
        << table;
    EXPECT_NE(table.find("money by the end of act 1 per seed: 370 360; weapon unlocks 3000 + half the upgrades "
                         "51600 = 54600\n"),
              std::string::npos)
        << table;
    const std::string csv = report.csv();
    EXPECT_EQ(csv.rfind("level,path,name,type,threats,seeds,first_try_wins,first_try_rate,median_seconds,", 0), 0u);
    EXPECT_NE(csv.find("\n0/1,levels/River,River,Common,rocket launcher,2,1,0.50,62.0,9.5,10,95.0,2.50,lost,\n"),
              std::string::npos)
        << csv;
    // A problem with a comma in it is quoted.
    EXPECT_NE(csv.find(",thrown rockets; convoy,"), std::string::npos) << csv;
    EXPECT_NE(csv.find(",not ended,\"idle: 0/0 Beach: it has thrown rockets, convoy but"), std::string::npos) << csv;
    size_t lines = 0;
    for (char c : csv)
        lines += c == '\n' ? 1 : 0;
    EXPECT_EQ(lines, 1u + 5u);
}

TEST(BalanceChart, TheSvgHasABarPerTimedLevelTheMoneyLineAndRedMarksOnFailingLevels) {
    BalanceReport report = twoSeeds();
    const std::string svg = BalanceChart::svg(report);
    EXPECT_EQ(svg.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\"", 0), 0u);
    EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
    auto count = [&](const std::string& what) {
        size_t n = 0;
        for (size_t at = svg.find(what); at != std::string::npos; at = svg.find(what, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count("<title>"), 5u);           // every level won at least once has its time bar
    EXPECT_EQ(count("<circle "), 5u);          // and its money point
    EXPECT_EQ(count(">&#x2716;</text>"), 2u);  // the two failing levels
    EXPECT_NE(svg.find("&#x2716; breaks a rule or lost at the first try"), std::string::npos);
    EXPECT_EQ(count("<path d=\"M"), 1u);
    for (const char* label :
         {">tutorial<", ">act 0<", ">act 1<", ">bonus<", "0/1 River", "time (s)", "money per level"})
        EXPECT_NE(svg.find(label), std::string::npos) << label;
    // Names are escaped.
    std::vector<BalanceLevel> odd{level("0/0", "Fish & <Chips>", 0, 0)};
    BalanceReport oddReport(odd, 1);
    const std::string oddSvg = BalanceChart::svg(oddReport);
    EXPECT_NE(oddSvg.find("Fish &amp; &lt;Chips&gt;"), std::string::npos);
    EXPECT_EQ(oddSvg.find("<Chips>"), std::string::npos);
    EXPECT_NE(oddSvg.find(">no win<"), std::string::npos);
}
