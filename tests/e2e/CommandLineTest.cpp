/*
 * Runs the built game as a child process with different command lines and judges it from outside:
 * by exit code, by what it printed and by the files it left. Exit code 0 stands here for a run
 * that did its work and 2 for a command line, content or data directory that was refused. A
 * refusal is mostly checked as a single line starting with "rotorline: ". The preference store
 * prefs.sqlite3 doubles as evidence, since a run that got going leaves one and a refused one must
 * not. The tests share no state, as they work in directories of their own from freshDir.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/RunProcess.h"
#include "platform/prefs/DataDirLock.h"

using namespace rl::test;

TEST(CommandLine, HeadlessRunForFiveSecondsExitsCleanlyAndLeavesThePreferenceStore) {
    std::string dir = freshDir("five-seconds");
    ProcessResult r = runGame("--headless --seconds 5 --data-dir '" + dir + "'");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    // Five seconds are simulated at 60 frames a second, so the count is 5 * 60 = 300 whatever the
    // speed of the machine.
    EXPECT_NE(r.output.find("300 frames"), std::string::npos) << r.output;
    EXPECT_TRUE(std::filesystem::exists(dir + "/prefs.sqlite3"));
}

TEST(CommandLine, MistakesGiveOneLineAndExitCodeTwo) {
    // The cases cover an unknown option, a missing value, values of the wrong form or range, two
    // run lengths at once, and a run option given to a subcommand.
    for (const char* args : {"--bogus", "--seconds", "--seconds abc", "--frames -3", "--ads sometimes", "--window 12",
                             "--seconds 1 --frames 2", "prefs --autoplay"}) {
        SCOPED_TRACE(args);
        ProcessResult r = runGame(args);
        EXPECT_EQ(r.exitCode, 2);
        // Needed before the next check: on empty output find gives npos and size() - 1 wraps round
        // to the same value, so silence would pass as one line.
        ASSERT_FALSE(r.output.empty());
        // The first newline must also be the last character, which means exactly one line,
        // properly ended.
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
    // The space after the name matters: an error line starts with "rotorline: " and would not
    // match.
    EXPECT_EQ(version.output.rfind("rotorline ", 0), 0u);
}

TEST(CommandLine, WithoutADisplayOrOptionsTheBuiltInPlayerPlaysTheTutorialAndTwoLevelsAndExits) {
    const std::string home = freshDir("no-options");
    // With both display variables unset there is nowhere to open a window, and the fresh
    // XDG_DATA_HOME gives the run an empty record, so it begins at the tutorial.
    ProcessResult r = runGame("", "-u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME='" + home + "'");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("running headless"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("level 0 tutorial BootCamp Common won"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("level 1 act 0/0 Beachhead Common won"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("level 2 act 0/1 FishingVillage Common won"), std::string::npos) << r.output;
    // Levels are numbered from 0 with the tutorial first, so a number 3 would be a fourth level.
    // The trailing space keeps this to result lines.
    EXPECT_EQ(r.output.find("level 3 "), std::string::npos) << r.output;
    // Only results reach the console by default: no info lines.
    EXPECT_EQ(r.output.find("[info]"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("autoplay: 3 levels won, 0 lost"), std::string::npos) << r.output;
    EXPECT_TRUE(std::ifstream(home + "/rotorline/prefs.sqlite3").good());
    // The last result screen was confirmed before the run ended: the record holds the third level as next.
    ProcessResult prefs = runGame("prefs --data-dir '" + home + "/rotorline'");
    // The stored position counts from 0 within the act: 0/0 and 0/1 are won, so 2 is next. The
    // newline stops a value such as 20 from matching.
    EXPECT_NE(prefs.output.find("level = 2\n"), std::string::npos) << prefs.output;
}

TEST(CommandLine, AWindowOrAPictureAskedForWithoutADisplayIsAnErrorWithOneLine) {
    const std::string dir = freshDir("no-display-window");
    // The picture's path lies beside the data directory, not in it.
    const std::string picture = dir + "-picture.png";
    for (const std::string& args :
         std::vector<std::string>{"--window 540x960", "--screenshot '" + picture + "' --seconds 1",
                                  "--headless --screenshot '" + picture + "'"}) {
        SCOPED_TRACE(args);
        ProcessResult r = runGame(args + " --data-dir '" + dir + "'", "-u DISPLAY -u WAYLAND_DISPLAY");
        EXPECT_EQ(r.exitCode, 2) << r.output;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test; it also fails on empty output, which the newline check below would let through.
        EXPECT_EQ(r.output.rfind("rotorline: ", 0), 0u) << r.output;
        EXPECT_EQ(r.output.find('\n'), r.output.size() - 1) << r.output;
        EXPECT_FALSE(std::filesystem::exists(picture));
    }
}

// Numbers the C library would quietly take (spaces, signs on unsigned numbers, nan, inf, huge values) and
// paths that could not work are refused before anything runs.
TEST(CommandLine, BadNumbersAndPathsAreRefusedWithExitCodeTwoBeforeTheRun) {
    const std::string dir = freshDir("bad-command-lines");
    std::filesystem::create_directories(dir);
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // run sees it. It serves below as a path that exists but is no directory.
    std::ofstream(dir + "/a-file") << "x";
    // Some values sit just past a limit: 18446744073709551616 is 2^64, one more than an unsigned
    // 64-bit seed can hold. Others are well formed but given to a mode that does not take them,
    // such as --seeds without balance.
    const std::vector<std::string> cases = {
        "--headless --seconds nan",
        "--headless --seconds inf",
        "--headless --seconds -inf",
        "--headless --seconds 1e300",
        "--headless --seconds 1e18",
        "--headless --seconds ' 5'",
        "--headless --seconds 0x10",
        "--headless --frames 1e3",
        "--headless --frames 99999999999999999999",
        "--headless --frames ' 7'",
        "--headless --seed ' -1'",
        "--headless --seed -1",
        "--headless --seed +5",
        "--headless --seed 18446744073709551616",
        "--headless --data-dir ''",
        "--headless --content ''",
        "--headless --content /no/such/dir",
        "--headless --content '" + dir + "/a-file'",
        "validate --content /no/such/dir",
        "--headless --frames 1 --screenshot ''",
        "--headless --frames 1 --screenshot /no/such/dir/shot.png",
        "--headless --frames 1 --screenshot '" + dir + "'",
        "--headless --frames 1 --screenshot '" + dir + "/a-file/shot.png'",
        "--headless --window ' 5x5'",
        "--headless --idle --levels 0",
        "--headless --idle --levels x",
        "--headless --autoplay --levels 100001",
        "--headless --idle --results ''",
        "--headless --idle --frames 1 --results /no/such/dir/results",
        "--headless --idle --frames 1 --results '" + dir + "'",
        "validate --idle",
        "balance --seeds 0",
        "balance --seeds 1001",
        "balance --jobs abc",
        "balance --out ''",
        "balance --idle",
        "balance --content /no/such/dir",
        "--headless --seeds 2",
        "--headless --out '" + dir + "'",
    };
    for (const std::string& args : cases) {
        SCOPED_TRACE(args);
        ProcessResult r = runGame(args + " --data-dir '" + dir + "/data'");
        // A case with its own --data-dir is judged by a run without the appended one, so that its
        // empty path is the only one on the command line.
        if (args.find("--data-dir") != std::string::npos) r = runGame(args);
        EXPECT_EQ(r.exitCode, 2) << r.output;
        EXPECT_EQ(r.output.rfind("rotorline: ", 0), 0u) << r.output;
        EXPECT_EQ(r.output.find('\n'), r.output.size() - 1) << r.output;
        // The directory is shared by the whole list, so a store left by one case would also fail
        // those after it.
        EXPECT_FALSE(std::filesystem::exists(dir + "/data/prefs.sqlite3")) << "the run started";
    }
}

TEST(CommandLine, ContentThatWouldStallARunIsRefusedAtStartWithExitCodeTwo) {
    const std::string content = freshDir("content-without-main-scene");
    std::filesystem::create_directories(content);
    // The directory exists and has a config, so the refusal must come from looking inside the
    // content, not from checking the path.
    std::ofstream(content + "/config.json") << "{}";
    for (const char* mode : {"--headless", "--headless --autoplay"}) {
        SCOPED_TRACE(mode);
        ProcessResult r = runGame(std::string(mode) + " --frames 30 --content '" + content + "' --data-dir '" +
                                  freshDir("refused-content") + "'");
        EXPECT_EQ(r.exitCode, 2) << r.output;
        EXPECT_NE(r.output.find("scenes/main: no main scene"), std::string::npos) << r.output;
    }
}

TEST(CommandLine, ASecondGameOnTheSameDataDirSaysSoAndExitsTwoAndTheLockDiesWithItsHolder) {
    const std::string dir = freshDir("second-instance");
    std::filesystem::create_directories(dir);
    {
        // The inner block ends this holder's life before the later runs, which need the directory
        // free.
        rl::DataDirLock running;  // stands for the first game
        ASSERT_EQ(running.acquire(dir), rl::DataDirLock::Result::Locked);
        ProcessResult second = runGame("--headless --frames 10 --data-dir '" + dir + "'");
        EXPECT_EQ(second.exitCode, 2) << second.output;
        EXPECT_NE(second.output.find("another game is running"), std::string::npos) << second.output;
        EXPECT_FALSE(std::filesystem::exists(dir + "/prefs.sqlite3"));
    }
    // A game killed outright leaves no lock behind.
    (void)runGame("--headless --seconds 100000 --data-dir '" + dir + "' & sleep 0.3; kill -9 $!; wait");
    // The killed run's command ends in wait, so the shell has reaped that game before this one
    // asks for the same directory. A lock left behind would give exit code 2, as above.
    ProcessResult next = runGame("--headless --frames 10 --data-dir '" + dir + "'");
    EXPECT_EQ(next.exitCode, 0) << next.output;
}
