/*
 * Turns the results of finished runs into per-level statistics, a list of broken rules, a text
 * table and a csv. Runs have to be added first: each play is filed under its level in plays_,
 * while whole runs are also kept so that money can be summed in the order it was earned. row()
 * works a level's figures out afresh on each call, and the rules, the table and the csv all build
 * on it, so they agree as long as nothing is added in between. plays_, idle_ and atThreat_ run
 * parallel to levels_, so one index serves all four.
 */
#include "app/BalanceReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "player/Nomenklatura.h"
#include "player/PlayerMC.h"

namespace rl {

namespace {

// Takes a copy, so sorting leaves the caller's list in its order. The list must not be empty,
// because the even branch reads two elements around the middle. {40, 10, 20} gives 20 and {10, 20,
// 40, 50} gives (20 + 40) / 2 = 30.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Rounds to the given number of decimals: fixed(66.67, 0) is "67". snprintf cuts what does not fit
// the buffer instead of writing past it.
std::string fixed(double value, int decimals) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    return buf;
}

// The separator goes in only once there is text before it, so {"a", "b"} with ", " gives "a, b"
// and an empty list gives an empty text.
std::string joined(const std::vector<std::string>& parts, const char* separator) {
    std::string out;
    for (const std::string& p : parts)
        out += (out.empty() ? "" : separator) + p;
    return out;
}

// A csv field, quoted when it holds a separator, a quote or a line break.
std::string csvField(const std::string& text) {
    // Plain text goes out unchanged. Otherwise the field is wrapped in quotes and each quote
    // inside is doubled, so a"b becomes "a""b" and a reader can tell it from the closing quote.
    if (text.find_first_of(",\"\n") == std::string::npos) return text;
    std::string out = "\"";
    for (char c : text)
        out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

// A missing value becomes an empty field, which a reader of the csv can tell from a measured 0.
std::string optionalText(const std::optional<double>& v, int decimals) {
    return v ? fixed(*v, decimals) : std::string();
}

// "3 lost; 5 won": each lethal stage's slot and what going idle there did.
std::string atThreatText(const BalanceReport::Row& row) {
    // Follows the order of the level's lethal stages, since the constructor filled atThreat from
    // them. A stage that was never played is listed too, as "not run".
    std::vector<std::string> parts;
    for (const auto& [slot, outcome] : row.atThreat)
        parts.push_back(std::to_string(slot) + " " + BalanceReport::threatOutcomeName(outcome));
    return joined(parts, "; ");
}

}  // namespace

// The later initialisers ask levels_ for its size, not the parameter, which has been moved from by
// then. This relies on levels_ being declared ahead of the other vectors in the class, as members
// are initialised in order of declaration.
BalanceReport::BalanceReport(std::vector<BalanceLevel> levels, int seeds)
    : levels_(std::move(levels)),
      seeds_(seeds),
      plays_(levels_.size()),
      idle_(levels_.size(), IdleOutcome::NotRun),
      atThreat_(levels_.size()) {
    // Each lethal stage gets its entry up front as NotRun. A stage whose outcome never arrives
    // therefore shows up as a problem instead of dropping out, and setIdleAtThreat only has to
    // fill in entries that exist.
    for (size_t i = 0; i < levels_.size(); ++i)
        for (const BalanceLevel::LethalStage& s : levels_[i].lethalStages)
            atThreat_[i].emplace_back(s.slot, ThreatOutcome::NotRun);
}

// Finds the index in levels_ that a result belongs to. The bonus levels are searched first: a boat
// level played in the slot of 1/2 carries act 1 and level 2, and the second search would count it
// as a play of 1/2.
std::optional<size_t> BalanceReport::levelOf(const AutoPlayer::LevelResult& r) const {
    for (size_t i = 0; i < levels_.size(); ++i) {
        const BalanceLevel& l = levels_[i];
        // A bonus level takes the slot of the campaign level it interrupts: its name tells it apart.
        if (l.bonus && r.levelType == LevelType::Boat && r.levelName == l.name && !r.tutorial) return i;
    }
    // A tutorial result is matched by its index alone, because tutorial levels have act -1 in the
    // list. Other results need both act and index to agree.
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
    // Made anew for each run, so a level's first play in every seed counts as a first try and its
    // replays do not. A level lost and then won in one run adds 1 to firstTries, 0 to firstTryWins
    // and 1 to wins.
    std::vector<bool> seen(levels_.size(), false);
    for (const AutoPlayer::LevelResult& r : results) {
        const std::optional<size_t> level = levelOf(r);
        // A result that matches no listed level is left out of the plays, but its money still
        // counts, because the whole run is stored below.
        if (!level) continue;
        plays_[*level].push_back({seed, !seen[*level], r});
        seen[*level] = true;
    }
    // Stored even when the run has no results, so moneyByEndOf returns one entry for each run
    // added.
    campaignRuns_.push_back(results);
}

// These runs feed only the money figures. They stay out of plays_, so they change neither the
// first-try counts nor the medians.
void BalanceReport::addVideoCampaignRun(int, const std::vector<AutoPlayer::LevelResult>& results) {
    videoRuns_.push_back(results);
}

void BalanceReport::setIdleAtThreat(size_t level, int stage, ThreatOutcome outcome) {
    // A slot that is not among the level's lethal stages changes nothing, while a level index out
    // of range throws.
    for (auto& [slot, o] : atThreat_.at(level))
        if (slot == stage) o = outcome;
}

// Only the last result counts, since the tries before it were replayed. For idle stage 3, a last
// loss in stage 2 is LostBefore, in stage 3 Lost and in stage 4 LostLater.
ThreatOutcome BalanceReport::threatOutcome(int stage, const std::vector<AutoPlayer::LevelResult>& results) {
    if (results.empty()) return ThreatOutcome::NotEnded;
    const AutoPlayer::LevelResult& last = results.back();
    if (last.won) return ThreatOutcome::Won;
    // The run is only over with a loss from the idle stage on; an earlier one last means the time ran out.
    if (last.stage < stage) return ThreatOutcome::LostBefore;
    return last.stage == stage ? ThreatOutcome::Lost : ThreatOutcome::LostLater;
}

// A direct run is a single attempt, so it is always entered as a first try, and only its first
// result is used.
void BalanceReport::addDirectRun(size_t level, int seed, const std::vector<AutoPlayer::LevelResult>& results) {
    if (results.empty()) {
        // It did not end: no win, and nothing to time.
        plays_.at(level).push_back({seed, true, AutoPlayer::LevelResult{}});
        return;
    }
    plays_.at(level).push_back({seed, true, results.front()});
}

// Medians and the star average cover winning plays only, since a lost play stops early and would
// pull them down. First tries are counted over lost plays as well.
BalanceReport::Row BalanceReport::row(size_t level) const {
    Row row;
    std::vector<double> seconds, kills, money, stars;
    for (const Play& p : plays_.at(level)) {
        if (p.firstTry) {
            ++row.firstTries;
            row.firstTryWins += p.result.won ? 1 : 0;
        }
        // Taken before the check for a win, so a level that was never won still shows its number
        // of targets.
        row.targets = std::max(row.targets, p.result.targets);
        if (!p.result.won) continue;
        ++row.wins;
        seconds.push_back(p.result.seconds);
        kills.push_back(p.result.kills);
        money.push_back(p.result.money);
        stars.push_back(p.result.stars);
    }
    // The four lists grow together, one entry for each win. One check therefore covers them all,
    // and the medians and the star average are either all set or all empty.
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
    row.atThreat = atThreat_.at(level);
    return row;
}

// Gives -1 when the list holds only tutorial and bonus levels, whose act is -1.
int BalanceReport::lastAct() const {
    int last = -1;
    for (const BalanceLevel& l : levels_)
        if (l.act >= 0) last = std::max(last, l.act);
    return last;
}

int BalanceReport::lastEconomyAct() const {
    // With acts 0 to 4 this is economyLastAct, with acts 0 and 1 it is 1, and without acts it
    // stays -1, which the callers test before they talk about money.
    return std::min(lastAct(), economyLastAct);
}

// Returns one entry for each run, in the order added: the money of all plays up to and including
// the first win of the act's last level. Lost tries, bonus levels and the tutorial are part of the
// sum. Plays that paid 100, 0 and 250, the last one ending the act, give 350; a run that never
// wins that level gives no value.
std::vector<std::optional<int>> BalanceReport::moneyByEndOf(int act, bool video) const {
    std::vector<std::optional<int>> out;
    int lastIndex = -1;
    // The act ends at its highest index, so the order of levels_ does not matter.
    for (const BalanceLevel& l : levels_)
        if (l.act == act && !l.bonus) lastIndex = std::max(lastIndex, l.index);
    for (const auto& run : video ? videoRuns_ : campaignRuns_) {
        std::optional<int> money;
        int sum = 0;
        for (const AutoPlayer::LevelResult& r : run) {
            sum += r.money;
            // A boat level carries the act and index of the level it interrupts, so without the
            // type check, winning one in the last slot would pass for the end of the act.
            if (r.won && !r.tutorial && r.levelType != LevelType::Boat && r.actIndex == act &&
                r.levelIndex == lastIndex) {
                money = sum;
                break;
            }
        }
        // The act is tested as well as the index, because act -1 also matches the tutorial levels
        // in the search above and would give a valid lastIndex.
        out.push_back(act >= 0 && lastIndex >= 0 ? money : std::nullopt);
    }
    return out;
}

std::vector<std::optional<int>> BalanceReport::campaignMoney() const {
    // Reads the runs without videos; the economy rule below judges the runs with them.
    return moneyByEndOf(lastEconomyAct(), false);
}

int BalanceReport::weaponUnlocksCost() {
    Nomenklatura tables;
    int cost = 0;
    // Slot 0 is the starting weapon.
    for (int slot = 1; slot < tables.weaponsCount; ++slot)
        cost += tables.returnUnlockPriceForWeapon(PlayerMC::returnWeaponTypeForIndex(slot));
    return cost;
}

// Unlike the unlocks, this starts at slot 0, since the starting weapon can be upgraded too. With 3
// weapons and a highest level of 5 it adds 15 prices, each doubled.
int BalanceReport::upgradesCost() {
    Nomenklatura tables;
    int cost = 0;
    // Speed and damage of every weapon, every step up to the highest characteristic level.
    for (int slot = 0; slot < tables.weaponsCount; ++slot)
        for (int level = 0; level < tables.returnWeaponCharacteristicMaxAllLevel(); ++level)
            cost += 2 * tables.returnUpgradePriceForWeaponLevel(PlayerMC::returnWeaponTypeForIndex(slot), level);
    return cost;
}

std::string BalanceReport::label(size_t level) const {
    const BalanceLevel& l = levels_.at(level);
    // Falls back to the template path when the level has no name, so a problem line still says
    // which level it means.
    return l.place + " " + (l.name.empty() ? l.path : l.name);
}

std::string BalanceReport::idleName(IdleOutcome outcome) {
    // There is no default branch, so a compiler can warn when an outcome is added without a name.
    // NotRun leaves the switch and shares the final return with any value that has no case.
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

std::string BalanceReport::threatOutcomeName(ThreatOutcome outcome) {
    switch (outcome) {
        case ThreatOutcome::Lost:
            return "lost";
        case ThreatOutcome::Won:
            return "won";
        case ThreatOutcome::NotEnded:
            return "not ended";
        case ThreatOutcome::LostBefore:
            return "not reached";
        case ThreatOutcome::LostLater:
            return "lost later";
        case ThreatOutcome::NotRun:
            break;
    }
    return "not run";
}

// One stage that was not lost is enough for "NOT LOST", and a stage that was not run counts as
// such. "-" means the level has no lethal stage.
std::string BalanceReport::atThreatSummary(size_t level) const {
    const auto& stages = atThreat_.at(level);
    if (stages.empty()) return "-";
    for (const auto& [slot, outcome] : stages)
        if (outcome != ThreatOutcome::Lost) return "NOT LOST";
    return "lost";
}

// Puts all the stages that break the rule into one line, so a level with two of them still gives a
// single problem.
std::optional<std::string> BalanceReport::atThreatProblem(size_t level) const {
    std::vector<std::string> parts;
    const BalanceLevel& l = levels_.at(level);
    for (const auto& [slot, outcome] : atThreat_.at(level)) {
        if (outcome == ThreatOutcome::Lost) continue;
        std::string what;
        // atThreat_ holds only slot and outcome, so the description of the threat is looked up
        // again by its slot.
        for (const BalanceLevel::LethalStage& s : l.lethalStages)
            if (s.slot == slot) what = s.what;
        // The last branch is reached only by NotRun, since Lost was skipped above and the other
        // outcomes have their own text.
        const char* how = outcome == ThreatOutcome::Won        ? "the level was won"
                          : outcome == ThreatOutcome::NotEnded ? "it neither won nor lost in the time given"
                          : outcome == ThreatOutcome::LostBefore
                              ? "the built-in player never got there (every try was lost before it)"
                          : outcome == ThreatOutcome::LostLater ? "the level was lost only in a later stage"
                                                                : "it could not be played";
        parts.push_back("idle from stage " + std::to_string(slot) + " (" + what + ") " + how);
    }
    if (parts.empty()) return std::nullopt;
    return "idle at threat: " + label(level) + ": " + joined(parts, "; ") +
           " (rule: a rocket launcher or a convoy left alone loses the level)";
}

// Collects what is wrong with one level, each line opening with the rule it breaks. brokenRules,
// failingLevels and csv all use it, so a rule added here reaches the three of them.
std::vector<std::string> BalanceReport::levelProblems(size_t level) const {
    std::vector<std::string> out;
    const BalanceLevel& l = levels_.at(level);
    const Row r = row(level);
    // The tutorial is a lesson ahead of the acts, as long as its lessons take: the band is for the levels played
    // for their own sake (its time is still in the table).
    if (l.tutorial) {
        // not timed
    } else if (!r.medianSeconds) {
        out.push_back("time: " + label(level) + ": no winning play to time in " + std::to_string(seeds_) +
                      " seeds (rule: median " + fixed(minMedianSeconds, 0) + "-" + fixed(maxMedianSeconds, 0) + " s)");
    } else if (*r.medianSeconds < minMedianSeconds || *r.medianSeconds > maxMedianSeconds) {
        // Both ends belong to the band: a median of 30 or 120 s passes. The comparison uses the
        // unrounded value, so 120.04 s breaks the rule though it is printed as 120.0.
        out.push_back("time: " + label(level) + ": median " + fixed(*r.medianSeconds, 1) +
                      " s (rule: " + fixed(minMedianSeconds, 0) + "-" + fixed(maxMedianSeconds, 0) + " s)");
    }
    // Not ending is as good as losing here: a player who never shoots stays in the first stage with a threat.
    if (!l.threats.empty() && (r.idle == IdleOutcome::Won || r.idle == IdleOutcome::NotRun))
        out.push_back("idle: " + label(level) + ": it has " + joined(l.threats, ", ") + " but the idle player " +
                      (r.idle == IdleOutcome::Won ? "won it" : "could not play it") +
                      " (rule: a player who does nothing does not win it)");
    if (auto p = atThreatProblem(level)) out.push_back(*p);
    return out;
}

std::optional<std::string> BalanceReport::firstTryProblem() const {
    // Every level counts once for each seed, reached or not, so a run that got stuck early lowers
    // the share. 20 levels and 3 seeds make 60 plays: 54 wins are 0.9 and pass, 53 are reported as
    // 88 %.
    const int plays = static_cast<int>(levels_.size()) * seeds_;
    if (plays == 0) return std::nullopt;
    int wins = 0;
    std::vector<std::string> lost;
    for (size_t i = 0; i < levels_.size(); ++i) {
        const Row r = row(i);
        // Capped at the number of seeds, so extra plays of one level cannot make up for losses on
        // another.
        wins += std::min(r.firstTryWins, seeds_);
        // Tells levels that were lost from levels some runs never got to: "(1 of 3, reached in 2)"
        // means one loss and one run that ended earlier.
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
    // With no runs at all there is nothing to judge. When only runs without videos were added, the
    // check goes on and reports that none with the video reached the end of the act.
    if (act < 0 || (campaignRuns_.empty() && videoRuns_.empty())) return std::nullopt;
    std::vector<double> money;
    // Runs that did not get that far are dropped, not counted as 0: 500, none and 700 give a
    // median of 600 over 2 runs.
    for (const std::optional<int>& m : moneyByEndOf(act, true))
        if (m) money.push_back(*m);
    const std::string target = "every weapon unlock costs " + std::to_string(weaponUnlocksCost());
    if (money.empty())
        return "economy: no campaign run with the x3 video reached the end of act " + std::to_string(act) + "; " +
               target;
    const double earned = median(money);
    if (earned >= economyTarget()) return std::nullopt;
    return "economy: by the end of act " + std::to_string(act) + " the campaign paid " + fixed(earned, 0) +
           " with the x3 video on every level (median of " + std::to_string(money.size()) + " runs); " + target;
}

// The order is fixed: the first-try share, then the levels in list order, then the economy.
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
    // A level is marked as soon as one seed did not win it at the first try, even when the share
    // over all levels is high enough. With 3 seeds, 2 first-try wins mark it.
    for (size_t i = 0; i < levels_.size(); ++i)
        out[i] = !levelProblems(i).empty() || row(i).firstTryWins < seeds_;
    return out;
}

std::string BalanceReport::table() const {
    std::string out;
    char line[512];
    // The widths here have to match those of the row format below, or the headings drift away from
    // their columns.
    std::snprintf(line, sizeof line, "%-9s %-20s %-8s %-10s %8s %9s %6s %5s  %-14s  %s\n", "level", "name", "type",
                  "1st try", "time", "kills", "money", "stars", "idle at threat", "idle player");
    out += line;
    for (size_t i = 0; i < levels_.size(); ++i) {
        const BalanceLevel& l = levels_[i];
        const Row r = row(i);
        // The divisor is at least 1, so a report with no seeds does not divide by zero. 2 wins in
        // 3 seeds read "2/3 67%".
        const std::string firstTry = std::to_string(r.firstTryWins) + "/" + std::to_string(seeds_) + " " +
                                     fixed(100.0 * r.firstTryWins / std::max(seeds_, 1), 0) + "%";
        const std::string time = r.medianSeconds ? fixed(*r.medianSeconds, 1) + " s" : "-";
        const std::string kills =
            r.medianKills ? fixed(*r.medianKills, 0) + "/" + std::to_string(r.targets) : std::string("-");
        const std::string idle =
            idleName(r.idle) + (l.threats.empty() ? std::string() : " (" + joined(l.threats, ", ") + ")");
        // "%-20.20s" both pads and cuts, so a long name cannot push the later columns aside. The
        // idle text comes last because its length varies. The temporary strings behind c_str()
        // live until the call has finished.
        std::snprintf(line, sizeof line, "%-9.9s %-20.20s %-8s %-10s %8s %9s %6s %5s  %-14s  %s\n", l.place.c_str(),
                      l.name.c_str(), enumName(l.type).c_str(), firstTry.c_str(), time.c_str(), kills.c_str(),
                      r.medianMoney ? fixed(*r.medianMoney, 0).c_str() : "-",
                      r.meanStars ? fixed(*r.meanStars, 1).c_str() : "-", atThreatSummary(i).c_str(), idle.c_str());
        out += line;
    }
    if (lastEconomyAct() >= 0) out += moneyLines();
    return out;
}

std::string BalanceReport::moneyLines() const {
    // Gives "-" when no run reached the act, which also keeps median from getting an empty list.
    auto medianText = [](const std::vector<std::optional<int>>& runs) {
        std::vector<double> v;
        for (const std::optional<int>& m : runs)
            if (m) v.push_back(*m);
        return v.empty() ? std::string("-") : fixed(median(v), 0);
    };
    // A run that fell short keeps its place as "-", so the position still tells which run a figure
    // belongs to: "812 - 640".
    auto perRun = [](const std::vector<std::optional<int>>& runs) {
        std::vector<std::string> out;
        for (const std::optional<int>& m : runs)
            out.push_back(m ? std::to_string(*m) : "-");
        return out.empty() ? std::string("-") : joined(out, " ");
    };
    std::string out =
        "money earned from the start (the tutorial included) to the end of each act, median of the seeds: without "
        "videos / with the x3 video on every level\n";
    char line[128];
    // Lists every act, also those after the one the economy rule looks at. The lines below deal
    // with that act alone.
    for (int act = 0; act <= lastAct(); ++act) {
        std::snprintf(line, sizeof line, "  act %d: %7s / %7s\n", act, medianText(moneyByEndOf(act, false)).c_str(),
                      medianText(moneyByEndOf(act, true)).c_str());
        out += line;
    }
    const int act = lastEconomyAct();
    const std::vector<std::optional<int>> video = moneyByEndOf(act, true);
    out += "money by the end of act " + std::to_string(act) + " per seed: " + perRun(moneyByEndOf(act, false)) + " / " +
           perRun(video) + "\n";
    std::vector<double> v;
    for (const std::optional<int>& m : video)
        if (m) v.push_back(*m);
    const std::string unlocks = "every weapon unlock (" + std::to_string(weaponUnlocksCost()) + ")";
    if (v.empty()) return out + "with the x3 video no run reached the end of act " + std::to_string(act) + "\n";
    const double earned = median(v);
    if (earned < weaponUnlocksCost())
        return out + "with the x3 video the campaign has paid " + fixed(earned, 0) + " by the end of act " +
               std::to_string(act) + ": short of " + unlocks + "\n";
    // What is left after the unlocks is set against the price of the upgrades. With 5000 earned,
    // unlocks at 4000 and all upgrades at 20000, the 1000 left buy 5.0 %.
    const double left = earned - weaponUnlocksCost();
    return out + "with the x3 video the campaign has paid " + fixed(earned, 0) + " by the end of act " +
           std::to_string(act) + ": " + unlocks + " paid, the " + fixed(left, 0) + " left buy " +
           fixed(100 * left / upgradesCost(), 1) + " % of all upgrades (" + std::to_string(upgradesCost()) + "), " +
           fixed(100 * left / halfUpgradesCost(), 1) + " % of half of them (" + std::to_string(halfUpgradesCost()) +
           ")\n";
}

std::string BalanceReport::csv() const {
    // The column names and the fields below are matched by position only, so a column has to be
    // added in both lists at the same place.
    std::string out =
        "level,path,name,type,threats,seeds,first_try_wins,first_try_rate,median_seconds,median_kills,targets,"
        "median_money,mean_stars,idle,idle_at_threat,problems\n";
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
                                        atThreatText(r),
                                        joined(levelProblems(i), "; ")};
        // Lists inside a field are joined with "; ", so the comma stays the separator between
        // fields; csvField quotes a text that has a comma of its own.
        for (size_t f = 0; f < fields.size(); ++f)
            out += (f == 0 ? "" : ",") + csvField(fields[f]);
        out += "\n";
    }
    return out;
}

}  // namespace rl
