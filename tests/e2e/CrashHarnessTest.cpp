// The game killed outright at random moments of play and saving, again and again on one data dir: after every kill
// the record reads back whole, the next start repairs nothing in it, money never rises without the campaign step of
// the won level that paid it (so no level is paid twice) and never falls without what it bought (the built-in player
// spends between levels). scripts/crash-harness runs the long version.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "e2e/RunProcess.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {

struct Snapshot {
    int money = -1;
    std::string position;   // act/level/tutorialState
    std::string purchases;  // weapon unlocks and upgrade levels
};

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Starts a headless autoplay run with its output in logPath and kills it after `after`.
void playAndKill(const std::string& dataDir, const std::string& logPath, int seed, std::chrono::milliseconds after) {
    const pid_t pid = fork();
    if (pid == 0) {
        const int fd = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, 1);
        dup2(fd, 2);
        const std::string seedText = std::to_string(seed);
        execl(ROTORLINE_BINARY, ROTORLINE_BINARY, "--headless", "--autoplay", "--ads", "never", "--seconds", "100000",
              "--seed", seedText.c_str(), "--data-dir", dataDir.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    std::this_thread::sleep_for(after);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
}

}  // namespace

TEST(CrashHarness, EveryKillDuringPlayAndSavingLeavesAWholeRecordThatNeverPaysALevelTwice) {
    const std::string dataDir = rl::test::freshDir("crash-harness");
    const std::string logPath = dataDir + ".log";
    std::mt19937 random(7);
    std::uniform_int_distribution<int> delayMs(5, 450);
    Snapshot before;
    int pays = 0;
    for (int kill = 1; kill <= 12; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        playAndKill(dataDir, logPath, kill, std::chrono::milliseconds(delayMs(random)));
        const std::string log = readAll(logPath);
        for (const char* repair : {"is damaged", "corrupt", "PlayerMC: stored", "cannot write", "cannot use"})
            EXPECT_EQ(log.find(repair), std::string::npos) << log.substr(0, 2000);

        rl::PlayerPrefs store;
        ASSERT_TRUE(store.openForReading(dataDir));
        Snapshot after;
        after.money = store.getInt("money", -1);
        after.position = std::to_string(store.getInt("act", -1)) + "/" + std::to_string(store.getInt("level", -1)) +
                         "/" + std::to_string(store.getInt("tutorialState", -1));
        for (const char* key : {"weaponsUnlock", "weapon0Levels", "weapon1Levels", "weapon2Levels", "weapon3Levels"})
            after.purchases += store.getString(key, "") + ";";
        if (before.money >= 0 && after.money >= 0) {
            if (after.money < before.money) {
                EXPECT_NE(after.purchases, before.purchases) << "money fell without a purchase";
            }
            if (after.money > before.money) {
                EXPECT_NE(after.position, before.position) << "money rose without the level's step: paid twice";
                ++pays;
            }
        }
        before = after;
    }
    std::printf("crash harness: 12 kills, %d paid wins between kills\n", pays);
}
