// The strike as the button starts it: the stage's pause, the camera and copter moves, slow motion in scaled time,
// the return to play and what it consumes; and the presses that must do nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "airstrike/AirstrikeScene.h"
#include "platform/time/Scheduler.h"
#include "platform/ui/UiEventSystem.h"
#include "support/ExpectNear.h"

namespace rl::test::airstrike {
namespace {

// The camera's local position at the end of the pull-back: slightly to the side, up, and back
// along negative z.
const Vector3 pulledBack{1.25f, 3, -8.7f};

float outCubic(double t) {
    const double u = std::min(t, 1.0) - 1;
    return static_cast<float>(u * u * u + 1);
}

using rl::test::expectNear;

// An unlocked level with one soldier in its first stage, played up to its Active state.
bool readyToStrike(StrikeScene& w, const std::string& fields = "") {
    // The unlock comes before the load so that the level is set up with strikes allowed, and the
    // soldier is placed before the stage starts. The fields are spliced into the level's JSON,
    // which is why callers begin them with a comma.
    w.game->airstrikeUnlocked = 1;
    if (!w.load(fields)) return false;
    w.soldier({30, 0, 40});
    return w.startActive();
}

}  // namespace

TEST(Strike, APressPausesTheStageMovesCameraAndCopterAndRunsSlowMotionInScaledTime) {
    StrikeScene w;
    ASSERT_TRUE(readyToStrike(w, R"(, "initialAirstrikesCount": 2)")) << w.s.problems;
    ASSERT_EQ(w.game->airstrikesAvailable, 2);
    Transform& cam = w.s.mainCamera->transform();
    ASSERT_EQ(cam.localPosition(), Vector3::zero());
    const Vector3 rigAtPress = w.s.rig->transform().position();
    // Both clocks are noted at the press because slow motion drives them apart: the strike's steps
    // are due in game time, while a player waits in real time.
    const double real0 = Time::unscaledTimeAsDouble();
    const double game0 = Time::timeAsDouble();

    w.game->onAirStrike();
    EXPECT_EQ(w.stage()->stageState, StageState::Airstrike);
    EXPECT_FALSE(w.canvas->activeSelf());
    EXPECT_FALSE(w.s.crosshair->activeSelf());
    EXPECT_TRUE(w.mainRotor->enabled());
    EXPECT_TRUE(w.tailRotor->enabled());

    struct Change {
        double real, game;
        float scale, fixedStep;
    };
    // Each change of the time scale is recorded with both clocks and the physics step, then
    // compared with the expected schedule after the loop.
    std::vector<Change> changes;
    float scale = Time::timeScale();
    double sampled = 0;
    bool copterChecked = false;
    // The cap of 2000 frames turns a strike that never ends into a failed assertion after the loop
    // instead of a hang.
    for (int i = 0; i < 2000 && w.level->isAirstrikeRunning(); ++i) {
        w.frame();
        const double game = Time::timeAsDouble() - game0;
        if (Time::timeScale() != scale) {
            scale = Time::timeScale();
            changes.push_back({Time::unscaledTimeAsDouble() - real0, game, scale, Time::fixedDeltaTime()});
        }
        // The pull-back, local to the rig, sampled before the first rocket lands and kicks the camera.
        for (double at : {1.0, 1.9})
            if (sampled < at && game >= at) {
                // Storing the frame's own game time, which is at or past the mark, makes each mark
                // sample once. At 1.0 s the curve is at 1.0 / 3.45 = 0.29, so the camera should
                // have covered about 0.64 of the way.
                sampled = game;
                expectNear(cam.localPosition(), pulledBack * outCubic(game / 3.45), 1e-3f);
            }
        if (!copterChecked && !w.rockets[0]->launches.empty()) {
            copterChecked = true;
            // The salvo leaves when the copter has turned sideways, 0.1 + 0.4 s after the press.
            EXPECT_NEAR(w.rockets[0]->launches[0].gameTime - game0, 0.5, 1.0 / 60 + 1e-4);
            expectNear(w.copter->transform().localEulerAngles(), {0, 90, 0}, 0.01f);
        }
        // Asked again after the frame, because the strike may have ended within it and the stage
        // may rightly be Active by now.
        if (w.level->isAirstrikeRunning()) {
            EXPECT_EQ(w.stage()->stageState, StageState::Airstrike);
            // The rig must not drift at all during the strike, hence the exact comparison with its
            // position at the press.
            EXPECT_EQ(w.s.rig->transform().position(), rigAtPress);
        }
    }
    ASSERT_FALSE(w.level->isAirstrikeRunning());
    EXPECT_TRUE(copterChecked);

    ASSERT_EQ(changes.size(), 3u);
    const float scales[] = {0.25f, 0.5f, 1};
    const double gameAt[] = {2, 2.9, 3.2};
    // Game seconds are divided by the scale they ran at: 0.9 s at 0.25 takes 3.6 s and 0.3 s at
    // 0.5 takes 0.6 s, so the changes fall at 2, 5.6 and 6.2 real seconds.
    const double realAt[] = {2, 2 + 0.9 / 0.25, 2 + 0.9 / 0.25 + 0.3 / 0.5};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(changes[i].scale, scales[i]);
        // The physics step shrinks with the scale, to 0.005, 0.01 and then 0.02 again, so physics
        // keeps the same number of steps per real second.
        EXPECT_FLOAT_EQ(changes[i].fixedStep, 0.02f * scales[i]);
        EXPECT_NEAR(changes[i].game, gameAt[i], 1.0 / 60 + 1e-4);
        EXPECT_NEAR(changes[i].real, realAt[i], 2.0 / 60);
    }
    // Back in play 0.1 + 0.4 s after the end of slow motion.
    EXPECT_NEAR(Time::timeAsDouble() - game0, 3.7, 1.0 / 60 + 1e-4);
    EXPECT_EQ(w.stage()->stageState, StageState::Active);
    expectNear(w.copter->transform().localEulerAngles(), Vector3::zero(), 0.01f);
    EXPECT_FALSE(w.mainRotor->enabled());
    EXPECT_FALSE(w.tailRotor->enabled());
    EXPECT_TRUE(w.s.crosshair->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);

    // One of the two granted strikes is left, the charge reads empty and the panel is back.
    EXPECT_EQ(w.game->airstrikesAvailable, 1);
    EXPECT_FLOAT_EQ(w.game->airstrikeFillCounter, 0);
    EXPECT_TRUE(w.canvas->activeSelf());
    EXPECT_FLOAT_EQ(w.fill->fillAmount(), 0);
    EXPECT_EQ(w.counter->text, "1");
    EXPECT_TRUE(w.bwIcon->activeSelf());
    EXPECT_FALSE(w.strikeIcon->activeSelf());

    w.runGame(0.4);  // the camera is home and the stage travels again
    expectNear(cam.localPosition(), Vector3::zero(), 1e-4f);
    EXPECT_NE(w.s.rig->transform().position(), rigAtPress);
}

TEST(Strike, APressOnlyStrikesWhileTheStageIsActiveOrCirclingItsEnd) {
    struct Case {
        StageState state;
        bool strikes;
    };
    for (const Case& c :
         {Case{StageState::Idle, false}, Case{StageState::Starting, false}, Case{StageState::WaitingToComplete, false},
          Case{StageState::Finished, false}, Case{StageState::Airstrike, false}, Case{StageState::EndLoop, true},
          Case{StageState::Active, true}}) {
        SCOPED_TRACE(enumName(c.state));
        StrikeScene w;
        ASSERT_TRUE(readyToStrike(w)) << w.s.problems;
        w.grant(1);
        // The state is forced on a stage that is otherwise ready, with a strike granted, so the
        // state alone decides whether the press is accepted.
        w.stage()->stageState = c.state;
        w.game->onAirStrike();
        Scheduler& scheduler = w.s.engine.scheduler();
        // A pending startSlowmo call is the earliest sign of an accepted press, visible before any
        // frame has run.
        EXPECT_EQ(scheduler.isInvoking(w.level, "startSlowmo"), c.strikes);
        EXPECT_EQ(w.level->isAirstrikeRunning(), c.strikes);
        EXPECT_EQ(w.canvas->activeSelf(), !c.strikes);
        EXPECT_EQ(w.s.crosshair->activeSelf(), !c.strikes);
        // For the Airstrike case the state reads the same either way, so there only the checks
        // above can show that the press was refused.
        EXPECT_EQ(w.stage()->stageState, c.strikes ? StageState::Airstrike : c.state);
        if (c.strikes) continue;
        // Four seconds outlast the 3.7 s of a full strike, so anything a refused press had
        // scheduled would show by now.
        w.runGame(4);
        EXPECT_FLOAT_EQ(Time::timeScale(), 1);
        EXPECT_EQ(w.game->airstrikesAvailable, 1);
        EXPECT_TRUE(w.rockets[0]->launches.empty());
    }
}

TEST(Strike, ASecondPressWhileAStrikeRunsStartsNothingEvenWhenANewStageIsAlreadyActive) {
    StrikeScene w;
    ASSERT_TRUE(readyToStrike(w, R"(, "initialAirstrikesCount": 2)")) << w.s.problems;
    w.game->onAirStrike();
    w.runGame(1);
    // With the stage Active again, its state no longer blocks a press; only the strike still
    // running can.
    w.stage()->stageState = StageState::Active;  // as a stage that took over during the strike
    w.level->activateAirstrikeUI(false, 0);
    w.game->onAirStrike();
    // An accepted press would have put the stage back into Airstrike.
    EXPECT_EQ(w.stage()->stageState, StageState::Active);
    ASSERT_TRUE(w.runStrikeToEnd());
    // Two were granted and one is left, so the second press consumed nothing.
    EXPECT_EQ(w.game->airstrikesAvailable, 1);
    for (const RecordingRocket* r : w.rockets)
        EXPECT_EQ(r->launches.size(), 1u);
}

TEST(Strike, ALevelWonOrLostDuringTheStrikeKeepsItsOwnEnding) {
    // The last field is the time scale expected after the strike: 1 when the copter is lost, and
    // 0.1 when the level is won, because the completion's slow motion has to survive.
    struct Case {
        const char* name;
        bool won;
        LevelState state;
        StageState stageState;
        float timeScaleAfter;
    };
    for (const Case& c : {Case{"copter destroyed", false, LevelState::CopterDestroyed, StageState::CopterDestroyed, 1},
                          Case{"last stage ended", true, LevelState::EndLevel, StageState::Finished, 0.1f}}) {
        SCOPED_TRACE(c.name);
        StrikeScene w;
        ASSERT_TRUE(readyToStrike(w)) << w.s.problems;
        w.grant(1);
        w.game->onAirStrike();
        // One second in, the salvo has left at 0.5 s but the strike's slow motion, due at 2 s, has
        // not begun, so the level ends with those steps still ahead.
        w.runGame(1);
        if (c.won) {
            w.level->stageEnded();
            LevelScene::setTimeScale(0.1f);  // the completion's slow motion
        } else {
            w.level->onCopterDestroed();
        }
        w.copterScript->setPropellers(true, 0.3f);  // the ending spins the rotors its own way
        ASSERT_EQ(w.level->levelState, c.state);
        ASSERT_TRUE(w.runStrikeToEnd());
        w.runGame(0.5);
        EXPECT_EQ(w.stage()->stageState, c.stageState);
        EXPECT_FALSE(w.s.crosshair->activeSelf());
        EXPECT_FALSE(w.canvas->activeSelf());
        // A strike that returns to play switches the rotors off; here they must stay as the ending
        // set them.
        EXPECT_TRUE(w.mainRotor->enabled());
        EXPECT_FLOAT_EQ(Time::timeScale(), c.timeScaleAfter);
        // The strike is paid for even though the level ended under it: one was granted and none is
        // left.
        EXPECT_EQ(w.game->airstrikesAvailable, 0);
        EXPECT_FLOAT_EQ(w.game->airstrikeFillCounter, 0);
    }
}

TEST(AirstrikeButton, WithNothingAvailableAndNoVideoThePressOnlyFlashesTheWarning) {
    StrikeScene w;
    ASSERT_TRUE(readyToStrike(w)) << w.s.problems;
    // No initialAirstrikesCount was passed and nothing was granted, so the level is unlocked but
    // has no strike to spend.
    ASSERT_EQ(w.game->airstrikesAvailable, 0);
    w.game->onAirStrike();
    EXPECT_TRUE(w.notReady->gameObject()->activeSelf());
    w.runGame(0.2);
    EXPECT_NEAR(w.notReady->color.r, 1, 1e-3f);
    EXPECT_NEAR(w.notReady->color.g, 0, 1e-3f);
    EXPECT_NEAR(w.notReady->color.b, 0, 1e-3f);
    EXPECT_NEAR(w.notReady->color.a, 1, 1e-3f);
    w.runGame(1);
    // InCirc covers 1 - sqrt(1 - t * t) of its way, so at half time only 0.13 of the fade is done
    // and alpha is still about 0.87.
    EXPECT_GT(w.notReady->color.a, 0.5f);  // InCirc: slow to start fading
    w.runGame(1.05);
    EXPECT_NEAR(w.notReady->color.a, 0, 1e-4f);
    // Only alpha fades; the colour stays red to the end.
    EXPECT_NEAR(w.notReady->color.r, 1, 1e-3f);

    // No rewarded video was begun, and neither time nor the stage was touched.
    EXPECT_EQ(w.game->currentRewardedAdContext, RewardedAdContext::None);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_EQ(w.stage()->stageState, StageState::Active);
    EXPECT_FALSE(w.level->isAirstrikeRunning());
}

TEST(AirstrikeButton, HoldingTheButtonHoldsTheGunAndTheTapStrikes) {
    StrikeScene w;
    ASSERT_TRUE(readyToStrike(w)) << w.s.problems;
    w.grant(1);
    w.runGame(3.5);  // the panel has slid in
    Vector2 at;
    ASSERT_TRUE(w.s.systems.uiEvents().clickPointOf(*w.button->gameObject(), at));

    // The finger goes down and up under the same id and at the same point, with a frame after each
    // so that the UI handles them one at a time.
    Input::state().touchDown(3, at);
    w.frame();
    EXPECT_TRUE(w.game->isAistrikeButtonPressed);
    // Touching down only holds the gun. The strike waits for the release that completes the tap,
    // and the hold is cleared in that same frame.
    EXPECT_FALSE(w.level->isAirstrikeRunning());
    Input::state().touchUp(3, at);
    w.frame();
    EXPECT_FALSE(w.game->isAistrikeButtonPressed);
    EXPECT_TRUE(w.level->isAirstrikeRunning());
    EXPECT_EQ(w.stage()->stageState, StageState::Airstrike);
}

}  // namespace rl::test::airstrike
