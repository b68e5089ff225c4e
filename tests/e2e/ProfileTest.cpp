/*
 * Runs the game headless as a child process and checks the text report that its profile switch
 * prints. The output is parsed line by line into records, and lines that start like a report but
 * do not fit the format are set aside, so a changed format fails the test instead of quietly
 * losing figures. The first test holds each record's figures against one another and the level
 * lines against the closing total. The second checks that a run without the switch prints no
 * report.
 */
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/RunProcess.h"

using namespace rl::test;

namespace {

struct ProfileLine {
    std::string label;  // "level <name>" or "total"
    long frames = 0;
    double median = 0, p99 = 0, max = 0;
    double allocMedian = 0, allocMean = 0, allocMax = 0;
    long allocTotal = 0;
    long loadFrames = 0;  // frames that brought a level (or the main scene) in, outside the figures above
    double loadMax = 0;
    long loadAllocMax = 0;
};

std::vector<ProfileLine> profileLines(const std::string& output, std::vector<std::string>& unreadable) {
    // Has to match the whole line. Groups 1 to 9 are in every match; 10 to 12 sit in the optional
    // load tail and match together or not at all, so testing group 10 is enough for all three.
    static const std::regex line(
        R"(profile: (level \S+|total): frames (\d+), logic median ([0-9.]+) us, p99 ([0-9.]+) us, max ([0-9.]+) us, )"
        R"(allocations per frame median ([0-9.]+), mean ([0-9.]+), max (\d+), total (\d+))"
        R"((?:; load frames (\d+), max ([0-9.]+) us, allocations max (\d+))?)");
    std::vector<ProfileLine> lines;
    std::istringstream in(output);
    std::string text;
    std::smatch m;
    while (std::getline(in, text)) {
        if (text.rfind("profile:", 0) != 0) continue;
        if (!std::regex_match(text, m, line)) {
            unreadable.push_back(text);
            continue;
        }
        // The values fill the fields in declaration order, so the struct and the groups must keep
        // the same order. The load fields stay at zero unless the tail is there.
        ProfileLine l{m[1],
                      std::stol(m[2]),
                      std::stod(m[3]),
                      std::stod(m[4]),
                      std::stod(m[5]),
                      std::stod(m[6]),
                      std::stod(m[7]),
                      std::stod(m[8]),
                      std::stol(m[9])};
        if (m[10].matched) {
            l.loadFrames = std::stol(m[10]);
            l.loadMax = std::stod(m[11]);
            l.loadAllocMax = std::stol(m[12]);
        }
        lines.push_back(l);
    }
    return lines;
}

}  // namespace

TEST(ProfileSwitch, AProfiledRunReportsEachLevelAndATotalThatAddUp) {
    std::string dir = freshDir("profile");
    ProcessResult r = runGame("--headless --frames 120 --profile --data-dir '" + dir + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::vector<std::string> unreadable;
    std::vector<ProfileLine> lines = profileLines(r.output, unreadable);
    EXPECT_TRUE(unreadable.empty()) << testing::PrintToString(unreadable);
    ASSERT_GE(lines.size(), 2u) << r.output;
    // A reference into the vector, not a copy: the loop below tells the total from the level lines
    // by its address.
    const ProfileLine& total = lines.back();
    ASSERT_EQ(total.label, "total") << r.output;
    // Frames that loaded something are not counted in frames, so only the sum of both gives the
    // 120 asked for.
    EXPECT_EQ(total.frames + total.loadFrames, 120);

    long levelFrames = 0, levelLoads = 0;
    for (const ProfileLine& l : lines) {
        SCOPED_TRACE(l.label);
        if (&l != &total) {
            EXPECT_EQ(l.label.rfind("level ", 0), 0u);
            levelFrames += l.frames;
            levelLoads += l.loadFrames;
        }
        EXPECT_GT(l.frames, 0);
        EXPECT_GT(l.median, 0);
        EXPECT_LE(l.median, l.p99);
        EXPECT_LE(l.p99, l.max);
        EXPECT_LE(l.allocMedian, l.allocMax);
        EXPECT_LE(l.allocMean, l.allocMax);
        // The slack of 0.01 per frame allows for a rounded mean: over 100 frames the product may
        // miss the total by 1.
        EXPECT_NEAR(l.allocMean * static_cast<double>(l.frames), static_cast<double>(l.allocTotal), 0.01 * l.frames);
    }
    EXPECT_EQ(levelFrames, total.frames) << "every frame belongs to one line";
    EXPECT_EQ(levelLoads, total.loadFrames);
    // The first frame starts the scene's components, which load and build: a counter that saw nothing is broken.
    EXPECT_GE(total.loadFrames, 1);
    EXPECT_GT(total.loadAllocMax, 0);
    EXPECT_GT(total.loadMax, 0);
}

TEST(ProfileSwitch, ARunWithoutItPrintsNoProfile) {
    std::string dir = freshDir("no-profile");
    ProcessResult r = runGame("--headless --frames 30 --data-dir '" + dir + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // Shows that the run got through its frames, so the missing report is not just missing output.
    EXPECT_NE(r.output.find("30 frames"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("profile:"), std::string::npos) << r.output;
}
