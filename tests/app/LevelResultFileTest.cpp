/*
 * Checks that a level result survives being written as one line of text and read back, and that
 * damaged text is refused. The line functions are tested alone first, then write and read over a
 * whole file, where one bad line makes the read fail.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "app/LevelResultFile.h"

using namespace rl;

TEST(LevelResultFile, AResultComesBackFromItsLineFieldForField) {
    AutoPlayer::LevelResult r;
    r.levelNumber = 7;
    r.actIndex = 2;
    r.levelIndex = 5;
    r.levelType = LevelType::BackView;
    r.won = true;
    r.money = 88;
    // 61.25 is exact in binary, so the comparison below fails if the line keeps fewer than two
    // decimals.
    r.seconds = 61.25;
    r.levelName = "Harbour Night";  // a space in the last field stays
    r.kills = 22;
    r.targets = 25;
    r.stars = 2;
    AutoPlayer::LevelResult back;
    ASSERT_TRUE(LevelResultFile::parse(LevelResultFile::lineFor(r), back));
    EXPECT_EQ(back.levelNumber, 7);
    EXPECT_EQ(back.actIndex, 2);
    EXPECT_EQ(back.levelIndex, 5);
    EXPECT_FALSE(back.tutorial);
    EXPECT_EQ(back.levelType, LevelType::BackView);
    EXPECT_TRUE(back.won);
    EXPECT_EQ(back.money, 88);
    EXPECT_DOUBLE_EQ(back.seconds, 61.25);
    EXPECT_EQ(back.levelName, "Harbour Night");
    EXPECT_EQ(back.kills, 22);
    EXPECT_EQ(back.targets, 25);
    EXPECT_EQ(back.stars, 2);
}

// After the first two, each line differs in one place from a good one of 13 tab-separated fields:
// the name left off, another tag, an unknown level type, a letter for the level number, a 2 in the
// field before the type, seconds of nan or below zero, and money too large for a 32-bit int.
TEST(LevelResultFile, DamagedLinesAreRefused) {
    for (const char* line : {"", "result", "result\t1\t0\t0\t0\tCommon\t1\t50\t40.0\t1\t2\t2",
                             "other\t1\t0\t0\t0\tCommon\t1\t50\t40.0\t1\t2\t2\tName",
                             "result\t1\t0\t0\t0\tSubmarine\t1\t50\t40.0\t1\t2\t2\tName",
                             "result\tx\t0\t0\t0\tCommon\t1\t50\t40.0\t1\t2\t2\tName",
                             "result\t1\t0\t0\t2\tCommon\t1\t50\t40.0\t1\t2\t2\tName",
                             "result\t1\t0\t0\t0\tCommon\t1\t50\tnan\t1\t2\t2\tName",
                             "result\t1\t0\t0\t0\tCommon\t1\t50\t-3\t1\t2\t2\tName",
                             "result\t1\t0\t0\t0\tCommon\t1\t99999999999\t4\t1\t2\t2\tName"}) {
        AutoPlayer::LevelResult r;
        EXPECT_FALSE(LevelResultFile::parse(line, r)) << line;
    }
}

TEST(LevelResultFile, AFileWithADamagedLineIsRefusedNamingTheLine) {
    const std::string path = testing::TempDir() + "results-" + std::to_string(getpid());
    AutoPlayer::LevelResult r;
    r.levelName = "A";
    std::string error;
    ASSERT_TRUE(LevelResultFile::write(path, {r, r}, error)) << error;
    std::vector<AutoPlayer::LevelResult> back;
    ASSERT_TRUE(LevelResultFile::read(path, back, error)) << error;
    EXPECT_EQ(back.size(), 2u);
    std::ofstream(path, std::ios::app) << "result\tbroken\n";
    EXPECT_FALSE(LevelResultFile::read(path, back, error));
    EXPECT_NE(error.find("line 3"), std::string::npos) << error;
    EXPECT_FALSE(LevelResultFile::read(path + "-missing", back, error));
}
