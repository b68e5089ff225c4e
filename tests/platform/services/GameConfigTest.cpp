#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/services/GameConfig.h"
#include "platform/services/LogCapture.h"
#include "platform/services/TempDir.h"

using namespace rl;
using rl::test::LogCapture;
using rl::test::TempDir;

namespace {

const GameConfig defaults;

void expectDefaults(const GameConfig& c) {
    EXPECT_EQ(c.termsUrl, defaults.termsUrl);
    EXPECT_EQ(c.privacyUrl, defaults.privacyUrl);
    EXPECT_EQ(c.supportUrl, defaults.supportUrl);
    EXPECT_EQ(c.adSdkKey, defaults.adSdkKey);
    EXPECT_EQ(c.rewardedAdUnitId, defaults.rewardedAdUnitId);
    EXPECT_EQ(c.adFill, defaults.adFill);
}

}  // namespace

TEST(GameConfig, BuiltInDefaultsAreSafeToUse) {
    EXPECT_EQ(defaults.termsUrl.rfind("https://", 0), 0u);
    EXPECT_EQ(defaults.privacyUrl.rfind("https://", 0), 0u);
    EXPECT_EQ(defaults.supportUrl.rfind("https://", 0), 0u);
    EXPECT_FALSE(defaults.adSdkKey.empty());
    EXPECT_FALSE(defaults.rewardedAdUnitId.empty());
    EXPECT_TRUE(defaults.problems.empty());
}

TEST(GameConfig, TheShippedContentConfigLoadsWithoutProblems) {
    LogCapture capture;
    const GameConfig config = GameConfig::load(std::filesystem::path(ROTORLINE_SOURCE_DIR) / "content/config.json", {});
    EXPECT_TRUE(config.problems.empty()) << capture.all();
    EXPECT_EQ(config.termsUrl.rfind("https://", 0), 0u);
    EXPECT_FALSE(config.adSdkKey.empty());
    EXPECT_FALSE(config.rewardedAdUnitId.empty());
}

TEST(GameConfig, AMissingOrMalformedContentFileGivesDefaultsAndOneLineNamingTheFile) {
    TempDir dir;
    struct Case {
        const char* name;
        const char* text;  // nullptr: no file at all
        const char* problem;
    };
    const std::vector<Case> cases = {
        {"missing", nullptr, "cannot read"},
        {"not JSON", "{\"web\": {\"termsUrl\": \"https://a.test\",}}", "not valid JSON: line 1"},
        {"empty", "", "not valid JSON"},
        {"an array at the top", "[1, 2]", "expected an object at the top, found an array"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path file = dir / (std::string(c.name) + ".json");
        if (c.text) dir.write(file.filename().string(), c.text);
        LogCapture capture;
        const GameConfig config = GameConfig::load(file, {});
        expectDefaults(config);
        ASSERT_EQ(config.problems.size(), 1u);
        EXPECT_EQ(config.problems[0].rfind(file.string() + ": ", 0), 0u) << config.problems[0];
        EXPECT_NE(config.problems[0].find(c.problem), std::string::npos) << config.problems[0];
        EXPECT_EQ(config.problems[0].find('\n'), std::string::npos);
        EXPECT_TRUE(capture.contains(config.problems[0]));
    }
}

TEST(GameConfig, WrongFieldsAreNamedAndKeepTheValueFromBefore) {
    struct Case {
        const char* text;
        const char* problem;
    };
    const std::vector<Case> cases = {
        {R"({"web": {"termsUrl": 5}})", "web.termsUrl: expected a text, found an integer"},
        {R"j({"web": {"privacyUrl": "javascript:alert(1)"}})j", "web.privacyUrl: not an http:// or https:// address"},
        {R"({"web": {"supportUrl": "https://x.test/a b"}})",
         "web.supportUrl: whitespace or control character in the address"},
        {R"({"ads": {"fill": "sometimes"}})",
         "ads.fill: unknown value \"sometimes\" (expected always, never or flaky)"},
        {R"({"ads": {"fill": true}})", "ads.fill: expected a text, found a boolean"},
        {R"({"ads": {"sdkKey": ["k"]}})", "ads.sdkKey: expected a text, found an array"},
        {R"({"ads": {"rewardedUnitId": null}})", "ads.rewardedUnitId: expected a text, found null"},
        {R"({"ads": []})", "ads: expected an object, found an array"},
        {R"({"ads": {"sdkkey": "typo"}})", "unknown field \"ads.sdkkey\""},
        {R"({"extra": 1})", "unknown field \"extra\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LogCapture capture;
        GameConfig config;
        EXPECT_TRUE(config.overlay(c.text, "my.json"));
        expectDefaults(config);
        ASSERT_EQ(config.problems.size(), 1u);
        EXPECT_EQ(config.problems[0], std::string("my.json: ") + c.problem);
    }
}

TEST(GameConfig, TheUsersFileOverlaysTheContentFileFieldByField) {
    TempDir dir;
    const auto content = dir.write("content/config.json", R"({
        "web": {"termsUrl": "https://maker.test/terms", "privacyUrl": "https://maker.test/privacy",
                "supportUrl": "https://maker.test/support"},
        "ads": {"sdkKey": "content-key", "rewardedUnitId": "content-unit", "fill": "flaky"}
    })");
    const auto user =
        dir.write("user/rotorline/config.json",
                  R"({"ads": {"fill": "Never", "sdkKey": 7}, "web": {"supportUrl": "http://help.test"}})");
    const GameConfig config = GameConfig::load(content, user);
    EXPECT_EQ(config.termsUrl, "https://maker.test/terms");
    EXPECT_EQ(config.supportUrl, "http://help.test");
    EXPECT_EQ(config.adFill, AdFill::Never);
    EXPECT_EQ(config.adSdkKey, "content-key") << "a wrong-typed user field keeps the content value";
    EXPECT_EQ(config.rewardedAdUnitId, "content-unit");
    ASSERT_EQ(config.problems.size(), 1u);
    EXPECT_EQ(config.problems[0], user.string() + ": ads.sdkKey: expected a text, found an integer");

    const GameConfig withoutUser = GameConfig::load(content, dir / "user/nothing-here.json");
    EXPECT_TRUE(withoutUser.problems.empty()) << "a missing user file is normal";
    EXPECT_EQ(withoutUser.adFill, AdFill::Flaky);

    dir.write("user/broken.json", "{\"ads\": ");
    const GameConfig brokenUser = GameConfig::load(content, dir / "user/broken.json");
    EXPECT_EQ(brokenUser.adSdkKey, "content-key");
    ASSERT_EQ(brokenUser.problems.size(), 1u);
    EXPECT_EQ(brokenUser.problems[0].rfind((dir / "user/broken.json").string() + ": not valid JSON", 0), 0u);
}

TEST(GameConfig, TheUserFileIsFoundByTheDesktopConfigRules) {
    EXPECT_EQ(GameConfig::userConfigPath("/xdg", "/home/p"), "/xdg/rotorline/config.json");
    EXPECT_EQ(GameConfig::userConfigPath("relative/dir", "/home/p"), "/home/p/.config/rotorline/config.json");
    EXPECT_EQ(GameConfig::userConfigPath("", "/home/p"), "/home/p/.config/rotorline/config.json");
    EXPECT_EQ(GameConfig::userConfigPath(nullptr, "/home/p"), "/home/p/.config/rotorline/config.json");
    EXPECT_TRUE(GameConfig::userConfigPath(nullptr, nullptr).empty());
    EXPECT_TRUE(GameConfig::userConfigPath(nullptr, "").empty());
}

TEST(GameConfig, KeysAndIdsNeverReachTheLogOrTheRedactedSummary) {
    const std::string key = "k3y_ZXhhbXBsZV9zZWNyZXRfa2V5X3RoYXRfbXVzdF9uZXZlcl9iZV9sb2dnZWQ";
    const std::string unit = "0123456789abcdef";
    TempDir dir;
    LogCapture capture;
    // A good file, then files broken in and around the secrets.
    const auto good = dir.write(
        "good.json", R"({"ads": {"sdkKey": ")" + key + R"(", "rewardedUnitId": ")" + unit + R"(", "mode": 1}})");
    const GameConfig config = GameConfig::load(good, {});
    ASSERT_EQ(config.adSdkKey, key);
    ASSERT_EQ(config.rewardedAdUnitId, unit);
    const std::vector<std::string> broken = {
        R"({"ads": {"sdkKey": ")" + key,                                             // the string never ends
        R"({"ads": {"sdkKey": ")" + key + "\n" + R"("}})",                           // raw newline inside it
        R"({"ads": {"rewardedUnitId": ")" + unit + R"(\q"}})",                       // bad escape
        R"({"ads": {"sdkKey": ")" + key + R"(", "rewardedUnitId": )" + unit + "}}",  // unquoted
    };
    for (size_t i = 0; i < broken.size(); ++i)
        GameConfig::load(dir.write("broken" + std::to_string(i) + ".json", broken[i]), {});

    EXPECT_GE(capture.count(LogLevel::Warning), broken.size() + 1);
    EXPECT_FALSE(capture.contains(key.substr(0, 16))) << capture.all();
    EXPECT_FALSE(capture.contains(unit.substr(0, 10))) << capture.all();
    const std::string summary = config.redacted();
    EXPECT_EQ(summary.find(key), std::string::npos);
    EXPECT_EQ(summary.find(unit), std::string::npos);
    EXPECT_NE(summary.find("(set)"), std::string::npos);
    EXPECT_NE(summary.find(config.termsUrl), std::string::npos);
    EXPECT_EQ(GameConfig::redact(""), "(empty)");
}
