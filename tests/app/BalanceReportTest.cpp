// The balance report's sums, rules, table and csv over a small campaign of made-up runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/BalanceChart.h"
#include "app/BalanceReport.h"

using namespace rl;

namespace {

// The kind of level is read off the place text: exactly "tutorial" sets the tutorial flag, a
// leading "bonus" makes a bonus level of type Boat, and the rest are Common. The threats are texts
// the report quotes, while lethal lists the stages where going idle has to lose.
BalanceLevel level(const std::string& place, const std::string& name, int act, int index,
                   std::vector<std::string> threats = {}, std::vector<BalanceLevel::LethalStage> lethal = {}) {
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
    l.lethalStages = std::move(lethal);
    return l;
}

// Kills and stars follow from the money: 90 gives 9 kills of 10 and 2 stars, exactly 100 gives 10
// kills and 3 stars, and a loss gives 1 kill and no stars. Video money of 300 gives 30 kills of
// 10, so those plays are of use for their money only.
AutoPlayer::LevelResult result(int act, int index, bool won, double seconds, int money, bool tutorial = false,
                               int stage = 1) {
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
    r.stage = stage;
    return r;
}

// A tutorial, two levels in act 0, one in act 1, one bonus level.
std::vector<BalanceLevel> campaign() {
    // The positions in this list are the level numbers passed to row, setIdle, setIdleAtThreat and
    // addDirectRun: 0 Boot, 1 Beach, 2 River, 3 Pass, 4 Cove. The beach's thrown rockets are a
    // threat but no lethal stage, so only its convoy stage must be lost.
    return {level("tutorial", "Boot", -1, 0),
            level("0/0", "Beach", 0, 0, {"convoy (stage 2)", "thrown rockets (stage 1)"}, {{2, "convoy"}}),
            level("0/1", "River", 0, 1, {"rocket launcher (stages 1, 3)"},
                  {{1, "rocket launcher"}, {3, "rocket launcher"}}),
            level("1/0", "Pass", 1, 0), level("bonus 0", "Cove", -1, 0)};
}

// Two seeds; in the second the river is lost once and replayed.
BalanceReport twoSeeds() {
    // Seed 1 earns 100 + 100 + 90 + 80 = 370 and seed 2 earns 100 + 100 + 0 + 100 + 60 = 360. A
    // change here moves the medians, sums, table rows and csv rows expected below.
    BalanceReport report(campaign(), 2);
    report.addCampaignRun(1, {result(0, 0, true, 40, 100, true), result(0, 0, true, 50, 100),
                              result(0, 1, true, 60, 90), result(1, 0, true, 70, 80)});
    report.addCampaignRun(2, {result(0, 0, true, 44, 100, true), result(0, 0, true, 52, 100),
                              result(0, 1, false, 20, 0), result(0, 1, true, 64, 100), result(1, 0, true, 90, 60)});
    // The cove carries act 0, level 0 like the tutorial and the beach, so the level number given
    // to addDirectRun has to place it; its 35 s must not slip into the beach's median.
    AutoPlayer::LevelResult cove = result(0, 0, true, 35, 100);
    cove.levelType = LevelType::Boat;
    cove.levelName = "Cove";
    report.addDirectRun(4, 1, {cove});
    report.addDirectRun(4, 2, {cove});
    for (size_t i = 0; i < 5; ++i)
        report.setIdle(i, i == 2 ? IdleOutcome::Lost : IdleOutcome::NotEnded);
    report.setIdleAtThreat(1, 2, ThreatOutcome::Lost);
    report.setIdleAtThreat(2, 1, ThreatOutcome::Lost);
    report.setIdleAtThreat(2, 3, ThreatOutcome::Lost);
    // With the x3 video every level after the tutorial pays three times as much.
    report.addVideoCampaignRun(1, {result(0, 0, true, 40, 100, true), result(0, 0, true, 50, 300),
                                   result(0, 1, true, 60, 270), result(1, 0, true, 70, 240)});
    report.addVideoCampaignRun(
        2, {result(0, 0, true, 44, 100, true), result(0, 0, true, 52, 300), result(0, 1, false, 20, 0),
            result(0, 1, true, 64, 300), result(1, 0, true, 90, 180)});
    return report;
}

}  // namespace

// The river has three plays over two seeds: won in 60 s, then lost in 20 s and won in 64 s. First
// tries take the first play of each seed, one win of two, while the medians and the star mean take
// the two wins: 62 s, money 95 from 90 and 100, stars 2.5 from 2 and 3.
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

// Each seed has its own running sum, tutorial included. By the end of act 0 seed 2 has 300, as the
// lost river play adds 0 and its replay 100. With the video the seeds have 100 + 300 + 270 = 670
// and 100 + 300 + 0 + 300 = 700, and act 1 adds 240 and 180.
TEST(BalanceReport, TheCampaignMoneyIsSummedUpToTheLastLevelOfTheLastCountedAct) {
    const BalanceReport report = twoSeeds();
    // Act 1 is the last act here; the money of a lost play is 0.
    const auto money = report.campaignMoney();
    ASSERT_EQ(money.size(), 2u);
    EXPECT_EQ(money[0], 370);
    EXPECT_EQ(money[1], 360);
    // Every act's end, with the video and without it.
    EXPECT_EQ(report.moneyByEndOf(0, false), (std::vector<std::optional<int>>{290, 300}));
    EXPECT_EQ(report.moneyByEndOf(0, true), (std::vector<std::optional<int>>{670, 700}));
    EXPECT_EQ(report.moneyByEndOf(1, true), (std::vector<std::optional<int>>{910, 880}));
    // A run that never got there has no sum.
    BalanceReport shortRun(campaign(), 1);
    // The run earns 100 in the tutorial and then loses the beach for good, so its entry stays
    // empty instead of showing a partial sum that would drag a median down.
    shortRun.addCampaignRun(1, {result(0, 0, true, 40, 100, true), result(0, 0, false, 10, 0)});
    EXPECT_FALSE(shortRun.campaignMoney().at(0).has_value());
}

TEST(BalanceReport, TheEconomyTargetComesFromThePriceTables) {
    // Cannon22 1000 + Cannon 500 + Laser 1500; 4 weapons x 2 characteristics x 12,900, halved.
    EXPECT_EQ(BalanceReport::weaponUnlocksCost(), 3000);
    EXPECT_EQ(BalanceReport::upgradesCost(), 103200);
    EXPECT_EQ(BalanceReport::halfUpgradesCost(), 51600);
    // What the money with the video must pay: the unlocks.
    EXPECT_EQ(BalanceReport::economyTarget(), 3000);
}

// The two cases sit on either side of the 3000 limit. Three levels at 1000 plus 100 from the
// tutorial make 3100, and the 100 left over are 0.1 % of 103200 after rounding; three at 966 make
// 2998, two short. The plain run is the same in both, so only the video money can turn the
// verdict.
TEST(BalanceReport, TheEconomyRuleHoldsWhenTheMoneyWithTheVideoPaysEveryWeaponUnlock) {
    struct Case {
        int perLevel;  // what each level after the tutorial paid with the video
        const char* broken;
        const char* shown;
    };
    for (const Case& c :
         {Case{1000, nullptr,
               "with the x3 video the campaign has paid 3100 by the end of act 1: every weapon unlock (3000) paid, the "
               "100 left buy 0.1 % of all upgrades (103200), 0.2 % of half of them (51600)\n"},
          Case{966,
               "economy: by the end of act 1 the campaign paid 2998 with the x3 video on every level (median of "
               "1 runs); every weapon unlock costs 3000",
               "with the x3 video the campaign has paid 2998 by the end of act 1: short of every weapon unlock "
               "(3000)\n"}}) {
        SCOPED_TRACE(c.perLevel);
        BalanceReport report(campaign(), 1);
        report.addCampaignRun(1, {result(0, 0, true, 40, 100, true), result(0, 0, true, 50, 100),
                                  result(0, 1, true, 60, 100), result(1, 0, true, 70, 100)});
        report.addVideoCampaignRun(1, {result(0, 0, true, 40, 100, true), result(0, 0, true, 50, c.perLevel),
                                       result(0, 1, true, 60, c.perLevel), result(1, 0, true, 70, c.perLevel)});
        std::vector<std::string> economy;
        // No idle outcomes are set in this report, so lines of other rules may stand beside the
        // economy line; the prefix keeps them out of the comparison.
        for (const std::string& b : report.brokenRules())
            if (b.rfind("economy: ", 0) == 0) economy.push_back(b);
        EXPECT_EQ(economy, c.broken ? std::vector<std::string>{c.broken} : std::vector<std::string>{});
        EXPECT_NE(report.table().find(c.shown), std::string::npos) << report.table();
    }
    // Without a run with the video there is nothing to rule on: that is broken too.
    BalanceReport plainOnly(campaign(), 1);
    plainOnly.addCampaignRun(1, {result(0, 0, true, 40, 100, true)});
    bool said = false;
    for (const std::string& b : plainOnly.brokenRules())
        said = said || b == "economy: no campaign run with the x3 video reached the end of act 1; every weapon "
                            "unlock costs 3000";
    EXPECT_TRUE(said);
}

// Only the last result counts, held against stage 2: a win is Won, a loss in stage 2 is Lost, in
// stage 1 LostBefore, in stage 3 LostLater, and an empty list is NotEnded. So lost(1) followed by
// lost(2) gives Lost, but lost(1) followed by a win gives Won.
TEST(BalanceReport, GoingIdleAtAThreatIsLostAtThatStageOnlyWhenTheLastResultSaysSo) {
    auto lost = [](int stage) { return result(0, 0, false, 30, 0, false, stage); };
    struct Case {
        std::vector<AutoPlayer::LevelResult> results;
        ThreatOutcome outcome;
    };
    const std::vector<Case> cases{
        {{}, ThreatOutcome::NotEnded},
        {{result(0, 0, true, 80, 100, false, 4)}, ThreatOutcome::Won},
        {{lost(2)}, ThreatOutcome::Lost},
        {{lost(1), lost(2)}, ThreatOutcome::Lost},  // lost before going idle, replayed
        {{lost(1)}, ThreatOutcome::LostBefore},     // the time ran out in a replay
        {{lost(3)}, ThreatOutcome::LostLater},
        {{lost(1), result(0, 0, true, 80, 100, false, 4)}, ThreatOutcome::Won},
    };
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(BalanceReport::threatOutcome(2, cases[i].results), cases[i].outcome) << "case " << i;
}

// Each case starts from a report where the river keeps both idle rules and overwrites two
// outcomes. For a player idle from the start, a loss and no end in time are both fine; idle at a
// threat, nothing but a loss in that very stage will do.
TEST(BalanceReport, TheIdlePlayerMustNotWinAndGoingIdleAtEachLauncherOrConvoyMustLose) {
    const std::string rule = " (rule: a rocket launcher or a convoy left alone loses the level)";
    struct Case {
        IdleOutcome idle;
        ThreatOutcome atStage3;
        std::vector<std::string> broken;  // the River's lines
        const char* column;
    };
    const std::vector<Case> cases{
        {IdleOutcome::NotEnded, ThreatOutcome::Lost, {}, "lost"},
        {IdleOutcome::Lost, ThreatOutcome::Lost, {}, "lost"},
        {IdleOutcome::Won,
         ThreatOutcome::Lost,
         {"idle: 0/1 River: it has rocket launcher (stages 1, 3) but the idle player won it (rule: a player who does "
          "nothing does not win it)"},
         "lost"},
        {IdleOutcome::NotRun,
         ThreatOutcome::Lost,
         {"idle: 0/1 River: it has rocket launcher (stages 1, 3) but the idle player could not play it (rule: a "
          "player who does nothing does not win it)"},
         "lost"},
        {IdleOutcome::NotEnded,
         ThreatOutcome::Won,
         {"idle at threat: 0/1 River: idle from stage 3 (rocket launcher) the level was won" + rule},
         "NOT LOST"},
        {IdleOutcome::NotEnded,
         ThreatOutcome::NotEnded,
         {"idle at threat: 0/1 River: idle from stage 3 (rocket launcher) it neither won nor lost in the time given" +
          rule},
         "NOT LOST"},
        {IdleOutcome::NotEnded,
         ThreatOutcome::LostBefore,
         {"idle at threat: 0/1 River: idle from stage 3 (rocket launcher) the built-in player never got there (every "
          "try was lost before it)" +
          rule},
         "NOT LOST"},
        {IdleOutcome::NotEnded,
         ThreatOutcome::LostLater,
         {"idle at threat: 0/1 River: idle from stage 3 (rocket launcher) the level was lost only in a later stage" +
          rule},
         "NOT LOST"},
        {IdleOutcome::NotEnded,
         ThreatOutcome::NotRun,
         {"idle at threat: 0/1 River: idle from stage 3 (rocket launcher) it could not be played" + rule},
         "NOT LOST"},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        BalanceReport report = twoSeeds();
        report.setIdle(2, cases[i].idle);
        report.setIdleAtThreat(2, 3, cases[i].atStage3);
        std::vector<std::string> river;
        // The colon after the name keeps to lines about this level; the economy line, which this
        // campaign breaks in each case, is left out.
        for (const std::string& b : report.brokenRules())
            if (b.find(" 0/1 River: ") != std::string::npos) river.push_back(b);
        EXPECT_EQ(river, cases[i].broken);
        // Stage 1 stays lost throughout, so a single lethal stage with another outcome is enough
        // to turn the column to NOT LOST.
        EXPECT_EQ(report.atThreatSummary(2), cases[i].column);
        EXPECT_EQ(report.failingLevels()[2], true);  // it lost a first try anyway
        EXPECT_EQ(report.atThreatSummary(3), "-");   // no launcher, no convoy
    }
    // Both stages of the river are told, each with its outcome.
    BalanceReport report = twoSeeds();
    report.setIdleAtThreat(2, 1, ThreatOutcome::NotEnded);
    report.setIdleAtThreat(2, 3, ThreatOutcome::Won);
    const std::string csv = report.csv();
    EXPECT_NE(csv.find(",lost,1 not ended; 3 won,idle at threat: 0/1 River: idle from stage 1 (rocket launcher) it "
                       "neither won nor lost in the time given; idle from stage 3 (rocket launcher) the level was won"),
              std::string::npos)
        << csv;
}

// Two seeds over five levels make 10 first tries, and the river's one loss leaves exactly 90 %,
// which still passes. The pass has 70 s and 90 s, a median of 80 s inside the band. The video sums
// 910 and 880 give the median 895, far below 3000.
TEST(BalanceReport, EachBrokenRuleIsOneLineNamingItsLevel) {
    BalanceReport report = twoSeeds();
    // The beach's convoy left alone does not end in time.
    report.setIdleAtThreat(1, 2, ThreatOutcome::NotEnded);
    const std::vector<std::string> broken = report.brokenRules();
    // 9 of 10 first tries won is enough; the pass takes 90 s; the idle player never ending the beach is no win.
    ASSERT_EQ(broken.size(), 2u) << broken.front();
    EXPECT_EQ(broken[0],
              "idle at threat: 0/0 Beach: idle from stage 2 (convoy) it neither won nor lost in the time given (rule: "
              "a rocket launcher or a convoy left alone loses the level)");
    EXPECT_EQ(broken[1],
              "economy: by the end of act 1 the campaign paid 895 with the x3 video on every level (median "
              "of 2 runs); every weapon unlock costs 3000");
    // A level fails for a broken rule of its own or for a lost first try, so the beach and the
    // river are marked; the economy line belongs to the whole campaign and marks no level.
    const std::vector<bool> failing = report.failingLevels();
    EXPECT_EQ(failing, (std::vector<bool>{false, true, true, false, false}));  // the river lost a first try
}

// The share counts levels times seeds, 5 here, not plays made. The tutorial and the river are
// first-try wins, the beach was lost first, the pass was never reached and the cove did not end,
// so 2 of 5 make 40 %. A level the run fails to reach counts against the rule.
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
    EXPECT_FALSE(has("time: tutorial Boot: median 25.0 s (rule: 30-120 s)")) << "the tutorial is not timed";
    // The beach's median comes from its one win, a second over the limit; the lost play of 10 s is
    // not counted. The pass has no win to time, which breaks the rule too instead of being
    // skipped.
    EXPECT_TRUE(has("time: 0/0 Beach: median 121.0 s (rule: 30-120 s)"));
    EXPECT_TRUE(has("time: 1/0 Pass: no winning play to time in 1 seeds (rule: median 30-120 s)"));
    EXPECT_TRUE(
        has("idle: 0/1 River: it has rocket launcher (stages 1, 3) but the idle player won it (rule: a player who "
            "does nothing does not win it)"));
    EXPECT_TRUE(
        has("economy: no campaign run with the x3 video reached the end of act 1; every weapon unlock costs "
            "3000"));
    EXPECT_FALSE(has("time: 0/1 River: median 60.0 s (rule: 30-120 s)"));
}

TEST(BalanceReport, TheTableAndTheCsvHaveOneRowPerLevel) {
    const BalanceReport report = twoSeeds();
    const std::string table = report.table();
    // The column after the stars is the outcome of going idle at the threats, the last one that of
    // idling from the start, with the threats in brackets. Kills of 9 and 10 have the median 9.5,
    // shown rounded as 10 here and in full in the csv.
    EXPECT_NE(table.find("0/1       River                Common   1/2 50%      62.0 s     10/10     95   2.5  "
                         "lost            lost (rocket launcher (stages 1, 3))\n"),
              std::string::npos)
        << table;
    EXPECT_NE(table.find("\n1/0       Pass                 Common   2/2 100%     80.0 s      7/10     70   2.0  "
                         "-               not ended\n"),
              std::string::npos)
        << table;
    for (const char* line : {"\n  act 0:     295 /     685\n  act 1:     365 /     895\n",
                             "\nmoney by the end of act 1 per seed: 370 360 / 910 880\n",
                             "\nwith the x3 video the campaign has paid 895 by the end of act 1: short of every weapon "
                             "unlock (3000)\n"})
        EXPECT_NE(table.find(line), std::string::npos) << line << table;
    const std::string csv = report.csv();
    EXPECT_EQ(csv.rfind("level,path,name,type,threats,seeds,first_try_wins,first_try_rate,median_seconds,", 0), 0u);
    // A field with a comma in it is quoted.
    EXPECT_NE(csv.find("\n0/1,levels/River,River,Common,\"rocket launcher (stages 1, 3)\",2,1,0.50,62.0,9.5,10,95.0,"
                       "2.50,lost,1 lost; 3 lost,\n"),
              std::string::npos)
        << csv;
    // A level's threats are joined with semicolons, so the beach's two need no quotes; the river's
    // are quoted for the comma inside one threat.
    EXPECT_NE(csv.find(",convoy (stage 2); thrown rockets (stage 1),"), std::string::npos) << csv;
    size_t lines = 0;
    for (char c : csv)
        lines += c == '\n' ? 1 : 0;
    EXPECT_EQ(lines, 1u + 5u);
}

TEST(BalanceChart, TheSvgHasABarPerTimedLevelTheMoneyLineAndRedMarksOnFailingLevels) {
    BalanceReport report = twoSeeds();
    // The beach now fails for being won while idle at its convoy, and the river for its lost first
    // try, which makes the two marks counted below.
    report.setIdleAtThreat(1, 2, ThreatOutcome::Won);  // the beach breaks a rule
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
    // The legend shows the same cross, but text follows it before the closing tag, so matching the
    // tag too counts the marks on levels only.
    EXPECT_EQ(count(">&#x2716;</text>"), 2u);  // the two failing levels
    EXPECT_NE(svg.find("&#x2716; breaks a rule or lost at the first try"), std::string::npos);
    EXPECT_EQ(count("<path d=\"M"), 1u);
    for (const char* label :
         {">tutorial<", ">act 0<", ">act 1<", ">bonus<", "0/1 River", "time (s)", "money per level"})
        EXPECT_NE(svg.find(label), std::string::npos) << label;
    // Names are escaped.
    std::vector<BalanceLevel> odd{level("0/0", "Fish & <Chips>", 0, 0)};
    // No run is added, so the chart also has to cope with a level without a time, which it labels
    // "no win".
    BalanceReport oddReport(odd, 1);
    const std::string oddSvg = BalanceChart::svg(oddReport);
    EXPECT_NE(oddSvg.find("Fish &amp; &lt;Chips&gt;"), std::string::npos);
    EXPECT_EQ(oddSvg.find("<Chips>"), std::string::npos);
    EXPECT_NE(oddSvg.find(">no win<"), std::string::npos);
}
