#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/LogCapture.h"
#include "platform/services/TempDir.h"
#include "platform/services/WebAddress.h"
#include "platform/services/XdgWebOpener.h"

using namespace rl;
using rl::test::LogCapture;
using rl::test::TempDir;

namespace {

// Stands in for xdg-open: writes its argument count and each argument on its own line into the temp dir.
struct OpenerWithRecorder : ::testing::Test {
    TempDir dir;
    std::filesystem::path recorder;

    void SetUp() override {
        ASSERT_TRUE(dir.ok());
        const std::string out = dir.path().string();
        std::string script = "#!/bin/sh\n";
        script += "printf '%s\\n' \"$#\" > '" + out + "/argc'\n";
        script += "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + out + "/argv'\n";
        recorder = dir.write("recorder.sh", script);
        std::filesystem::permissions(recorder, std::filesystem::perms::owner_all);
    }

    // Collects the opener once it has finished; the wait only bounds a hung child, it asserts no timing.
    static void waitForOpeners(XdgWebOpener& opener) {
        for (int i = 0; i < 2000 && opener.runningChildren() > 0; ++i) {
            opener.update(0);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_EQ(opener.runningChildren(), 0u) << "the opener did not finish";
    }
};

}  // namespace

TEST(WebAddress, OnlyHttpAndHttpsAddressesWithAHostAndNoWhitespaceOrControlsAreOpenable) {
    struct Case {
        std::string url;
        bool openable;
    };
    const std::vector<Case> cases = {
        {"https://rotorline.example/terms", true},
        {"http://rotorline.example", true},
        {"HTTPS://Rotorline.Example/Privacy?x=1#top", true},
        {"hTtP://x.test/a;b&c=$(d)'\"`", true},
        {"https://x.test/a;touch /tmp/pwned&b=$(id)", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://x.test/file", false},
        {"mailto:someone@x.test", false},
        {"-https://x.test", false},
        {" https://x.test", false},
        {"https:/x.test", false},
        {"https://", false},
        {"https:///path", false},
        {"https://x.test/\n--help", false},
        {"https://x.test/\ttab", false},
        {"https://x.test/\x7f", false},
        {std::string("https://x.test/\0nul", 19), false},
        {"https://x.test/" + std::string(WebAddress::maxLength, 'a'), false},
        {"", false},
    };
    for (const Case& c : cases) {
        std::string reason;
        EXPECT_EQ(WebAddress::isOpenable(c.url, &reason), c.openable) << WebAddress::forLog(c.url);
        EXPECT_EQ(reason.empty(), c.openable) << WebAddress::forLog(c.url);
    }
}

TEST_F(OpenerWithRecorder, RefusedAddressesAreLoggedAndNeverStartTheOpener) {
    XdgWebOpener opener(recorder.string());
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "https://x.test/a;touch /tmp/pwned&b=$(id)",
                            "https://x.test/\r\nline"}) {
        LogCapture capture;
        EXPECT_FALSE(opener.open(url)) << url;
        EXPECT_EQ(capture.count(LogLevel::Warning), 1u) << url;
        EXPECT_TRUE(capture.contains("refused")) << url;
        for (const auto& line : capture.lines())
            EXPECT_EQ(line.text.find_first_of("\r\n"), std::string::npos) << "the log line stays one line";
    }
    EXPECT_EQ(opener.runningChildren(), 0u);
    EXPECT_FALSE(std::filesystem::exists(dir / "argc"));
}

TEST_F(OpenerWithRecorder, AnAddressFullOfShellCharactersArrivesUnchangedAsOneArgument) {
    const std::string pwned = (dir / "pwned").string();
    const std::string url = "https://x.test/a;touch${IFS}" + pwned + "&b=$(touch${IFS}" + pwned + ")|`touch${IFS}" +
                            pwned + "`'\"\\>" + pwned + "*?~#frag";
    ASSERT_TRUE(WebAddress::isOpenable(url));
    XdgWebOpener opener(recorder.string());
    ASSERT_TRUE(opener.open(url));
    waitForOpeners(opener);

    EXPECT_EQ(TempDir::read(dir / "argc"), "1\n");
    EXPECT_EQ(TempDir::read(dir / "argv"), url + "\n");
    EXPECT_FALSE(std::filesystem::exists(pwned)) << "something in the address was run";
}

TEST_F(OpenerWithRecorder, AnOpenerThatCannotStartOrFailsIsLogged) {
    {
        LogCapture capture;
        XdgWebOpener missing((dir / "no-such-opener").string());
        EXPECT_FALSE(missing.open("https://rotorline.example/support"));
        EXPECT_EQ(capture.count(LogLevel::Error), 1u);
        EXPECT_TRUE(capture.contains("no-such-opener"));
        EXPECT_EQ(missing.runningChildren(), 0u);
    }
    const std::filesystem::path failing = dir.write("failing.sh", "#!/bin/sh\nexit 3\n");
    std::filesystem::permissions(failing, std::filesystem::perms::owner_all);
    LogCapture capture;
    XdgWebOpener opener(failing.string());
    EXPECT_TRUE(opener.open("https://rotorline.example/support"));
    waitForOpeners(opener);
    EXPECT_TRUE(capture.contains("exit status 3")) << capture.all();
}
