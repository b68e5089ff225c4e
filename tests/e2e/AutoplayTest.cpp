// The built-in player on the real game, headless: it finds the start button on screen and taps it, keeps its hands
// off while a video plays, and reports the level it finished.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AutoPlayer.h"
#include "e2e/GameDriver.h"
#include "e2e/RunProcess.h"
#include "level/LevelController.h"
#include "platform/camera/Camera.h"
#include "platform/services/AdOverlay.h"
#include "platform/services/ServiceHub.h"
#include "stage/StageActor.h"
#include "stage/StageController.h"

using namespace rl;
using namespace rl::test;

namespace {

// Unlike the accessibility tests' helper, this one stores no settings and turns ads on, so the
// player also has to cope with videos between its taps.
GameSessionOptions freshRun(const std::string& name) {
    GameSessionOptions o;
    o.dataDir = freshDir(name);
    o.ads = "always";
    return o;
}

// Frames as the headless runner plays them with the player on.
bool playUntil(GameDriver& game, AutoPlayer& player, const std::function<bool()>& done, double seconds) {
    // Seconds become whole frames at 60 a second, so 1.5 gives 90. The condition is tested before
    // each frame and once more after the last, so one that comes true on the final frame still
    // counts. Callers that only want time to pass hand in a condition that stays false.
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
        if (done()) return true;
        player.beforeFrame();
        game.frames(1);
        player.afterFrame();
    }
    return done();
}

}  // namespace

// Follows one run from the menu into flight: the launch must come from a tap on the start button,
// happen once, and leave nothing to report while the level is unfinished.
TEST(AutoplayTutorial, ThePlayerTapsStartOnScreenAndTheTutorialLevelLaunches) {
    GameDriver game(freshRun("autoplay-start"));
    ASSERT_TRUE(game.start());
    std::vector<std::string> lines;
    AutoPlayer player(game.engine(), [&](const std::string& l) { lines.push_back(l); });

    ASSERT_TRUE(playUntil(
        game, player, [&] { return game.controller().gameState == GameState::LevelStarted; }, 20))
        << "the player never got the level launched; last tap: " << player.lastTapped();
    EXPECT_EQ(player.lastTapped(), "onStartButton");
    EXPECT_EQ(game.eventsNamed("level_start").size(), 1u);
    // Fetched only after the launch, when the controller has a level to hand out.
    LevelController* level = game.controller().currentLevelController();
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(playUntil(
        game, player, [&] { return level->levelState == LevelState::Active; }, 5));

    // Flying on, it starts nothing twice and has no finished level to print.
    playUntil(
        game, player, [] { return false; }, 5);
    // Five more seconds of play must not add a second start event; the player goes on working
    // during them.
    EXPECT_EQ(game.eventsNamed("level_start").size(), 1u);
    EXPECT_TRUE(lines.empty());
    EXPECT_TRUE(player.results().empty());
    game.stop();
}

TEST(AutoplayTutorial, ThePlayerWaitsForAVideoToEndBeforeItTapsAnything) {
    GameDriver game(freshRun("autoplay-ad"));
    ASSERT_TRUE(game.start());
    AutoPlayer player(game.engine(), [](const std::string&) {});
    // The game runs here without the player's calls, so the start button is up and still untouched
    // when the video opens.
    ASSERT_TRUE(game.runUntil([&] { return game.buttonCalling("onStartButton") != nullptr; }, 5));
    ServiceHub* hub = ServiceHub::current();
    ASSERT_NE(hub, nullptr);
    // The video lasts 2.0 seconds and the wait below 1.5, so the checks after it fall while the
    // video is still showing.
    hub->adOverlay().open("test", 2.0);

    // Two seconds of video: no tap, no launch.
    ASSERT_FALSE(playUntil(
        game, player, [&] { return !hub->adOverlay().visible(); }, 1.5));
    EXPECT_EQ(player.situation(), AutoPlayer::Situation::WatchingAd);
    // The start button was on screen before the video opened, so an empty last tap means the
    // player held back, not that it had nothing to press.
    EXPECT_TRUE(player.lastTapped().empty());
    // LevelActive is the state while the menu is up; a launched level would read LevelStarted.
    EXPECT_EQ(game.controller().gameState, GameState::LevelActive);

    // About half a second of video is left, well inside the limit. After it the player must find
    // the button and launch without help.
    ASSERT_TRUE(playUntil(
        game, player, [&] { return !hub->adOverlay().visible(); }, 2));
    EXPECT_TRUE(playUntil(
        game, player, [&] { return game.controller().gameState == GameState::LevelStarted; }, 10));
    EXPECT_EQ(player.lastTapped(), "onStartButton");
    game.stop();
}

TEST(AutoplayTutorial, AFinishedTutorialLevelIsReportedOnceAsWonWithItsNumber) {
    GameDriver game(freshRun("autoplay-finish"));
    ASSERT_TRUE(game.start());
    // The debug controls on screen once the menu is up (the start-up sets them as the scene says).
    ASSERT_TRUE(game.runUntil([&] { return game.controller().gameState == GameState::LevelActive; }, 2));
    ASSERT_TRUE(game.controller().editorCanvas);
    // The stage-complete button used below is one of the debug controls, so their canvas has to be
    // switched on for it to be found and tapped.
    game.controller().editorCanvas->setActive(true);
    std::vector<std::string> lines;
    AutoPlayer player(game.engine(), [&](const std::string& l) { lines.push_back(l); });
    ASSERT_TRUE(playUntil(
        game, player, [&] { return game.controller().gameState == GameState::LevelStarted; }, 20));
    LevelController* level = game.controller().currentLevelController();
    ASSERT_NE(level, nullptr);

    // The test ends each stage with the debug control while the player flies.
    for (int i = 0; i < level->stageCount() && level->levelState == LevelState::Active; ++i) {
        ASSERT_TRUE(playUntil(
            game, player,
            [&] {
                // The current stage can be null, so it is fetched afresh each frame. The button is
                // pressed only once the stage is Active or in its EndLoop.
                StageController* s = level->currentStageController.get();
                return s && (s->stageState == StageState::Active || s->stageState == StageState::EndLoop);
            },
            15));
        Button* complete = game.buttonCalling("onStageCompleteCheatButton");
        ASSERT_NE(complete, nullptr);
        ASSERT_TRUE(game.tap(*complete));
    }
    ASSERT_TRUE(playUntil(
        game, player, [&] { return level->levelState == LevelState::EndLevel; }, 10));
    // The result screen (when there is one) is left by the player; either way the run's end reports the win.
    playUntil(
        game, player, [&] { return !player.results().empty(); }, 60);
    // Called whether or not the level was already reported, so the check that follows also shows
    // that finishing does not report the same level twice.
    player.finish();

    ASSERT_EQ(player.results().size(), 1u);
    const AutoPlayer::LevelResult& r = player.results()[0];
    EXPECT_TRUE(r.won);
    EXPECT_TRUE(r.tutorial);
    EXPECT_EQ(r.levelNumber, 0);  // the tutorial comes before the menu's "LEVEL 1"
    EXPECT_EQ(r.levelName, "BootCamp");
    EXPECT_GT(r.seconds, 0.0);
    EXPECT_EQ(r.money, game.controller().levelMoney);
    ASSERT_EQ(lines.size(), 2u);  // the level's line and the summary
    EXPECT_EQ(lines[0], AutoPlayer::lineFor(r));
    // rfind with position 0 returns 0 only if the line starts with this text, so the won and lost
    // counts and the money are fixed while the rest of the summary is left open.
    EXPECT_EQ(lines[1].rfind("autoplay: 1 levels won, 0 lost, money " + std::to_string(r.money) + ", ", 0), 0u)
        << lines[1];
    game.stop();
}

TEST(AutoplayLines, EachFinishedLevelPrintsItsNumberPlaceNameTypeOutcomeMoneyAndTime) {
    struct Case {
        AutoPlayer::LevelResult result;
        const char* line;
    };
    // The values go in order: number, act, place in the act, tutorial, type, won, money, seconds,
    // name. Times are rounded to one decimal, so 61.24 prints 61.2 and 12.06 prints 12.1. A
    // tutorial prints that word in place of act and place, and an empty name prints a question
    // mark.
    const Case cases[] = {
        {{3, 0, 2, false, LevelType::Common, true, 88, 61.24, "JungleRiver"},
         "level 3 act 0/2 JungleRiver Common won money 88 time 61.2"},
        {{7, 2, 1, false, LevelType::Boat, false, 0, 12.06, "Harbour"},
         "level 7 act 2/1 Harbour Boat lost money 0 time 12.1"},
        {{0, 0, 0, true, LevelType::Common, true, 0, 40, "BootCamp"},
         "level 0 tutorial BootCamp Common won money 0 time 40.0"},
        {{4, 1, 0, false, LevelType::Common, false, 0, 3, ""}, "level 4 act 1/0 ? Common lost money 0 time 3.0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AutoPlayer::lineFor(c.result), c.line);
}

namespace rl::test {

// A soldier or prop as the stage objectives see it, with the answers set by the test.
class AutoplayTargetDummy : public StageActor {
    RL_COMPONENT(AutoplayTargetDummy, StageActor)
public:
    // Plain public fields, so a test can kill or revive a target between two questions to the
    // player without running a frame.
    bool alive = true;
    bool mustBeDestroyed = false;
    bool objectiveAlive() const override { return alive; }
    bool objectiveMustBeDestroyed() const override { return mustBeDestroyed; }
};

RL_REGISTER_COMPONENT(AutoplayTargetDummy)

void AutoplayTargetDummy::describe(TypeBuilder<AutoplayTargetDummy>&) {}

}  // namespace rl::test

TEST(AutoplayAiming, ThePlayerAimsAtALauncherFirstThenTheNearestSoldierAndLiftsWhenNothingIsLeft) {
    GameDriver game(freshRun("autoplay-aim"));
    ASSERT_TRUE(game.start());
    AutoPlayer player(game.engine(), [](const std::string&) {});
    ASSERT_TRUE(playUntil(
        game, player, [&] { return game.controller().gameState == GameState::LevelStarted; }, 20));
    LevelController* level = game.controller().currentLevelController();
    ASSERT_NE(level, nullptr);
    // Set inside the wait below and kept afterwards, since the targets are added to this stage's
    // own lists.
    StageController* stage = nullptr;
    ASSERT_TRUE(playUntil(
        game, player,
        [&] {
            stage = level->currentStageController.get();
            return stage && stage->stageState == StageState::Active;
        },
        15));
    // The level's own camera comes first and the controller's is the fallback. Expected aim points
    // are worked out through this camera.
    Camera* camera = level->mainCamera ? level->mainCamera.get() : game.controller().mainCamera.get();
    ASSERT_NE(camera, nullptr);
    // The level's own soldiers and props are taken off the field: only the test's actors are targets.
    for (auto* list : {&stage->redManEnemies, &stage->destroyableProps})
        for (auto& a : *list)
            if (StageActor* actor = a.get()) actor->gameObject()->setActive(false);
    const Transform& eye = camera->gameObject()->transform();
    // Places an actor relative to where the camera is now: depth along its view, negative for
    // behind it, and side to its right. The flag picks the stage list it joins, soldiers or props.
    auto place = [&](const char* name, float depth, float side, bool soldier) {
        GameObject* o = game.engine().scene().createObject(name);
        o->transform().setPosition(eye.position() + eye.forward() * depth + eye.right() * side);
        auto* d = o->addComponent<AutoplayTargetDummy>();
        if (soldier) {
            stage->redManEnemies.push_back(d);
        } else {
            stage->destroyableProps.push_back(d);
        }
        return d;
    };
    auto screenOf = [&](AutoplayTargetDummy* d) {
        Vector3 s = camera->worldToScreenPoint(d->gameObject()->transform().position());
        return Vector2{s.x, s.y};
    };
    AutoplayTargetDummy* far = place("far soldier", 30, -2, true);
    AutoplayTargetDummy* near = place("near soldier", 15, 2, true);
    // The launcher is the farthest target, at depth 40 against 15 and 30, so choosing it first
    // cannot come from distance.
    AutoplayTargetDummy* launcher = place("launcher", 40, 1, false);
    launcher->mustBeDestroyed = true;
    // Only 10 units from the camera, closer than the near soldier at about 15.1, so a choice by
    // distance alone would wrongly take this one.
    AutoplayTargetDummy* behind = place("soldier behind", -10, 0, true);
    GameObject* mark = game.engine().scene().createObject("placement");
    mark->transform().setPosition(eye.position() + eye.forward() * 10);
    // A plain StageActor without the test's answers, straight ahead at depth 10 and in the
    // soldiers' list. It is nearer than each target in view and still must not be aimed at.
    stage->redManEnemies.push_back(mark->addComponent<StageActor>());

    struct Step {
        const char* what;
        bool launcherAlive, nearAlive, farAlive;
        AutoplayTargetDummy* expected;  // null: nothing to aim at
    };
    // Each step removes the target chosen before it, so the four steps walk down the order of
    // preference to nothing.
    const Step steps[] = {
        {"a launcher before any soldier", true, true, true, launcher},
        {"the nearest soldier", false, true, true, near},
        {"the other soldier once the nearest died", false, false, true, far},
        {"nothing behind the camera or at a placement", false, false, false, nullptr},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        launcher->alive = s.launcherAlive;
        near->alive = s.nearAlive;
        far->alive = s.farAlive;
        Vector2 aim;
        // No frame runs between the steps, so the camera and actors stay put and the answer
        // depends only on the flags just set.
        const bool found = player.aimPoint(aim);
        ASSERT_EQ(found, s.expected != nullptr);
        if (s.expected) {
            EXPECT_NEAR(aim.x, screenOf(s.expected).x, 0.5f);
            EXPECT_NEAR(aim.y, screenOf(s.expected).y, 0.5f);
        }
    }
    // The soldier behind was alive all along, so the last step found nothing because of where it
    // stood, not because it was dead.
    EXPECT_TRUE(behind->alive);

    // With a target the finger goes down and stays; with none it lifts after a short while.
    launcher->alive = true;
    // 0.1 seconds is six frames, enough for the finger to go down on the launcher.
    playUntil(
        game, player, [] { return false; }, 0.1);
    EXPECT_EQ(player.situation(), AutoPlayer::Situation::Aiming);
    EXPECT_EQ(Input::touchCount(), 1);
    launcher->alive = false;
    // Three frames more than the player's own delay, which also covers a frame lost when playUntil
    // cuts the seconds down to whole frames.
    playUntil(
        game, player, [] { return false; }, (AutoPlayer::liftAfterFrames + 3) / 60.0);
    EXPECT_EQ(Input::touchCount(), 0);
    game.stop();
}
