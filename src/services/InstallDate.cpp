#include "services/InstallDate.h"

#include <optional>

#include "platform/core/Log.h"
#include "platform/locale/LocalDateTime.h"
#include "platform/prefs/PlayerPrefs.h"

namespace rl {

namespace {
constexpr size_t maxQuotedChars = 64;  // a damaged value may be long; the log needs only its start

// Control bytes (a NUL in a damaged value) are shown as \xNN so the log line stays one readable line.
std::string quoted(const std::string& text) {
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < text.size() && i < maxQuotedChars; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7f || c == '"' || c == '\\') {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    if (text.size() > maxQuotedChars) out += "...";
    return out;
}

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
        // Read at start-up and again by the install-date check: the same text is reported once per run.
        static std::string reported;
        static bool anyReported = false;
        if (!anyReported || reported != r.text) {
            anyReported = true;
            reported = r.text;
            Log::warning(std::string("prefs: ") + prefsKey + ": \"" + quoted(r.text) +
                         "\" does not read as a date and time in locale " + LocalDateTime::userLocaleName() +
                         "; the install moment is unknown for this run");
        }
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
