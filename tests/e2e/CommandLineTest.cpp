#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/RunProcess.h"

using namespace rl::test;

TEST(CommandLine, HeadlessRunForFiveSecondsExitsCleanlyAndLeavesThePreferenceStore) {
    std::string dir = freshDir("five-seconds");
    ProcessResult r = runGame("--headless --seconds 5 --data-dir '" + dir + "'");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("300 frames"), std::string::npos) << r.output;
    EXPECT_TRUE(std::filesystem::exists(dir + "/prefs.sqlite3"));
}

TEST(CommandLine, MistakesGiveOneLineAndExitCodeTwo) {
    for (const char* args : {"--bogus", "--seconds", "--seconds abc", "--frames -3", "--ads sometimes", "--window 12",
                             "--seconds 1 --frames 2", "prefs --autoplay"}) {
        SCOPED_TRACE(args);
        ProcessResult r = runGame(args);
        EXPECT_EQ(r.exitCode, 2);
        ASSERT_FALSE(r.output.empty());
        EXPECT_EQ(r.output.find('\n'), r.output.size() - 1) << r.output;
        EXPECT_EQ(r.output.rfind("rotorline: ", 0), 0u) << r.output;
    }
}

TEST(CommandLine, HelpAndVersionExitZero) {
    ProcessResult help = runGame("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.output.find("rotorline validate"), std::string::npos);
    ProcessResult version = runGame("--version");
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.output.rfind("rotorline ", 0), 0u);
}

TEST(CommandLine, WithoutADisplayOrOptionsTheBuiltInPlayerPlaysTheTutorialAndTwoLevelsAndExits) {
    const std::string home = freshDir("no-options");
    ProcessResult r = runGame("", "-u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME='" + home + "'");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("running headless"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("level 0 tutorial BootCamp Common won"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("level 1 act 0/0 Beachhead Common won"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("level 2 act 0/1 FishingVillage Common won"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("level 3 "), std::string::npos) << r.output;
    // Only results reach the console by default: no info lines.
    EXPECT_EQ(r.output.find("[info]"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("autoplay: 3 levels won, 0 lost"), std::string::npos) << r.output;
    EXPECT_TRUE(std::ifstream(home + "/rotorline/prefs.sqlite3").good());
    // The last result screen was confirmed before the run ended: the record holds the third level as next.
    ProcessResult prefs = runGame("prefs --data-dir '" + home + "/rotorline'");
    EXPECT_NE(prefs.output.find("level = 2\n"), std::string::npos) << prefs.output;
}

TEST(CommandLine, AWindowOrAPictureAskedForWithoutADisplayIsAnErrorWithOneLine) {
    const std::string dir = freshDir("no-display-window");
    const std::string picture = dir + "-picture.png";
    for (const std::string& args :
         std::vector<std::string>{"--window 540x960", "--screenshot '" + picture + "' --seconds 1",
                                  "--headless --screenshot '" + picture + "'"}) {
        SCOPED_TRACE(args);
        ProcessResult r = runGame(args + " --data-dir '" + dir + "'", "-u DISPLAY -u WAYLAND_DISPLAY");
        EXPECT_EQ(r.exitCode, 2) << r.output;
        EXPECT_EQ(r.output.rfind("rotorline: ", 0), 0u) << r.output;
        EXPECT_EQ(r.output.find('\n'), r.output.size() - 1) << r.output;
        EXPECT_FALSE(std::filesystem::exists(picture));
    }
}
