// The built-in player fights the shipped levels headless from a fresh install: what it wins is paid as scored,
// reported and stored; and a player who never fires loses the copter to a launcher and replays.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/AutoPlayer.h"
#include "e2e/GameDriver.h"
#include "e2e/RunProcess.h"
#include "level/LevelController.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Text.h"
#include "player/PlayerMC.h"
#include "services/AnalyticsChannels.h"
#include "stage/StageActor.h"
#include "ui/LinearProgressCanvas.h"

using namespace rl;
using namespace rl::test;

namespace {

GameSessionOptions freshRun(const std::string& name) {
    GameSessionOptions o;
    o.dataDir = freshDir(name);
    o.ads = "never";  // the plain reward only: the money is the level's score
    o.seed = 1;
    return o;
}

// The score as the result screen must pay it: destroyed soldiers and props of the whole level over all of them.
int expectedMoney(const LevelController& level) {
    int all = 0, destroyed = 0;
    for (const Ref<StageActor>& a : level.enemiesArray)
        if (const StageActor* s = a.get()) {
            ++all;
            destroyed += s->objectiveAlive() ? 0 : 1;
        }
    for (const Ref<GameObject>& o : level.destroyableBuildingsObjects)
        if (const StageActor* p = o ? o->getComponent<StageActor>() : nullptr) {
            ++all;
            destroyed += p->objectiveAlive() ? 0 : 1;
        }
    if (all == 0) return 0;
    return static_cast<int>(std::floor(static_cast<float>(destroyed) / static_cast<float>(all) * 100));
}

std::vector<Json> eventsOnly(const std::vector<Json>& lines) {
    std::vector<Json> out;
    for (const Json& j : lines)
        if (j["service"].asString() == "events") out.push_back(j);
    return out;
}

}  // namespace

TEST(AutoplayCampaign, FromAFreshStartTheTutorialAndTheFirstLevelsAreWonPaidAsScoredAndStored) {
    GameDriver game(freshRun("campaign"));
    ASSERT_TRUE(game.start());
    std::vector<std::string> lines;
    AutoPlayer player(game.engine(), [&](const std::string& l) { lines.push_back(l); });

    // Each level's score is read the moment it is won, before its result screen pays.
    std::vector<int> scored;
    const LevelController* scoredLevel = nullptr;
    const int wanted = 3;  // the tutorial and two campaign levels
    // The number the menu's progress strip showed last, as the player read it before tapping start.
    std::string shownLabel;
    std::vector<std::string> shownAtStart;
    bool inLevel = false;
    for (int frame = 0; frame < 60 * 900 && player.levelsWon() < wanted; ++frame) {
        player.beforeFrame();
        game.frames(1);
        player.afterFrame();
        if (GameObject* strip = game.controller().LinearProgressUI.get(); strip && strip->activeInHierarchy())
            if (auto* c = strip->getComponent<LinearProgressCanvas>(); c && c->levelLabel)
                shownLabel = c->levelLabel->text;
        const bool started = game.controller().gameState == GameState::LevelStarted;
        if (started && !inLevel) shownAtStart.push_back(shownLabel);
        inLevel = started;
        const LevelController* level = game.controller().currentLevelController();
        if (level && level != scoredLevel && level->levelState == LevelState::EndLevel) {
            scoredLevel = level;
            scored.push_back(expectedMoney(*level));
        }
    }
    ASSERT_EQ(player.levelsWon(), wanted) << "lines: " << ::testing::PrintToString(lines);
    // The last win was reported as its money button was tapped: the next level's menu shows it was paid.
    for (int frame = 0; frame < 60 * 60 && game.controller().currentLevelIndex != 2; ++frame) {
        player.beforeFrame();
        game.frames(1);
        player.afterFrame();
    }
    ASSERT_EQ(game.controller().currentLevelIndex, 2);
    EXPECT_EQ(player.levelsLost(), 0);

    const std::vector<AutoPlayer::LevelResult>& results = player.results();
    ASSERT_EQ(results.size(), static_cast<size_t>(wanted));
    ASSERT_EQ(scored.size(), results.size());
    EXPECT_TRUE(results[0].tutorial);
    int paid = 0;
    for (size_t i = 0; i < results.size(); ++i) {
        SCOPED_TRACE("level " + std::to_string(i + 1));
        // The line numbers the level as the game showed it: the tutorial before any number, then "LEVEL 1", ...
        EXPECT_EQ(results[i].levelNumber, static_cast<int>(i));
        ASSERT_LT(i, shownAtStart.size());
        if (i == 0)
            EXPECT_EQ(shownAtStart[i], "");
        else
            EXPECT_EQ(shownAtStart[i], "LEVEL " + std::to_string(results[i].levelNumber));
        EXPECT_GT(scored[i], 0);
        EXPECT_LE(scored[i], 100);
        EXPECT_EQ(results[i].money, scored[i]);
        paid += scored[i];
    }

    AnalyticsChannels::flushEvents();
    const std::vector<Json> events = eventsOnly(game.analytics());
    std::vector<int> started, completed, gained;
    for (const Json& e : events) {
        const std::string name = e["name"].asString();
        if (name == "level_start") started.push_back(static_cast<int>(e["params"]["level"].asInt()));
        if (name == "level_complete") completed.push_back(static_cast<int>(e["params"]["level"].asInt()));
        if (name == "currency_gained" && e["params"]["source"].asString() == "level_complete")
            gained.push_back(static_cast<int>(e["params"]["amount"].asInt()));
    }
    ASSERT_GE(started.size(), 3u);
    EXPECT_EQ((std::vector<int>{started[0], started[1], started[2]}), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(completed, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(gained, scored);

    PlayerMC* record = game.controller().playerMC.get();
    ASSERT_NE(record, nullptr);
    const int startingMoney = 50;
    EXPECT_EQ(record->money, startingMoney + paid);
    game.stop();

    // What the next start reads: the money, the finished tutorial and the campaign position after two levels.
    PlayerPrefs store;
    ASSERT_TRUE(store.open(game.dataDir()));
    EXPECT_EQ(store.getInt("money", -1), startingMoney + paid);
    EXPECT_EQ(store.getInt("tutorialState", -1), 1);
    EXPECT_EQ(store.getInt("act", -1), 0);
    EXPECT_EQ(store.getInt("level", -1), 2);
}

TEST(NeverFiring, AnUnansweredLauncherDestroysTheCopterAndTheFailureScreenReplaysTheLevel) {
    // The first campaign level with a launcher that must be destroyed in time.
    const int act = 0, levelIndex = 2;
    GameSessionOptions options = freshRun("never-firing");
    {
        PlayerPrefs store;
        ASSERT_TRUE(store.open(options.dataDir));
        store.setInt("tutorialState", 1);
        store.setInt("act", act);
        store.setInt("level", levelIndex);
        ASSERT_TRUE(store.flush());
    }
    GameDriver game(options);
    ASSERT_TRUE(game.start());
    ASSERT_TRUE(game.runUntil([&] { return game.buttonCalling("onStartButton") != nullptr; }, 10));
    ASSERT_TRUE(game.tap(*game.buttonCalling("onStartButton")));
    LevelController* level = game.controller().currentLevelController();
    ASSERT_NE(level, nullptr);
    const std::string levelName = level->gameObject()->name();

    // Hands off: the launcher's missile ends the flight.
    ASSERT_TRUE(game.runUntil([&] { return level->levelState == LevelState::CopterDestroyed; }, 120))
        << "the level state is " << enumName(level->levelState);
    AnalyticsChannels::flushEvents();
    ASSERT_EQ(game.eventsNamed("level_fail").size(), 1u);
    const Json fail = game.eventsNamed("level_fail").at(0);
    EXPECT_EQ(fail["params"]["reason"].asString(), "copter_destroyed");
    EXPECT_EQ(level->levelState, LevelState::CopterDestroyed);
    EXPECT_TRUE(game.eventsNamed("level_complete").empty());

    // The failure screen comes up with its replay; the replay flies the same level again.
    ASSERT_TRUE(game.runUntil([&] { return game.buttonCalling("onFailedReplayButton") != nullptr; }, 10));
    AnalyticsChannels::flushEvents();
    const size_t startsBefore = game.eventsNamed("level_start").size();
    ASSERT_TRUE(game.tap(*game.buttonCalling("onFailedReplayButton")));
    ASSERT_TRUE(game.runUntil([&] { return game.buttonCalling("onStartButton") != nullptr; }, 10));
    LevelController* replayed = game.controller().currentLevelController();
    ASSERT_NE(replayed, nullptr);
    EXPECT_EQ(replayed->gameObject()->name(), levelName);
    EXPECT_EQ(game.controller().currentActIndex, act);
    EXPECT_EQ(game.controller().currentLevelIndex, levelIndex);
    ASSERT_TRUE(game.tap(*game.buttonCalling("onStartButton")));
    ASSERT_TRUE(game.runUntil(
        [&] {
            AnalyticsChannels::flushEvents();
            return game.eventsNamed("level_start").size() > startsBefore;
        },
        10));
    EXPECT_EQ(game.eventsNamed("level_start").back()["params"]["level"].asInt(),
              game.eventsNamed("level_start").front()["params"]["level"].asInt());
    game.stop();
}
