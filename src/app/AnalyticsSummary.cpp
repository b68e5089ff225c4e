#include "app/AnalyticsSummary.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "platform/json/Json.h"

namespace rl {

namespace {

// A number from outside: finite and within what a long long holds, else 0.
long long amount(const Json& value) {
    const double v = value.isString() ? std::strtod(value.asString().c_str(), nullptr) : value.asDouble(0);
    if (!std::isfinite(v) || std::fabs(v) > 1e15) return 0;
    return static_cast<long long>(std::llround(v));
}

double seconds(const Json& value) {
    const double v = value.asDouble(-1);
    return std::isfinite(v) && v >= 0 && v < 1e9 ? v : -1;
}

}  // namespace

AnalyticsSummary AnalyticsSummary::fromText(std::string_view text) {
    AnalyticsSummary s;
    size_t begin = 0;
    while (begin < text.size()) {
        size_t end = text.find('\n', begin);
        if (end == std::string_view::npos) end = text.size();
        s.addLine(text.substr(begin, end - begin));
        begin = end + 1;
    }
    return s;
}

void AnalyticsSummary::addLine(std::string_view line) {
    if (line.find_first_not_of(" \t\r") == std::string_view::npos) return;
    ++lines;
    const std::optional<Json> json = Json::parse(line);
    const Json* service = json ? json->find("service") : nullptr;
    const Json* name = json ? json->find("name") : nullptr;
    if (!json || !json->isObject() || !service || !service->isString() || !name || !name->isString()) {
        ++damagedLines;
        return;
    }
    const Json& params = (*json)["params"];
    const double realTime = seconds((*json)["real_time"]);
    const std::string& kind = (*json)["kind"].asString();
    if (service->asString() == "events" && kind == "event") addEvent(name->asString(), params, realTime);
    if (service->asString() == "design" && kind == "progression") addProgression(name->asString(), params);
    if (!sessions.empty() && realTime > sessions.back().seconds) sessions.back().seconds = realTime;
}

AnalyticsSummary::Session& AnalyticsSummary::session() {
    // Lines before the first start (an older file) still belong somewhere.
    if (sessions.empty()) sessions.emplace_back();
    return sessions.back();
}

AnalyticsSummary::Tally& AnalyticsSummary::tally(std::vector<Tally>& list, const std::string& name) {
    for (Tally& t : list)
        if (t.name == name) return t;
    list.push_back({name, 0, 0});
    return list.back();
}

void AnalyticsSummary::addEvent(const std::string& name, const Json& params, double realTime) {
    if (name == "game_start") {
        // The events service writes in batches, so this line may come after the first level's progression start:
        // that start is kept for the level_start that follows.
        sessions.emplace_back();
        levelByNumber_.clear();
        if (realTime > 0) sessions.back().seconds = realTime;
        return;
    }
    Session& s = session();
    if (name == "level_start") {
        startLevel(params["level"].asInt(-1));
    } else if (name == "level_complete" || name == "level_fail") {
        // By the level's number, not by order: a failure may be written after the next level has started.
        Level* level = levelNumbered(params["level"].asInt(-1));
        if (!level) return;  // an outcome without its start (the file was cut)
        const bool won = name == "level_complete";
        (won ? level->won : level->lost) += 1;
        (won ? s.won : s.lost) += 1;
        const double spent = seconds(params["time_spent"]);
        if (won && spent >= 0) {
            level->winSeconds += spent;
            level->timedWins += 1;
            if (level->bestSeconds < 0 || spent < level->bestSeconds) level->bestSeconds = spent;
        }
    } else if (name == "currency_gained") {
        const long long money = amount(params["amount"]);
        moneyGained += money;
        s.moneyGained += money;
        Tally& t = tally(gainedBySource, params["source"].isString() ? params["source"].asString() : "other");
        t.count += 1;
        t.money += money;
    } else if (name == "currency_spent") {
        const long long money = amount(params["price"]);
        moneySpent += money;
        s.moneySpent += money;
        Tally& t = tally(purchases, params["type"].asString() + " " + params["item"].asString());
        t.count += 1;
        t.money += money;
    } else if (name == "video_ads_triggered") {
        adsOffered += 1;
    } else if (name == "video_ads_complete") {
        if (params["result"].asString() == "watched") adsWatched += 1;
    } else if (name == "applyAirStrike") {
        airstrikes += 1;
    } else if (name == "startBonusLevel") {
        pendingBonus_ = "bonus " + params["param_0"].asString();
    }
}

void AnalyticsSummary::addProgression(const std::string& name, const Json& params) {
    if (params["status"].asString() != "Start") return;
    lastStarted_ = name;
}

void AnalyticsSummary::startLevel(long long number) {
    // A bonus level reports the act's level as its progression; the events service says it is a bonus level, in
    // the same batch as its level_start.
    std::string name = !pendingBonus_.empty() ? pendingBonus_
                       : lastStarted_.empty() ? "level " + std::to_string(number)
                                              : lastStarted_;
    lastStarted_.clear();
    pendingBonus_.clear();
    Level* level = nullptr;
    for (Level& l : levels)
        if (l.name == name) level = &l;
    if (!level) {
        levels.push_back({name});
        level = &levels.back();
    }
    level->started += 1;
    levelByNumber_.emplace_back(number, name);
}

AnalyticsSummary::Level* AnalyticsSummary::levelNumbered(long long number) {
    // The latest start with that number (a replay starts under the same number again).
    for (auto it = levelByNumber_.rbegin(); it != levelByNumber_.rend(); ++it) {
        if (it->first != number) continue;
        for (Level& l : levels)
            if (l.name == it->second) return &l;
    }
    return nullptr;
}

double AnalyticsSummary::playSeconds() const {
    double total = 0;
    for (const Session& s : sessions)
        total += s.seconds;
    return total;
}

int AnalyticsSummary::levelsStarted() const {
    int n = 0;
    for (const Level& l : levels)
        n += l.started;
    return n;
}

int AnalyticsSummary::levelsWon() const {
    int n = 0;
    for (const Level& l : levels)
        n += l.won;
    return n;
}

int AnalyticsSummary::levelsLost() const {
    int n = 0;
    for (const Level& l : levels)
        n += l.lost;
    return n;
}

}  // namespace rl
