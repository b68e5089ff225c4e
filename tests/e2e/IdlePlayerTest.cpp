// The idle player of --idle: it only taps start and continue, so a level with a launcher ends with the copter
// destroyed and is replayed, while money on hand stays unspent.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/AutoPlayer.h"
#include "app/LevelResultFile.h"
#include "e2e/GameDriver.h"
#include "e2e/RunProcess.h"
#include "level/LevelController.h"
#include "platform/prefs/PlayerPrefs.h"
#include "player/PlayerMC.h"

using namespace rl;
using namespace rl::test;

namespace {
// The first campaign level with a launcher that must be destroyed in time.
constexpr int kLauncherAct = 0;
constexpr int kLauncherLevel = 2;
}  // namespace

TEST(IdlePlayer, NeverAimsOrSpendsLosesALevelWithALauncherAndReplaysIt) {
    GameSessionOptions options;
    options.dataDir = freshDir("idle-player");
    options.ads = "always";  // a bonus mission and videos on offer are still not taken
    options.seed = 1;
    {
        PlayerPrefs store;
        ASSERT_TRUE(store.open(options.dataDir));
        store.setInt("tutorialState", 1);
        store.setInt("act", kLauncherAct);
        store.setInt("level", kLauncherLevel);
        store.setInt("money", 5000);  // enough for any weapon the built-in player would buy
        ASSERT_TRUE(store.flush());
    }
    GameDriver game(options);
    ASSERT_TRUE(game.start());
    AutoPlayer player(game.engine(), [](const std::string&) {});
    player.setIdle(true);
    bool aimed = false;
    std::vector<std::string> tapped;
    auto step = [&] {
        player.beforeFrame();
        aimed = aimed || player.situation() == AutoPlayer::Situation::Aiming ||
                player.situation() == AutoPlayer::Situation::Lifting;
        if (player.situation() == AutoPlayer::Situation::Tapping) tapped.push_back(player.lastTapped());
        game.frames(1);
        player.afterFrame();
    };
    for (int i = 0; i < 240 * 60 && player.results().empty(); ++i)
        step();
    ASSERT_EQ(player.results().size(), 1u);
    EXPECT_FALSE(player.results()[0].won);
    EXPECT_EQ(player.results()[0].stars, 0);
    EXPECT_EQ(player.results()[0].kills, 0);
    EXPECT_GT(player.results()[0].targets, 0);
    // The failure screen's replay is tapped and the same level starts again.
    for (int i = 0; i < 30 * 60 && game.controller().gameState != GameState::LevelStarted; ++i)
        step();
    EXPECT_EQ(game.controller().gameState, GameState::LevelStarted);
    EXPECT_EQ(game.controller().currentLevelIndex, kLauncherLevel);
    EXPECT_FALSE(aimed);
    EXPECT_EQ(player.moneySpent(), 0);
    EXPECT_EQ(game.controller().playerMC->money, 5000);
    for (const std::string& method : tapped)
        EXPECT_TRUE(method == "onStartButton" || method == "onFailedReplayButton" ||
                    method == "onTransitionOnReplayLevel")
            << method;
    game.stop();
}

// One level played directly: the idle player loses it (exit 1) and the built-in player wins it (exit 0), each
// outcome in the results file with its score.
TEST(IdlePlayer, PlayingOneLevelDirectlyWritesItsOutcomeToTheResultsFile) {
    const std::string dir = freshDir("idle-results");
    std::filesystem::create_directories(dir);
    struct Case {
        const char* player;
        int exitCode;
        bool won;
    };
    for (const Case& c : {Case{"--idle", 1, false}, Case{"--autoplay", 0, true}}) {
        SCOPED_TRACE(c.player);
        const std::string file = dir + "/results" + (c.won ? "-won" : "-lost");
        const std::string level = std::to_string(kLauncherAct) + "/" + std::to_string(kLauncherLevel);
        ProcessResult r = runGame(std::string("--headless ") + c.player + " --seed 1 --seconds 600 --level " + level +
                                  " --results '" + file + "'");
        EXPECT_EQ(r.exitCode, c.exitCode) << r.output;
        std::vector<AutoPlayer::LevelResult> results;
        std::string error;
        ASSERT_TRUE(LevelResultFile::read(file, results, error)) << error;
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0].won, c.won);
        EXPECT_EQ(results[0].actIndex, kLauncherAct);
        EXPECT_EQ(results[0].levelIndex, kLauncherLevel);
        EXPECT_GT(results[0].seconds, 0);
        if (c.won) {
            EXPECT_GT(results[0].kills, 0);
            EXPECT_GE(results[0].stars, 2);
            EXPECT_NEAR(results[0].money, results[0].kills * 100 / results[0].targets, 1);
        }
    }
}
