// --record and --replay: a recorded autoplay run played back from its inputs alone gives the same analytics (real
// time apart) and the same saved record; a recording from another build or a damaged one is refused.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "e2e/RunProcess.h"

using namespace rl::test;

namespace {

// A file that cannot be opened reads as empty text, so callers check for expected content before
// they compare.
std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const std::string& path, const std::string& text) {
    // The temporary stream closes at the end of this statement, so the text is written out before
    // a game process reads it.
    std::ofstream(path, std::ios::trunc) << text;
}

// The analytics with the wall-clock stamps taken out.
std::string analyticsWithoutRealTime(const std::string& dir) {
    // Cuts the key and its value up to the next comma or brace and leaves the separator, so
    // {"real_time":12,"a":1} becomes {,"a":1}. The result is only good for comparing with text cut
    // the same way.
    return std::regex_replace(readFile(dir + "/analytics.ndjson"), std::regex("\"real_time\":[^,}]*"), "");
}

// The saved record, less the install's wall-clock date.
std::string prefsWithoutClock(const std::string& dir) {
    ProcessResult r = runGame("prefs --data-dir '" + dir + "'");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return std::regex_replace(r.output, std::regex("DateInitialized = [^\n]*\n"), "");
}

}  // namespace

TEST(Replay, ARecordedAutoplayRunReplaysToTheSameAnalyticsAndRecord) {
    const std::string recorded = freshDir("replay-recorded"), replayed = freshDir("replay-replayed");
    // freshDir clears and names a path without creating it, so with the suffix this is a file
    // beside the data directories, not inside one.
    const std::string file = freshDir("replay-file") + ".rec";
    ProcessResult r =
        runGame("--headless --autoplay --seed 5 --seconds 120 --data-dir '" + recorded + "' --record '" + file + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_NE(r.output.find("won"), std::string::npos) << "the recorded run won no level: " << r.output;
    const std::string recording = readFile(file);
    EXPECT_NE(recording.find("version "), std::string::npos);
    EXPECT_NE(recording.find("seed 5"), std::string::npos);
    EXPECT_NE(recording.find("\ne "), std::string::npos) << "no input was recorded";

    // Seed, length and autoplay are not passed again: the replay has to take them from the
    // recording.
    r = runGame("--replay '" + file + "' --data-dir '" + replayed + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string analytics = analyticsWithoutRealTime(recorded);
    // Two missing files would compare equal as empty text, so the recorded side must first show a
    // finished level.
    EXPECT_NE(analytics.find("level_complete"), std::string::npos);
    EXPECT_EQ(analyticsWithoutRealTime(replayed), analytics);
    EXPECT_EQ(prefsWithoutClock(replayed), prefsWithoutClock(recorded));
}

TEST(Replay, ARecordingFromAnotherBuildOrADamagedOneIsRefusedAndTheOutputPathIsCheckedFirst) {
    const std::string dir = freshDir("replay-refused");
    const std::string good =
        "rotorline-record 1\nversion 0.0.0-other\nseed 1\nads -\nscreen 1080x1920\nframes 30\n"
        "e 10 0 2 540 425 1\ne 11 2 2 540 425 0\n";
    const std::string other = dir + "-other.rec", damaged = dir + "-damaged.rec";
    writeFile(other, good);
    // Six header lines and two inputs come first, so the added line is the ninth, as the message
    // check below expects. The version is swapped as well, so that the refusal comes from that
    // line and not from the version.
    writeFile(damaged, std::regex_replace(good, std::regex("version 0.0.0-other"), "version 0.1.0") + "e 12 x\n");

    ProcessResult r = runGame("--replay '" + other + "' --data-dir '" + dir + "'");
    EXPECT_EQ(r.exitCode, 2) << r.output;
    // The refusals in this test share exit code 2, so only the message tells which check stopped
    // the run.
    EXPECT_NE(r.output.find("recorded by rotorline 0.0.0-other"), std::string::npos) << r.output;

    r = runGame("--replay '" + other + "' --replay-any-version --data-dir '" + dir + "'");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("warning"), std::string::npos) << r.output;
    // No length is given on the command line; the 30 comes from the recording's frames line.
    EXPECT_NE(r.output.find("30 frames"), std::string::npos) << "the replay ran its own length: " << r.output;

    r = runGame("--replay '" + damaged + "' --data-dir '" + dir + "'");
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_NE(r.output.find(":9: damaged line"), std::string::npos) << r.output;

    r = runGame("--headless --seconds 1 --record /nonexistent-dir/run.rec --data-dir '" + dir + "'");
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_NE(r.output.find("no directory"), std::string::npos) << r.output;
}
