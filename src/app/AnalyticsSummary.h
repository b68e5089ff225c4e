#pragma once
// What the analytics file the game writes locally (analytics.ndjson, one JSON object a line) says about the
// player's sessions: behind `rotorline stats`. Lines that are not JSON objects with a service and a name are
// skipped and counted. Events the game reports to two services (design and events) are counted once, from the
// events service; level identities come from the design service's progression starts.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rl {

class Json;

class AnalyticsSummary {
public:
    struct Level {
        std::string name;  // "act0:level2", or "bonus 1" for a bonus level
        int started = 0, won = 0, lost = 0;
        double winSeconds = 0;  // summed over timed wins
        int timedWins = 0;
        double bestSeconds = -1;  // the fastest win, -1 before one
    };
    struct Session {
        double seconds = 0;  // the last real-time stamp of the session
        int won = 0, lost = 0;
        long long moneyGained = 0, moneySpent = 0;
    };
    struct Tally {
        std::string name;
        int count = 0;
        long long money = 0;
    };

    void addLine(std::string_view line);
    static AnalyticsSummary fromText(std::string_view text);

    int lines = 0;         // lines read, damaged ones included (blank ones not)
    int damagedLines = 0;  // skipped
    std::vector<Session> sessions;
    std::vector<Level> levels;  // in the order first started
    long long moneyGained = 0, moneySpent = 0;
    std::vector<Tally> gainedBySource;  // currency_gained by its source
    std::vector<Tally> purchases;       // currency_spent by type and item ("weapon_unlock weapon_2")
    int adsOffered = 0, adsWatched = 0;
    int airstrikes = 0;

    double playSeconds() const;
    int levelsStarted() const;
    int levelsWon() const;
    int levelsLost() const;
    bool empty() const { return lines == 0; }

private:
    void addEvent(const std::string& name, const Json& params, double realTime);
    void addProgression(const std::string& name, const Json& params);
    void startLevel(long long number);
    Level* levelNumbered(long long number);
    Session& session();
    static Tally& tally(std::vector<Tally>& list, const std::string& name);

    std::string lastStarted_;   // the latest progression start, waiting for its level_start
    std::string pendingBonus_;  // a bonus level was started: the next level_start is it
    std::vector<std::pair<long long, std::string>> levelByNumber_;  // this session's level_start numbers
};

}  // namespace rl
