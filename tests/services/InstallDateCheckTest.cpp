#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "platform/locale/LocalDateTime.h"
#include "platform/services/LogCapture.h"
#include "services/InstallDate.h"
#include "services/ServicesFixture.h"

namespace rl::test {
namespace {

struct AdvManagerInstallDate : ServicesFixture {
    size_t ret1Lines() const { return linesOf("attribution", "ret_1").size(); }
    std::optional<std::int64_t> storedMoment() const {
        return LocalDateTime::fromText(prefs.getString(InstallDate::prefsKey));
    }
};

constexpr std::int64_t hour = 3600;

}  // namespace

TEST_F(AdvManagerInstallDate, TheFirstCheckRecordsTheMomentAsTextOfTheUsersLocaleDurablyAndSendsNothing) {
    start(AdFill::Always);
    ASSERT_FALSE(prefs.hasKey(InstallDate::prefsKey));
    const std::int64_t before = LocalDateTime::nowSeconds();
    ads->checkInstallDateAndSendEventImpl();
    ASSERT_TRUE(prefs.hasKey(InstallDate::prefsKey));
    EXPECT_EQ(prefs.getString(InstallDate::prefsKey), LocalDateTime::toText(*storedMoment()));
    ASSERT_TRUE(storedMoment().has_value());
    EXPECT_NEAR(static_cast<double>(*storedMoment()), static_cast<double>(before), 60);
    EXPECT_FALSE(prefs.hasPendingChanges()) << "the install moment is flushed when it is written";

    const std::string recorded = prefs.getString(InstallDate::prefsKey);
    ads->checkInstallDateAndSendEventImpl();
    EXPECT_EQ(prefs.getString(InstallDate::prefsKey), recorded) << "a readable moment is never rewritten";
    EXPECT_EQ(ret1Lines(), 0u);
    EXPECT_FALSE(controller->ret1EventWasSend);
}

TEST_F(AdvManagerInstallDate, Ret1IsSentAtMostOnceAndOnlyInARunOneWholeDayAfterTheInstall) {
    start(AdFill::Always);
    struct Case {
        std::int64_t hoursAgo;
        bool sends;
    } cases[] = {{20, false}, {25, true}, {47, true}, {49, false}, {24 * 30, false}, {-30, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.hoursAgo) + " hours after the install");
        controller->ret1EventWasSend = false;
        prefs.setInt("ret1EventWasSend", 0);
        const std::string installed = LocalDateTime::toText(LocalDateTime::nowSeconds() - c.hoursAgo * hour);
        prefs.setString(InstallDate::prefsKey, installed);
        const size_t before = ret1Lines();
        LogCapture log;

        ads->checkInstallDateAndSendEventImpl();
        ads->checkInstallDateAndSendEventImpl();  // the flag keeps a second check quiet

        EXPECT_EQ(ret1Lines(), before + (c.sends ? 1 : 0));
        EXPECT_EQ(controller->ret1EventWasSend, c.sends);
        EXPECT_EQ(prefs.getInt("ret1EventWasSend", -1), c.sends ? 1 : 0) << "the flag is saved with the record";
        EXPECT_EQ(log.contains("ret_1 event send"), c.sends);
        EXPECT_EQ(prefs.getString(InstallDate::prefsKey), installed);
        if (c.sends) expectParams(linesOf("attribution", "ret_1").back(), {{"ret", "1"}});
    }

    // Sent once per install: a later run on day one with the saved flag stays quiet.
    prefs.setString(InstallDate::prefsKey, LocalDateTime::toText(LocalDateTime::nowSeconds() - 30 * hour));
    controller->ret1EventWasSend = true;
    const size_t before = ret1Lines();
    ads->checkInstallDateAndSendEventImpl();
    EXPECT_EQ(ret1Lines(), before);
}

TEST_F(AdvManagerInstallDate, AnUnreadableInstallDateCountsAsUnknownIsRewrittenWithNowAndIsLogged) {
    start(AdFill::Always);
    struct Case {
        const char* what;
        std::function<void(PlayerPrefs&)> store;
    } cases[] = {
        {"words", [](PlayerPrefs& p) { p.setString(InstallDate::prefsKey, "Dienstag, 23. Dezember 2025"); }},
        {"empty text", [](PlayerPrefs& p) { p.setString(InstallDate::prefsKey, ""); }},
        {"impossible date", [](PlayerPrefs& p) { p.setString(InstallDate::prefsKey, "13/45/25 27:61:00"); }},
        {"an integer", [](PlayerPrefs& p) { p.setInt(InstallDate::prefsKey, 1700000000); }},
        {"a long damaged text", [](PlayerPrefs& p) { p.setString(InstallDate::prefsKey, std::string(5000, '#')); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        controller->ret1EventWasSend = false;
        c.store(prefs);
        const std::int64_t now = LocalDateTime::nowSeconds();
        LogCapture log;
        EXPECT_EQ(InstallDate::daysSinceInstall(prefs, now), 0);

        ads->checkInstallDateAndSendEventImpl();

        EXPECT_EQ(ret1Lines(), 0u);
        EXPECT_FALSE(controller->ret1EventWasSend);
        ASSERT_TRUE(storedMoment().has_value()) << "the key now holds a moment this locale reads back";
        EXPECT_NEAR(static_cast<double>(*storedMoment()), static_cast<double>(now), 60);
        EXPECT_FALSE(prefs.hasPendingChanges());
        EXPECT_GE(log.count(LogLevel::Warning), 1u);
        EXPECT_TRUE(log.contains(InstallDate::prefsKey));
        for (const auto& line : log.lines())
            EXPECT_LT(line.text.size(), 400u) << "a damaged value is quoted only in part";
    }
}

TEST(InstallDateReading, DaysSinceInstallTruncatesWholeDaysAndIsZeroWithoutARecordedMoment) {
    PlayerPrefs prefs;  // memory only
    const std::int64_t now = LocalDateTime::nowSeconds();
    EXPECT_EQ(InstallDate::daysSinceInstall(prefs, now), 0);
    EXPECT_EQ(InstallDate::read(prefs).state, InstallDate::State::Absent);
    const struct {
        std::int64_t hoursAgo;
        int days;
    } cases[] = {{0, 0}, {23, 0}, {25, 1}, {71, 2}, {24 * 400 + 5, 400}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hoursAgo);
        prefs.setString(InstallDate::prefsKey, LocalDateTime::toText(now - c.hoursAgo * hour));
        EXPECT_EQ(InstallDate::read(prefs).state, InstallDate::State::Known);
        EXPECT_EQ(InstallDate::daysSinceInstall(prefs, now), c.days);
    }
}

}  // namespace rl::test
