#pragma once
// What the balance report makes of the runs it started: per level the built-in player's first-try wins, median
// time, kills, money and stars, the idle player's outcome and whether going idle at each launcher or convoy loses
// the level; the money earned by the end of each act with and without the x3 video; the rules the content keeps;
// the table, the csv.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/AutoPlayer.h"
#include "app/BalanceLevel.h"

namespace rl {

enum class IdleOutcome { NotRun, Won, Lost, NotEnded };
// A run where the built-in player went idle at a stage with a launcher or a convoy: lost there (what the stage is
// for), won, not ended, lost every try before getting there, or lost only in a later stage.
enum class ThreatOutcome { NotRun, Lost, Won, NotEnded, LostBefore, LostLater };

class BalanceReport {
public:
    // The rules.
    static constexpr double minFirstTryShare = 0.9;
    static constexpr double minMedianSeconds = 30;
    static constexpr double maxMedianSeconds = 120;
    static constexpr int economyLastAct = 2;  // money is counted up to the end of the third act

    // Per level, over the seeds.
    struct Row {
        int firstTries = 0;                   // seeds in which the level was reached
        int firstTryWins = 0;                 // ... and won at the first attempt
        int wins = 0;                         // winning plays, replays included
        std::optional<double> medianSeconds;  // of the winning plays
        std::optional<double> medianKills;
        int targets = 0;
        std::optional<double> medianMoney;
        std::optional<double> meanStars;
        IdleOutcome idle = IdleOutcome::NotRun;
        std::vector<std::pair<int, ThreatOutcome>> atThreat;  // per lethal stage slot, in slot order
    };

    BalanceReport(std::vector<BalanceLevel> levels, int seeds);

    // One seed's campaign run from a fresh start: its results in the order played (a lost level, then its replay).
    void addCampaignRun(int seed, const std::vector<AutoPlayer::LevelResult>& results);
    // A level played directly (a bonus level): its one result, or none when it did not end.
    void addDirectRun(size_t level, int seed, const std::vector<AutoPlayer::LevelResult>& results);
    void setIdle(size_t level, IdleOutcome outcome) { idle_.at(level) = outcome; }
    // A run of the level with the built-in player idle from a lethal stage on (a slot of its lethalStages).
    void setIdleAtThreat(size_t level, int stage, ThreatOutcome outcome);
    // What such a run's results say: the last is the level's outcome, those before it losses before the idle
    // stage, each replayed.
    static ThreatOutcome threatOutcome(int stage, const std::vector<AutoPlayer::LevelResult>& results);
    // One seed's campaign run from a fresh start with the x3 video taken on every result screen: only its money
    // counts.
    void addVideoCampaignRun(int seed, const std::vector<AutoPlayer::LevelResult>& results);

    const std::vector<BalanceLevel>& levels() const { return levels_; }
    int seeds() const { return seeds_; }
    Row row(size_t level) const;
    // The money the campaign run of each seed earned from its start (the tutorial included) to the end of the
    // act: without videos, or with the x3 video on every level; nothing for a run that did not get that far.
    std::vector<std::optional<int>> moneyByEndOf(int act, bool video) const;
    // moneyByEndOf economyLastAct (or the last act when there are fewer), without videos.
    std::vector<std::optional<int>> campaignMoney() const;
    // What the money with the x3 video must pay by then: every weapon unlock. Half the upgrades are far out of
    // reach (a level pays at most 300); what share of them the rest buys is shown, not ruled on.
    static int economyTarget() { return weaponUnlocksCost(); }
    static int weaponUnlocksCost();
    static int upgradesCost();  // speed and damage of every weapon, every step
    static int halfUpgradesCost() { return (upgradesCost() + 1) / 2; }

    // One line per broken rule, each naming its level; empty when the content keeps every rule.
    std::vector<std::string> brokenRules() const;
    // The levels a broken rule names (for the chart's marks), by index.
    std::vector<bool> failingLevels() const;
    std::string table() const;
    std::string csv() const;
    static std::string idleName(IdleOutcome outcome);
    static std::string threatOutcomeName(ThreatOutcome outcome);
    // "lost" when going idle lost the level at every lethal stage, "NOT LOST" when not, "-" without one.
    std::string atThreatSummary(size_t level) const;

private:
    struct Play {
        int seed = 0;
        bool firstTry = false;
        AutoPlayer::LevelResult result;
    };
    std::optional<size_t> levelOf(const AutoPlayer::LevelResult& r) const;
    std::string label(size_t level) const;  // "1/2 JungleRiver"
    int lastEconomyAct() const;
    int lastAct() const;
    std::string moneyLines() const;
    std::vector<std::string> levelProblems(size_t level) const;
    std::optional<std::string> atThreatProblem(size_t level) const;
    std::optional<std::string> firstTryProblem() const;
    std::optional<std::string> economyProblem() const;

    std::vector<BalanceLevel> levels_;
    int seeds_;
    std::vector<std::vector<Play>> plays_;  // per level
    std::vector<IdleOutcome> idle_;
    std::vector<std::vector<std::pair<int, ThreatOutcome>>> atThreat_;  // per level, per lethal stage
    std::vector<std::vector<AutoPlayer::LevelResult>> campaignRuns_;    // per seed that ran
    std::vector<std::vector<AutoPlayer::LevelResult>> videoRuns_;       // per seed that ran, x3 video taken
};

}  // namespace rl
