// A new player's first run, headless: start-up, the start button tapped, the launch, every stage of the first level
// flown and ended with the debug stage-complete control, the level's end reached.
#include <gtest/gtest.h>

#include "e2e/GameDriver.h"
#include "e2e/RunProcess.h"
#include "level/LevelController.h"
#include "platform/prefs/PlayerPrefs.h"
#include "stage/StageController.h"

using namespace rl;
using namespace rl::test;

namespace {

GameSessionOptions freshRun(const std::string& name) {
    GameSessionOptions o;
    o.dataDir = freshDir(name);
    o.ads = "always";
    return o;
}

LevelController* currentLevel(GameDriver& game) {
    for (GameObject* o : game.engine().scene().allObjects())
        if (auto* l = o->getComponent<LevelController>(); l && o->activeInHierarchy()) return l;
    return nullptr;
}

}  // namespace

TEST(FirstRun, ANewPlayerStartsTheTutorialFliesEveryStageAndReachesTheLevelsEnd) {
    GameSessionOptions options = freshRun("first-run");
    GameDriver game(options);
    ASSERT_TRUE(game.start());
    ASSERT_TRUE(game.runUntil([&] { return game.controller().gameState == GameState::LevelActive; }, 2));
    // The debug controls on screen without the spline edit mode (which would hold every stage in Edit).
    ASSERT_TRUE(game.controller().editorCanvas);
    game.controller().editorCanvas->setActive(true);
    EXPECT_EQ(game.controller().tutorialState, 0);
    ASSERT_TRUE(game.controller().tutorialStartGameCanvas);
    EXPECT_TRUE(game.controller().tutorialStartGameCanvas->activeInHierarchy());

    Button* start = nullptr;
    ASSERT_TRUE(game.runUntil([&] { return (start = game.buttonCalling("onStartButton")) != nullptr; }, 3));
    ASSERT_TRUE(game.tap(*start));
    ASSERT_TRUE(game.runUntil([&] { return game.controller().gameState == GameState::LevelStarted; }, 10))
        << "the launch never handed over to the level";

    LevelController* level = currentLevel(game);
    ASSERT_NE(level, nullptr);
    const size_t stages = level->stages.size();
    ASSERT_GE(stages, 1u);
    for (size_t i = 0; i < stages; ++i) {
        SCOPED_TRACE(testing::Message() << "stage " << i + 1 << " of " << stages);
        ASSERT_TRUE(game.runUntil(
            [&] {
                StageController* s = level->currentStageController.get();
                return s && (s->stageState == StageState::Active || s->stageState == StageState::EndLoop);
            },
            15));
        Button* complete = game.buttonCalling("onStageCompleteCheatButton");
        ASSERT_NE(complete, nullptr) << "the debug controls are not on screen";
        ASSERT_TRUE(game.tap(*complete));
    }
    ASSERT_TRUE(game.runUntil([&] { return level->levelState != LevelState::Active; }, 5));
    game.frames(30);

    auto gameStart = game.eventsNamed("game_start");
    ASSERT_EQ(gameStart.size(), 1u);
    EXPECT_EQ(gameStart[0]["params"]["count"].asInt(), 1);
    EXPECT_EQ(game.eventsNamed("main_menu").size(), 1u);
    EXPECT_EQ(game.eventsNamed("level_start").size(), 1u);
    EXPECT_EQ(game.eventsNamed("level_complete").size(), 1u);

    // The store holds the first start; the campaign has not moved on yet (that happens past the result screen).
    EXPECT_EQ(PlayerPrefs::instance().getInt("startGameCounts", 0), 1);
    EXPECT_EQ(PlayerPrefs::instance().getInt("act", -1), 0);
    EXPECT_EQ(PlayerPrefs::instance().getInt("level", -1), 0);
    game.stop();
}

TEST(FirstRun, TheSecondStartOfTheGameCountsTwo) {
    GameSessionOptions options = freshRun("second-run");
    for (int run = 1; run <= 2; ++run) {
        GameDriver game(options);
        ASSERT_TRUE(game.start());
        game.frames(60);
        game.stop();
    }
    GameDriver reader(options);
    auto starts = reader.eventsNamed("game_start");
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[0]["params"]["count"].asInt(), 1);
    EXPECT_EQ(starts[1]["params"]["count"].asInt(), 2);
}

TEST(FirstRun, AHeadlessRunOfTheBinaryReportsTheStartAndTheMainMenu) {
    std::string dir = freshDir("binary-run");
    ProcessResult r = runGame("--headless --seconds 20 --data-dir '" + dir + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::ifstream in(dir + "/analytics.ndjson");
    bool sawStart = false, sawMenu = false;
    for (std::string line; std::getline(in, line);) {
        auto j = Json::parse(line);
        ASSERT_TRUE(j) << line;
        if ((*j)["name"].asString() == "game_start") sawStart = (*j)["params"]["count"].asInt() == 1;
        if ((*j)["name"].asString() == "main_menu") sawMenu = true;
    }
    EXPECT_TRUE(sawStart);
    EXPECT_TRUE(sawMenu);
}
