#include <gtest/gtest.h>
#include <locale.h>

#include <cctype>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/locale/LocalDateTime.h"

using namespace rl;

namespace {

// Sets (or with nullptr unsets) an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
        tzset();
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
        tzset();
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

bool localeInstalled(const std::string& name) {
    locale_t locale = newlocale(LC_ALL_MASK, name.c_str(), locale_t{});
    if (locale) freelocale(locale);
    return locale != locale_t{};
}

// Central European rules written out, so the test needs no time zone files.
constexpr const char* summerTimeZone = "CET-1CEST,M3.5.0,M10.5.0/3";
constexpr std::int64_t morning = 1798018200;  // 2026-12-23 09:30:00 UTC
constexpr std::int64_t evening = 1798061400;  // 2026-12-23 21:30:00 UTC

struct LocaleCase {
    const char* name;
    const char* morningText;  // `morning` in UTC
    const char* eveningText;
};

void PrintTo(const LocaleCase& c, std::ostream* os) {
    *os << c.name;
}

class LocalDateTimeInLocale : public ::testing::TestWithParam<LocaleCase> {
protected:
    void SetUp() override {
        if (!localeInstalled(GetParam().name)) GTEST_SKIP() << GetParam().name << " is not installed (locale -a)";
    }
};

}  // namespace

TEST_P(LocalDateTimeInLocale, WritesTheLocaleFormAndReadsItBack) {
    ScopedEnv tz("TZ", "UTC0");
    const LocaleCase& c = GetParam();
    EXPECT_EQ(LocalDateTime::toText(morning, c.name), c.morningText);
    EXPECT_EQ(LocalDateTime::toText(evening, c.name), c.eveningText);
    EXPECT_EQ(LocalDateTime::fromText(c.morningText, c.name), morning);
    EXPECT_EQ(LocalDateTime::fromText(c.eveningText, c.name), evening);
}

TEST_P(LocalDateTimeInLocale, EveryMomentReadsBackToTheSecondAcrossSummerTime) {
    ScopedEnv tz("TZ", summerTimeZone);
    const std::string name = GetParam().name;
    int ambiguous = 0;
    // 2025-01-01 to 2028-01-01 in odd steps, so every hour of the day and many seconds come up, plus the seconds
    // around each clock change.
    std::vector<std::int64_t> moments;
    for (std::int64_t t = 1735689600; t < 1830297600; t += 3607)
        moments.push_back(t);
    for (std::int64_t change : {1774746000LL, 1792890000LL})  // 2026-03-29 01:00 UTC, 2026-10-25 01:00 UTC
        for (std::int64_t d = -3601; d <= 3601; d += 450)
            moments.push_back(change + d);
    for (std::int64_t t : moments) {
        std::string text = LocalDateTime::toText(t, name);
        ASSERT_FALSE(text.empty()) << t;
        std::optional<std::int64_t> back = LocalDateTime::fromText(text, name);
        ASSERT_TRUE(back.has_value()) << text;
        // In the hour repeated in autumn the same text names two moments an hour apart.
        if (text == LocalDateTime::toText(t - 3600, name) || text == LocalDateTime::toText(t + 3600, name)) {
            ++ambiguous;
            EXPECT_TRUE(*back == t || *back == t - 3600 || *back == t + 3600) << text;
        } else {
            EXPECT_EQ(*back, t) << text;
        }
    }
    EXPECT_GT(ambiguous, 0);  // the sweep did cross the autumn change
}

INSTANTIATE_TEST_SUITE_P(Locales, LocalDateTimeInLocale,
                         ::testing::Values(LocaleCase{"C", "12/23/26 09:30:00", "12/23/26 21:30:00"},
                                           LocaleCase{"en_US.UTF-8", "12/23/2026 09:30:00 AM",
                                                      "12/23/2026 09:30:00 PM"},
                                           LocaleCase{"de_DE.UTF-8", "23.12.2026 09:30:00", "23.12.2026 21:30:00"}),
                         [](const ::testing::TestParamInfo<LocaleCase>& param) {
                             std::string n = param.param.name;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

TEST(LocalDateTimeText, TheLocalTimeZoneShiftsTheText) {
    const std::vector<std::pair<const char*, const char*>> zones = {
        {"UTC0", "12/23/26 09:30:00"},
        {"<-05>5", "12/23/26 04:30:00"},
        {summerTimeZone, "12/23/26 10:30:00"},
        {"<+1345>-13:45", "12/23/26 23:15:00"},
    };
    for (const auto& [zone, text] : zones) {
        ScopedEnv tz("TZ", zone);
        EXPECT_EQ(LocalDateTime::toText(morning, "C"), text) << zone;
        EXPECT_EQ(LocalDateTime::fromText(text, "C"), morning) << zone;
    }
}

TEST(LocalDateTimeText, TwoDigitYearsLandInTheCenturyAroundTheCurrentYear) {
    const std::vector<std::vector<int>> cases = {
        // two digits, reference year, full year
        {26, 2026, 2026}, {69, 2026, 1969}, {99, 2026, 1999}, {0, 2026, 2000},
        {45, 2026, 2045}, {46, 2026, 1946}, {5, 2099, 2105},  {26, 2107, 2126},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LocalDateTime::expandTwoDigitYear(c[0], c[1]), c[2]) << c[0] << " " << c[1];

    ScopedEnv tz("TZ", "UTC0");
    EXPECT_EQ(LocalDateTime::fromText("12/23/26 09:30:00", "C"), morning);
    EXPECT_EQ(LocalDateTime::fromText("12/31/69 23:59:59", "C"), -1);  // a real moment, not mktime's error value
    EXPECT_EQ(LocalDateTime::fromText("01/01/70 00:00:00", "C"), 0);
}

TEST(LocalDateTimeText, TextThatIsNotADateAndTimeGivesNothing) {
    ScopedEnv tz("TZ", "UTC0");
    const std::vector<std::string> bad = {
        "",
        "yesterday",
        "13/01/26 10:00:00",
        "02/30/26 10:00:00",
        "02/29/27 10:00:00",  // not a leap year
        "12/23/26 24:00:00",
        "12/23/26 09:61:00",
        "12/23/26",
        "12/23/26 09:30:00 and more",
        std::string("12/23/26 09:30:00\0 hidden", 25),
    };
    for (const std::string& text : bad)
        EXPECT_EQ(LocalDateTime::fromText(text, "C"), std::nullopt) << text;
    EXPECT_TRUE(LocalDateTime::fromText("02/29/28 10:00:00", "C").has_value());
    EXPECT_TRUE(LocalDateTime::fromText("12/23/26 09:30:00 \n", "C").has_value());
    EXPECT_EQ(LocalDateTime::toText(INT64_MAX, "C"), "");
}

TEST(LocalDateTimeLocales, AMissingLocaleFallsBackToCAndIsReportedOnce) {
    ScopedEnv tz("TZ", "UTC0");
    std::vector<std::string> warnings;
    Log::setSink([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Warning) warnings.emplace_back(line);
    });
    static int run = 0;  // a new name each run, as a name is reported only the first time
    const std::string missing = "xx_NOWHERE" + std::to_string(run++) + ".UTF-8";
    EXPECT_EQ(LocalDateTime::toText(morning, missing), "12/23/26 09:30:00");
    EXPECT_EQ(LocalDateTime::fromText("12/23/26 09:30:00", missing), morning);
    Log::setSink({});
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(missing), std::string::npos);
}

TEST(LocalDateTimeLocales, TheEnvironmentPicksTheLocaleInTheLibraryOrder) {
    struct Case {
        const char *lcAll, *lcTime, *lang, *expected;
    };
    const std::vector<Case> cases = {
        {nullptr, nullptr, nullptr, "C"},
        {nullptr, nullptr, "de_DE.UTF-8", "de_DE.UTF-8"},
        {nullptr, "en_US.UTF-8", "de_DE.UTF-8", "en_US.UTF-8"},
        {"C.UTF-8", "en_US.UTF-8", "de_DE.UTF-8", "C.UTF-8"},
        {"", "", "de_DE.UTF-8", "de_DE.UTF-8"},  // empty means unset
    };
    ScopedEnv tz("TZ", "UTC0");
    for (const Case& c : cases) {
        ScopedEnv all("LC_ALL", c.lcAll), lcTime("LC_TIME", c.lcTime), lang("LANG", c.lang);
        EXPECT_EQ(LocalDateTime::userLocaleName(), c.expected);
        std::string own = LocalDateTime::toText(morning);
        EXPECT_EQ(own, LocalDateTime::toText(morning, c.expected));
        EXPECT_EQ(LocalDateTime::fromText(own), morning);
    }
}

TEST(LocalDateTimeDays, WholeDaysAreElapsedDaysTruncatedTowardsZero) {
    struct Case {
        std::int64_t from, to;
        int days;
    };
    const std::vector<Case> cases = {
        {0, 0, 0},
        {0, 86399, 0},
        {0, 86400, 1},
        {0, -86399, 0},
        {0, -86400, -1},
        {morning, morning + 3 * 86400 + 5, 3},
        {morning + 3 * 86400 + 5, morning, -3},
        {0, 86400LL * 1000000, 1000000},
        {1774738800, 1774821600, 0},  // local midnight to midnight over the spring change: 23 hours
        {INT64_MIN, INT64_MAX, INT_MAX},
        {INT64_MAX, INT64_MIN, -INT_MAX},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LocalDateTime::wholeDaysBetween(c.from, c.to), c.days) << c.from << " " << c.to;
}

TEST(LocalDateTimeDays, NowIsTheWallClockInSeconds) {
    std::int64_t before = std::time(nullptr);
    std::int64_t now = LocalDateTime::nowSeconds();
    EXPECT_GE(now, before);
    EXPECT_LE(now, std::time(nullptr));
}
