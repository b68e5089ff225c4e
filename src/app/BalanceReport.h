#pragma once
// What the balance report makes of the runs it started: per level the built-in player's first-try wins, median
// time, kills, money and stars and the idle player's outcome; the rules the content keeps; the table, the csv.
#include <optional>
#include <string>
#include <vector>

#include "app/AutoPlayer.h"
#include "app/BalanceLevel.h"

namespace rl {

enum class IdleOutcome { NotRun, Won, Lost, NotEnded };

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
    };

    BalanceReport(std::vector<BalanceLevel> levels, int seeds);

    // One seed's campaign run from a fresh start: its results in the order played (a lost level, then its replay).
    void addCampaignRun(int seed, const std::vector<AutoPlayer::LevelResult>& results);
    // A level played directly (a bonus level): its one result, or none when it did not end.
    void addDirectRun(size_t level, int seed, const std::vector<AutoPlayer::LevelResult>& results);
    void setIdle(size_t level, IdleOutcome outcome) { idle_.at(level) = outcome; }

    const std::vector<BalanceLevel>& levels() const { return levels_; }
    int seeds() const { return seeds_; }
    Row row(size_t level) const;
    // The money the campaign run of each seed earned from its start to the end of economyLastAct (or of the last
    // act when there are fewer); nothing for a run that did not get that far.
    std::vector<std::optional<int>> campaignMoney() const;
    // What the weapon unlocks and half of all upgrades cost, from the economy tables.
    static int economyTarget();
    static int weaponUnlocksCost();
    static int upgradesCost();

    // One line per broken rule, each naming its level; empty when the content keeps every rule.
    std::vector<std::string> brokenRules() const;
    // The levels a broken rule names (for the chart's marks), by index.
    std::vector<bool> failingLevels() const;
    std::string table() const;
    std::string csv() const;
    static std::string idleName(IdleOutcome outcome);

private:
    struct Play {
        int seed = 0;
        bool firstTry = false;
        AutoPlayer::LevelResult result;
    };
    std::optional<size_t> levelOf(const AutoPlayer::LevelResult& r) const;
    std::string label(size_t level) const;  // "1/2 JungleRiver"
    int lastEconomyAct() const;
    std::vector<std::string> levelProblems(size_t level) const;
    std::optional<std::string> firstTryProblem() const;
    std::optional<std::string> economyProblem() const;

    std::vector<BalanceLevel> levels_;
    int seeds_;
    std::vector<std::vector<Play>> plays_;  // per level
    std::vector<IdleOutcome> idle_;
    std::vector<std::vector<AutoPlayer::LevelResult>> campaignRuns_;  // per seed that ran
};

}  // namespace rl
