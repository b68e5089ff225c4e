/*
 * Runs the game's `stats` command through runGame and checks what a user gets back: the exit code,
 * the printed text and the HTML page. Each test starts from a fresh directory of its own and
 * writes there whatever the command is to find, so the files must be in place and closed before
 * runGame is called. The three tests cover a log with damaged lines in it, a data dir with nothing
 * to report yet, and wrong arguments. The two helpers at the top serve the first test, for the
 * page and for counting warnings.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "e2e/RunProcess.h"

using namespace rl::test;

namespace {

// Gives an empty string when the file cannot be opened, so a page that was not written fails the
// content checks below rather than stopping the test here.
std::string read(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Steps on by one character after a hit, so overlapping hits count too: "aa" is found twice in
// "aaa".
size_t count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

}  // namespace

TEST(StatsCommand, ADataDirOfAnalyticsPrintsTheSummaryWarnsOnceAboutDamageAndWritesThePage) {
    const std::string dir = freshDir("stats");
    std::filesystem::create_directories(dir);
    // The temporary stream closes at the end of this statement, so the whole file is on disk
    // before the game runs. Of its six lines, the third is cut off in the middle of a string and
    // the fifth is not JSON; the four others are whole.
    std::ofstream(dir + "/analytics.ndjson")
        << R"({"service":"design","kind":"progression","name":"act0:level0","params":{"status":"Start"},"game_time":4,"real_time":4})"
           "\n"
        << R"({"service":"events","kind":"event","name":"game_start","params":{"count":1},"game_time":0,"real_time":0})"
           "\n"
        << "{\"service\":\"events\",\"kind\":\"ev\n"
        << R"({"service":"events","kind":"event","name":"level_start","params":{"level":1},"game_time":4,"real_time":4})"
           "\n"
        << "\x01\x02 not json\n"
        << R"({"service":"events","kind":"event","name":"level_complete","params":{"level":1,"time_spent":38},"game_time":42,"real_time":42})"
           "\n";
    const std::string page = dir + "/report.html";
    const ProcessResult r = runGame("stats --data-dir '" + dir + "' --html '" + page + "'");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    // The 42 s match the latest time in the log, the level_complete line; one level_start and one
    // level_complete give 1 started and 1 won.
    EXPECT_NE(r.output.find("  sessions    1\n  play time   42 s\n  levels      1 started, 1 won, 0 lost\n"),
              std::string::npos)
        << r.output;
    // Two lines are damaged but the word may appear once: the warning carries a count instead of
    // being repeated for each line.
    EXPECT_EQ(count(r.output, "damaged"), 1u) << r.output;
    EXPECT_NE(r.output.find("rotorline: stats: skipped 2 damaged lines in " + dir + "/analytics.ndjson"),
              std::string::npos)
        << r.output;
    const std::string html = read(page);
    // rfind with position 0 can match only at the very start, so this asks whether the page begins
    // with the doctype.
    EXPECT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_NE(html.find("<svg"), std::string::npos);
    EXPECT_NE(html.find("<td>act0:level0</td>"), std::string::npos);
}

TEST(StatsCommand, NoAnalyticsYetIsSaidInOneLine) {
    const std::string dir = freshDir("stats-empty");
    std::filesystem::create_directories(dir);
    ProcessResult r = runGame("stats --data-dir '" + dir + "'");
    EXPECT_EQ(r.exitCode, 0);
    // Comparing the whole output, not a part of it, also proves that nothing else was printed.
    EXPECT_EQ(r.output,
              "stats: no analytics in \"" + dir + "\" yet (the game writes analytics.ndjson there as it plays)\n");
    // A file that exists but holds just a line break gets its own message, and the blank line is
    // not reported as damage.
    std::ofstream(dir + "/analytics.ndjson") << "\n";
    r = runGame("stats --data-dir '" + dir + "'");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.output, "stats: " + dir + "/analytics.ndjson holds no analytics yet\n");
}

TEST(StatsCommand, MistakesGiveOneLineAndExitCodeTwo) {
    const std::string dir = freshDir("stats-mistakes");
    std::filesystem::create_directories(dir);
    // In turn: an option that stats refuses, --html without the stats command, a page in a
    // directory that does not exist, --html without its value, and a data dir that is a plain
    // file.
    for (const std::string& args : {std::string("stats --autoplay"), std::string("--html x.html"),
                                    "stats --html '" + dir + "/no/such/dir/r.html'", std::string("stats --html"),
                                    "stats --data-dir '" + dir + "/file' --html r.html"}) {
        SCOPED_TRACE(args);
        // Creates that plain file just before the case that names it as its data dir.
        if (args.find("/file") != std::string::npos) std::ofstream(dir + "/file") << "x";
        const ProcessResult r = runGame(args);
        EXPECT_EQ(r.exitCode, 2) << r.output;
        // The first line break must also be the last character, which means exactly one line. For
        // empty output both sides wrap to the same value and this passes, so the prefix check
        // below is what catches silence.
        EXPECT_EQ(r.output.find('\n'), r.output.size() - 1) << r.output;
        EXPECT_EQ(r.output.rfind("rotorline: ", 0), 0u) << r.output;
    }
}
