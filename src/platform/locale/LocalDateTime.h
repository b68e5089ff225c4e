#pragma once
// Moments (seconds since the Unix epoch) as local date-and-time text in the user's locale, and back.
// The text is the locale's date then time ("%x %X"; the C locale gives "12/23/26 09:30:00") in the local time
// zone (TZ). The user's locale is the first of LC_ALL, LC_TIME, LANG that is set; a locale that is not installed
// falls back to "C". Nothing here throws: a text that cannot be read gives nullopt.
#include <cstdint>
#include <optional>
#include <string>

namespace rl {

class LocalDateTime {
public:
    static std::int64_t nowSeconds();

    // Empty when the moment has no local calendar date (years beyond what the C library can represent).
    static std::string toText(std::int64_t epochSeconds);
    static std::string toText(std::int64_t epochSeconds, const std::string& localeName);

    // Reads text written by toText in the same locale and time zone. A two-digit year is put in the century
    // that lands it within 80 years before to 19 years after the current year. Inside the hour repeated when
    // clocks go back the text is ambiguous, and either of the two moments may come back.
    static std::optional<std::int64_t> fromText(const std::string& text);
    static std::optional<std::int64_t> fromText(const std::string& text, const std::string& localeName);

    // Whole 24-hour periods from one moment to the other, truncated towards zero (negative when to < from).
    static int wholeDaysBetween(std::int64_t from, std::int64_t to);

    // The locale name the environment asks for ("C" when none is set).
    static std::string userLocaleName();
    // Full year for a two-digit year (0..99), the nearest fit in [referenceYear - 80, referenceYear + 19].
    static int expandTwoDigitYear(int twoDigitYear, int referenceYear);
};

}  // namespace rl
