#pragma once
// The install moment under "DateInitialized": local date-and-time text in the user's locale, written once by the
// install-date check and read back by the same check and by the days-since-install value of the analytics.
// A text that does not read back (the locale changed, a damaged store) is not fatal: the moment counts as unknown.
#include <cstdint>
#include <string>

namespace rl {

class PlayerPrefs;

class InstallDate {
public:
    static constexpr const char* prefsKey = "DateInitialized";

    enum class State { Absent, Known, Unreadable };
    struct Reading {
        State state = State::Absent;
        std::int64_t moment = 0;  // seconds since the epoch; meaningful when Known
        std::string text;         // what the store holds (Known, Unreadable)
    };

    static Reading read(const PlayerPrefs& prefs);
    // Whole days (truncated) from the recorded moment to now; 0 when none is recorded or it cannot be read.
    static int daysSinceInstall(const PlayerPrefs& prefs, std::int64_t nowSeconds);
    // Stores the moment as text and flushes the store, so the install moment survives a crash right after.
    static void record(PlayerPrefs& prefs, std::int64_t momentSeconds);
};

}  // namespace rl
