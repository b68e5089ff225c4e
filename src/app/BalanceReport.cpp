#include "app/BalanceReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "player/Nomenklatura.h"
#include "player/PlayerMC.h"

namespace rl {

namespace {

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

std::string fixed(double value, int decimals) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    return buf;
}

std::string joined(const std::vector<std::string>& parts, const char* separator) {
    std::string out;
    for (const std::string& p : parts)
        out += (out.empty() ? "" : separator) + p;
    return out;
}

// A csv field, quoted when it holds a separator, a quote or a line break.
std::string csvField(const std::string& text) {
    if (text.find_first_of(",\"\n") == std::string::npos) return text;
    std::string out = "\"";
    for (char c : text)
        out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

std::string optionalText(const std::optional<double>& v, int decimals) {
    return v ? fixed(*v, decimals) : std::string();
}

}  // namespace

BalanceReport::BalanceReport(std::vector<BalanceLevel> levels, int seeds)
    : levels_(std::move(levels)), seeds_(seeds), plays_(levels_.size()), idle_(levels_.size(), IdleOutcome::NotRun) {}

std::optional<size_t> BalanceReport::levelOf(const AutoPlayer::LevelResult& r) const {
    for (size_t i = 0; i < levels_.size(); ++i) {
        const BalanceLevel& l = levels_[i];
        // A bonus level takes the slot of the campaign level it interrupts: its name tells it apart.
        if (l.bonus && r.levelType == LevelType::Boat && r.levelName == l.name && !r.tutorial) return i;
    }
    for (size_t i = 0; i < levels_.size(); ++i) {
        const BalanceLevel& l = levels_[i];
        if (l.bonus) continue;
        if (r.tutorial ? (l.tutorial && l.index == r.levelIndex)
                       : (!l.tutorial && l.act == r.actIndex && l.index == r.levelIndex))
            return i;
    }
    return std::nullopt;
}

void BalanceReport::addCampaignRun(int seed, const std::vector<AutoPlayer::LevelResult>& results) {
    std::vector<bool> seen(levels_.size(), false);
    for (const AutoPlayer::LevelResult& r : results) {
        const std::optional<size_t> level = levelOf(r);
        if (!level) continue;
        plays_[*level].push_back({seed, !seen[*level], r});
        seen[*level] = true;
    }
    campaignRuns_.push_back(results);
}

void BalanceReport::addDirectRun(size_t level, int seed, const std::vector<AutoPlayer::LevelResult>& results) {
    if (results.empty()) {
        // It did not end: no win, and nothing to time.
        plays_.at(level).push_back({seed, true, AutoPlayer::LevelResult{}});
        return;
    }
    plays_.at(level).push_back({seed, true, results.front()});
}

BalanceReport::Row BalanceReport::row(size_t level) const {
    Row row;
    std::vector<double> seconds, kills, money, stars;
    for (const Play& p : plays_.at(level)) {
        if (p.firstTry) {
            ++row.firstTries;
            row.firstTryWins += p.result.won ? 1 : 0;
        }
        row.targets = std::max(row.targets, p.result.targets);
        if (!p.result.won) continue;
        ++row.wins;
        seconds.push_back(p.result.seconds);
        kills.push_back(p.result.kills);
        money.push_back(p.result.money);
        stars.push_back(p.result.stars);
    }
    if (!seconds.empty()) {
        row.medianSeconds = median(seconds);
        row.medianKills = median(kills);
        row.medianMoney = median(money);
        double sum = 0;
        for (double s : stars)
            sum += s;
        row.meanStars = sum / static_cast<double>(stars.size());
    }
    row.idle = idle_.at(level);
    return row;
}

int BalanceReport::lastEconomyAct() const {
    int last = -1;
    for (const BalanceLevel& l : levels_)
        if (l.act >= 0) last = std::max(last, l.act);
    return std::min(last, economyLastAct);
}

std::vector<std::optional<int>> BalanceReport::campaignMoney() const {
    std::vector<std::optional<int>> out;
    const int act = lastEconomyAct();
    int lastIndex = -1;
    for (const BalanceLevel& l : levels_)
        if (l.act == act && !l.bonus) lastIndex = std::max(lastIndex, l.index);
    for (const auto& run : campaignRuns_) {
        std::optional<int> money;
        int sum = 0;
        for (const AutoPlayer::LevelResult& r : run) {
            sum += r.money;
            if (r.won && !r.tutorial && r.levelType != LevelType::Boat && r.actIndex == act &&
                r.levelIndex == lastIndex) {
                money = sum;
                break;
            }
        }
        out.push_back(act >= 0 ? money : std::nullopt);
    }
    return out;
}

int BalanceReport::weaponUnlocksCost() {
    Nomenklatura tables;
    int cost = 0;
    // Slot 0 is the starting weapon.
    for (int slot = 1; slot < tables.weaponsCount; ++slot)
        cost += tables.returnUnlockPriceForWeapon(PlayerMC::returnWeaponTypeForIndex(slot));
    return cost;
}

int BalanceReport::upgradesCost() {
    Nomenklatura tables;
    int cost = 0;
    // Speed and damage of every weapon, every step up to the highest characteristic level.
    for (int slot = 0; slot < tables.weaponsCount; ++slot)
        for (int level = 0; level < tables.returnWeaponCharacteristicMaxAllLevel(); ++level)
            cost += 2 * tables.returnUpgradePriceForWeaponLevel(PlayerMC::returnWeaponTypeForIndex(slot), level);
    return cost;
}

int BalanceReport::economyTarget() {
    return weaponUnlocksCost() + (upgradesCost() + 1) / 2;
}

std::string BalanceReport::label(size_t level) const {
    const BalanceLevel& l = levels_.at(level);
    return l.place + " " + (l.name.empty() ? l.path : l.name);
}

std::string BalanceReport::idleName(IdleOutcome outcome) {
    switch (outcome) {
        case IdleOutcome::Won:
            return "won";
        case IdleOutcome::Lost:
            return "lost";
        case IdleOutcome::NotEnded:
            return "not ended";
        case IdleOutcome::NotRun:
            break;
    }
    return "not run";
}

std::vector<std::string> BalanceReport::levelProblems(size_t level) const {
    std::vector<std::string> out;
    const BalanceLevel& l = levels_.at(level);
    const Row r = row(level);
    if (!r.medianSeconds) {
        out.push_back("time: " + label(level) + ": no winning play to time in " + std::to_string(seeds_) +
                      " seeds (rule: median " + fixed(minMedianSeconds, 0) + "-" + fixed(maxMedianSeconds, 0) + " s)");
    } else if (*r.medianSeconds < minMedianSeconds || *r.medianSeconds > maxMedianSeconds) {
        out.push_back("time: " + label(level) + ": median " + fixed(*r.medianSeconds, 1) +
                      " s (rule: " + fixed(minMedianSeconds, 0) + "-" + fixed(maxMedianSeconds, 0) + " s)");
    }
    if (!l.threats.empty() && r.idle != IdleOutcome::Lost)
        out.push_back("idle: " + label(level) + ": it has " + joined(l.threats, ", ") + " but the idle player " +
                      (r.idle == IdleOutcome::Won        ? "won it"
                       : r.idle == IdleOutcome::NotEnded ? "neither won nor lost it in the time given"
                                                         : "could not play it") +
                      " (rule: a player who does nothing loses it)");
    return out;
}

std::optional<std::string> BalanceReport::firstTryProblem() const {
    const int plays = static_cast<int>(levels_.size()) * seeds_;
    if (plays == 0) return std::nullopt;
    int wins = 0;
    std::vector<std::string> lost;
    for (size_t i = 0; i < levels_.size(); ++i) {
        const Row r = row(i);
        wins += std::min(r.firstTryWins, seeds_);
        if (r.firstTryWins < seeds_)
            lost.push_back(label(i) + " (" + std::to_string(r.firstTryWins) + " of " + std::to_string(seeds_) +
                           (r.firstTries < seeds_ ? ", reached in " + std::to_string(r.firstTries) : std::string()) +
                           ")");
    }
    const double share = static_cast<double>(wins) / plays;
    if (share >= minFirstTryShare) return std::nullopt;
    return "first try: " + fixed(share * 100, 0) + " % of " + std::to_string(plays) +
           " level plays won at the first try (rule: at least " + fixed(minFirstTryShare * 100, 0) +
           " %); not always won at the first try: " + joined(lost, ", ");
}

std::optional<std::string> BalanceReport::economyProblem() const {
    const int act = lastEconomyAct();
    if (act < 0 || campaignRuns_.empty()) return std::nullopt;
    std::vector<double> money;
    for (const std::optional<int>& m : campaignMoney())
        if (m) money.push_back(*m);
    const std::string target = "the weapon unlocks (" + std::to_string(weaponUnlocksCost()) +
                               ") and half the upgrades (" + std::to_string((upgradesCost() + 1) / 2) + ") cost " +
                               std::to_string(economyTarget());
    if (money.empty()) return "economy: no campaign run reached the end of act " + std::to_string(act) + "; " + target;
    const double earned = median(money);
    if (earned >= economyTarget()) return std::nullopt;
    return "economy: by the end of act " + std::to_string(act) + " the campaign paid " + fixed(earned, 0) +
           " (median of " + std::to_string(money.size()) + " runs), " + target;
}

std::vector<std::string> BalanceReport::brokenRules() const {
    std::vector<std::string> out;
    if (auto p = firstTryProblem()) out.push_back(*p);
    for (size_t i = 0; i < levels_.size(); ++i)
        for (std::string& p : levelProblems(i))
            out.push_back(std::move(p));
    if (auto p = economyProblem()) out.push_back(*p);
    return out;
}

std::vector<bool> BalanceReport::failingLevels() const {
    std::vector<bool> out(levels_.size(), false);
    for (size_t i = 0; i < levels_.size(); ++i)
        out[i] = !levelProblems(i).empty() || row(i).firstTryWins < seeds_;
    return out;
}

std::string BalanceReport::table() const {
    std::string out;
    char line[256];
    std::snprintf(line, sizeof line, "%-9s %-20s %-8s %-10s %8s %9s %6s %5s  %s\n", "level", "name", "type", "1st try",
                  "time", "kills", "money", "stars", "idle player");
    out += line;
    for (size_t i = 0; i < levels_.size(); ++i) {
        const BalanceLevel& l = levels_[i];
        const Row r = row(i);
        const std::string firstTry = std::to_string(r.firstTryWins) + "/" + std::to_string(seeds_) + " " +
                                     fixed(100.0 * r.firstTryWins / std::max(seeds_, 1), 0) + "%";
        const std::string time = r.medianSeconds ? fixed(*r.medianSeconds, 1) + " s" : "-";
        const std::string kills =
            r.medianKills ? fixed(*r.medianKills, 0) + "/" + std::to_string(r.targets) : std::string("-");
        const std::string idle =
            idleName(r.idle) + (l.threats.empty() ? std::string() : " (" + joined(l.threats, ", ") + ")");
        std::snprintf(line, sizeof line, "%-9.9s %-20.20s %-8s %-10s %8s %9s %6s %5s  %s\n", l.place.c_str(),
                      l.name.c_str(), enumName(l.type).c_str(), firstTry.c_str(), time.c_str(), kills.c_str(),
                      r.medianMoney ? fixed(*r.medianMoney, 0).c_str() : "-",
                      r.meanStars ? fixed(*r.meanStars, 1).c_str() : "-", idle.c_str());
        out += line;
    }
    std::vector<std::string> perSeed;
    for (const std::optional<int>& m : campaignMoney())
        perSeed.push_back(m ? std::to_string(*m) : "-");
    if (lastEconomyAct() >= 0)
        out += "money by the end of act " + std::to_string(lastEconomyAct()) +
               " per seed: " + (perSeed.empty() ? "-" : joined(perSeed, " ")) + "; weapon unlocks " +
               std::to_string(weaponUnlocksCost()) + " + half the upgrades " +
               std::to_string((upgradesCost() + 1) / 2) + " = " + std::to_string(economyTarget()) + "\n";
    return out;
}

std::string BalanceReport::csv() const {
    std::string out =
        "level,path,name,type,threats,seeds,first_try_wins,first_try_rate,median_seconds,median_kills,targets,"
        "median_money,mean_stars,idle,problems\n";
    for (size_t i = 0; i < levels_.size(); ++i) {
        const BalanceLevel& l = levels_[i];
        const Row r = row(i);
        std::vector<std::string> fields{l.place,
                                        l.path,
                                        l.name,
                                        enumName(l.type),
                                        joined(l.threats, "; "),
                                        std::to_string(seeds_),
                                        std::to_string(r.firstTryWins),
                                        fixed(static_cast<double>(r.firstTryWins) / std::max(seeds_, 1), 2),
                                        optionalText(r.medianSeconds, 1),
                                        optionalText(r.medianKills, 1),
                                        std::to_string(r.targets),
                                        optionalText(r.medianMoney, 1),
                                        optionalText(r.meanStars, 2),
                                        idleName(r.idle),
                                        joined(levelProblems(i), "; ")};
        for (size_t f = 0; f < fields.size(); ++f)
            out += (f == 0 ? "" : ",") + csvField(fields[f]);
        out += "\n";
    }
    return out;
}

}  // namespace rl
