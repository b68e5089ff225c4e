#include "platform/locale/LocalDateTime.h"

#include <langinfo.h>
#include <locale.h>
#include <time.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <mutex>

#include "platform/core/Log.h"

namespace rl {
namespace {

constexpr const char* dateTimeFormat = "%x %X";  // the locale's date, then its time

locale_t cLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t{});
    return c;
}

// The named locale, or "C" when that one is not installed (reported once per name). Loading a locale costs far
// more than formatting with it, so each name is loaded once and kept for the run; the environment and tests name
// only a handful, and any beyond the cache are loaded and freed per use.
class LocaleHandle {
public:
    explicit LocaleHandle(const std::string& name) {
        static std::mutex mutex;
        static auto& cache = *new std::map<std::string, locale_t>;  // kept to the end, like the locales
        static constexpr size_t cacheSize = 16;
        std::lock_guard<std::mutex> lock(mutex);
        if (auto it = cache.find(name); it != cache.end()) {
            locale_ = it->second;
            return;
        }
        // glibc refuses names that look like paths, so an odd environment value cannot point it at other files.
        locale_ = newlocale(LC_ALL_MASK, name.c_str(), locale_t{});
        bool missing = !locale_;
        if (missing) locale_ = cLocale();
        if (missing) Log::warning("locale '" + name + "' is not installed; dates and times use the C locale");
        if (cache.size() < cacheSize)
            cache.emplace(name, locale_);
        else
            owned_ = !missing;
    }
    ~LocaleHandle() {
        if (owned_) freelocale(locale_);
    }
    LocaleHandle(const LocaleHandle&) = delete;
    LocaleHandle& operator=(const LocaleHandle&) = delete;

    locale_t get() const { return locale_; }

private:
    locale_t locale_{};
    bool owned_ = false;
};

// strptime has no locale parameter, so the thread's locale is switched for the call.
class ThreadLocaleScope {
public:
    explicit ThreadLocaleScope(locale_t locale) : previous_(uselocale(locale)) {}
    ~ThreadLocaleScope() {
        if (previous_) uselocale(previous_);
    }
    ThreadLocaleScope(const ThreadLocaleScope&) = delete;
    ThreadLocaleScope& operator=(const ThreadLocaleScope&) = delete;

private:
    locale_t previous_;
};

bool dateFormatHasTwoDigitYear(locale_t locale) {
    const char* format = nl_langinfo_l(D_FMT, locale);
    return format && (std::strstr(format, "%y") || std::strstr(format, "%D"));
}

bool isLeapYear(long long year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(long long year, int month0) {
    static constexpr int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month0 == 1 && isLeapYear(year) ? 29 : days[month0];
}

int currentLocalYear() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    return localtime_r(&now, &tm) ? tm.tm_year + 1900 : 2000;
}

bool sameFields(const std::tm& a, const std::tm& b) {
    return a.tm_year == b.tm_year && a.tm_mon == b.tm_mon && a.tm_mday == b.tm_mday && a.tm_hour == b.tm_hour &&
           a.tm_min == b.tm_min && a.tm_sec == b.tm_sec;
}

}  // namespace

std::int64_t LocalDateTime::nowSeconds() {
    using namespace std::chrono;
    return floor<seconds>(system_clock::now().time_since_epoch()).count();
}

std::string LocalDateTime::userLocaleName() {
    // The order the C library itself uses for the time category.
    for (const char* variable : {"LC_ALL", "LC_TIME", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) return value;
    }
    return "C";
}

std::string LocalDateTime::toText(std::int64_t epochSeconds) {
    return toText(epochSeconds, userLocaleName());
}

std::string LocalDateTime::toText(std::int64_t epochSeconds, const std::string& localeName) {
    if constexpr (sizeof(std::time_t) < sizeof(std::int64_t)) {
        if (epochSeconds < std::numeric_limits<std::time_t>::min() ||
            epochSeconds > std::numeric_limits<std::time_t>::max())
            return {};
    }
    LocaleHandle locale(localeName);
    if (!locale.get()) return {};
    std::time_t t = static_cast<std::time_t>(epochSeconds);
    std::tm tm{};
    tzset();  // localtime_r need not look at TZ again by itself; mktime on the way back does
    if (!localtime_r(&t, &tm)) return {};
    char buffer[256];
    size_t length = strftime_l(buffer, sizeof buffer, dateTimeFormat, &tm, locale.get());
    return std::string(buffer, length);
}

std::optional<std::int64_t> LocalDateTime::fromText(const std::string& text) {
    return fromText(text, userLocaleName());
}

std::optional<std::int64_t> LocalDateTime::fromText(const std::string& text, const std::string& localeName) {
    LocaleHandle locale(localeName);
    if (!locale.get()) return std::nullopt;
    std::tm tm{};
    const char* end = nullptr;
    {
        ThreadLocaleScope scope(locale.get());
        end = strptime(text.c_str(), dateTimeFormat, &tm);
    }
    if (!end) return std::nullopt;
    while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r')
        ++end;
    if (end != text.c_str() + text.size()) return std::nullopt;  // trailing text, or a NUL inside

    if (dateFormatHasTwoDigitYear(locale.get()))
        tm.tm_year = expandTwoDigitYear((tm.tm_year + 1900) % 100, currentLocalYear()) - 1900;
    // strptime takes day 31 in any month; mktime would quietly roll 02/31 over into March.
    if (tm.tm_mon < 0 || tm.tm_mon > 11 || tm.tm_mday < 1 || tm.tm_mday > daysInMonth(tm.tm_year + 1900LL, tm.tm_mon))
        return std::nullopt;

    std::tm parsed = tm;
    tm.tm_isdst = -1;  // let the zone rules say whether summer time was in force then
    tzset();
    std::time_t t = mktime(&tm);
    if (t == static_cast<std::time_t>(-1)) {
        // -1 is also one second before the epoch; only that moment reads back the same fields.
        std::tm check{};
        if (!localtime_r(&t, &check) || !sameFields(check, parsed)) return std::nullopt;
    }
    return static_cast<std::int64_t>(t);
}

int LocalDateTime::wholeDaysBetween(std::int64_t from, std::int64_t to) {
    constexpr std::uint64_t day = 86400;
    // The difference of two int64 values always fits in uint64.
    bool negative = to < from;
    std::uint64_t span = negative ? static_cast<std::uint64_t>(from) - static_cast<std::uint64_t>(to)
                                  : static_cast<std::uint64_t>(to) - static_cast<std::uint64_t>(from);
    std::uint64_t days = span / day;
    if (days > static_cast<std::uint64_t>(INT_MAX)) return negative ? -INT_MAX : INT_MAX;
    return negative ? -static_cast<int>(days) : static_cast<int>(days);
}

int LocalDateTime::expandTwoDigitYear(int twoDigitYear, int referenceYear) {
    int lowest = referenceYear - 80;
    int offset = ((twoDigitYear - lowest) % 100 + 100) % 100;
    return lowest + offset;
}

}  // namespace rl
