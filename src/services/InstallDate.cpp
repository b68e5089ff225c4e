#include "services/InstallDate.h"

#include <optional>

#include "platform/core/Log.h"
#include "platform/locale/LocalDateTime.h"
#include "platform/prefs/PlayerPrefs.h"

namespace rl {

namespace {
constexpr size_t maxQuotedChars = 64;  // a damaged value may be long; the log needs only its start
}  // namespace

InstallDate::Reading InstallDate::read(const PlayerPrefs& prefs) {
    Reading r;
    if (!prefs.hasKey(prefsKey)) return r;
    r.text = prefs.getString(prefsKey);  // a key holding an integer reads as "" and so as unreadable
    if (std::optional<std::int64_t> moment = LocalDateTime::fromText(r.text)) {
        r.state = State::Known;
        r.moment = *moment;
    } else {
        r.state = State::Unreadable;
        std::string quoted = r.text.substr(0, maxQuotedChars);
        if (r.text.size() > maxQuotedChars) quoted += "...";
        Log::warning(std::string("prefs: ") + prefsKey + ": \"" + quoted +
                     "\" does not read as a date and time in locale " + LocalDateTime::userLocaleName() +
                     "; the install moment is unknown for this run");
    }
    return r;
}

int InstallDate::daysSinceInstall(const PlayerPrefs& prefs, std::int64_t nowSeconds) {
    const Reading r = read(prefs);
    return r.state == State::Known ? LocalDateTime::wholeDaysBetween(r.moment, nowSeconds) : 0;
}

void InstallDate::record(PlayerPrefs& prefs, std::int64_t momentSeconds) {
    prefs.setString(prefsKey, LocalDateTime::toText(momentSeconds));
    prefs.flush();
}

}  // namespace rl
