#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "e2e/RunProcess.h"

using namespace rl::test;

namespace {

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

// Mistakes in the form and choices the content does not have are both refused before anything is played.
TEST(DirectLevel, ALevelThatIsNotThereIsRefusedWithOneLineAndExitCodeTwo) {
    const std::string dir = freshDir("direct-level-bad");
    for (const char* choice : {"9/0", "0/99", "1/", "/2", "1/2/3", "12345/1", "levels/nothing", "../content/x",
                               "/etc/passwd", "levels//act0", "'a b'", "levels/act0", "prefabs/tank"}) {
        SCOPED_TRACE(choice);
        ProcessResult r = runGame(std::string("--headless --autoplay --level ") + choice + " --data-dir '" + dir + "'");
        EXPECT_EQ(r.exitCode, 2) << r.output;
        EXPECT_EQ(r.output.rfind("rotorline: ", 0), 0u) << r.output;
        EXPECT_NE(r.output.find("--level"), std::string::npos) << r.output;
    }
    EXPECT_EQ(runGame("--level").exitCode, 2);
}

// A level by index, an act level and a bonus level by path: each is played by itself, the run ends with its
// outcome, and the record in the data dir is neither read nor written.
TEST(DirectLevel, TheChosenLevelIsPlayedAloneOnAThrowawayRecord) {
    const std::string dir = freshDir("direct-level-record");
    ProcessResult setup = runGame("--headless --seconds 1 --data-dir '" + dir + "'");
    ASSERT_EQ(setup.exitCode, 0) << setup.output;
    const std::string store = dir + "/prefs.sqlite3";
    const std::string before = fileBytes(store);
    ASSERT_FALSE(before.empty());
    struct Case {
        const char* choice;
        const char* line;  // the built-in player's result line for it
    };
    for (const Case& c : {Case{"1/0", " act 1/0 "}, Case{"levels/act0/level2.json", " act 0/2 "},
                          Case{"levels/bonus/boat1", " Boat won"}}) {
        SCOPED_TRACE(c.choice);
        ProcessResult r =
            runGame(std::string("--headless --autoplay --seed 1 --level ") + c.choice + " --data-dir '" + dir + "'");
        EXPECT_EQ(r.exitCode, 0) << r.output;
        EXPECT_NE(r.output.find(c.line), std::string::npos) << r.output;
        EXPECT_NE(r.output.find(" won money "), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("autoplay: 1 levels won, 0 lost"), std::string::npos) << r.output;
        EXPECT_EQ(fileBytes(store), before);
    }
}

// A level the built-in player neither won nor lost in the time given is not reported as a success.
TEST(DirectLevel, ALevelThatDidNotEndInTheRunExitsWithOne) {
    ProcessResult r = runGame("--headless --autoplay --seed 1 --seconds 5 --level 0/0");
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("rotorline: --level 0/0 did not end in 5 s"), std::string::npos) << r.output;
}
