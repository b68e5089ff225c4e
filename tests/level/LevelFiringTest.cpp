/*
 * Drives the level's aiming and firing through touches, mouse and pad stick, and reads the results
 * from the recorders of FiringTestLevel. A press stores the offset between finger and crosshair, a
 * drag moves the crosshair by it, and a ray through the crosshair finds the point and object to
 * shoot at. While isShooting holds, the shots themselves come from stepped frames, so a test that
 * only sends touches records aims but no shots. The last test ties the time since the last shot to
 * the end of a stage.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/LevelTestScene.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "support/ExpectNear.h"
#include "support/ScopedAccessibility.h"

namespace rl::test::levels {
namespace {

using rl::test::expectNear;

// A level that plays without its stages travelling: the rig stays at the origin looking along +z, with a wall
// 20 m ahead that every ray through the screen hits.
struct FiringWorld {
    LevelScene s;
    GameObject* wall = nullptr;

    // Sets the Active state by hand instead of calling startLevel, which keeps the rig from
    // travelling. The state is set only after the first frame, once the level has its camera.
    // False means that the template did not load or that its root is not a FiringTestLevel.
    bool setUpLevel(const char* levelType = "Common") {
        if (!s.load(firingLevelJson(levelType, {StageLayout{}}))) return false;
        s.frame();  // start() takes the main camera
        s.level->levelState = LevelState::Active;
        s.crosshair->setActive(true);
        s.crosshair->transform().setPosition({540, 800, 0});
        wall = s.scene.createObject("Wall");
        wall->transform().setPosition({0, 0, 20});
        wall->addComponent<BoxCollider>()->size = {400, 400, 1};
        PhysicsWorld::instance().syncTransforms();  // the new size reaches the world before the first tick
        return s.firing != nullptr;
    }
    Vector3 crosshair() const { return s.level->focalPosition(); }
};
// The world is a separate base so that a test can also build fresh ones of its own, one for each
// level type or case.
struct Firing : testing::Test, FiringWorld {};
using Crosshair = Firing;
using NoShootTimer = Firing;

}  // namespace

// --- the crosshair --------------------------------------------------------------------------------------------------

TEST_F(Crosshair, AFingerDownKeepsTheCrosshairAndADragMovesItByTheFingersMovement) {
    ASSERT_TRUE(setUpLevel()) << s.problems;
    s.level->HandleTouch(0, {900, 300, 0}, TouchPhase::Began);
    expectNear(crosshair(), {540, 800, 0}, 1e-3f);
    // The delta is finger minus crosshair: 900 - 540 = 360 and 300 - 800 = -500. The move then
    // places the crosshair at finger minus delta: 950 - 360 = 590 and 350 + 500 = 850.
    expectNear(s.level->focalTouchDelta, {360, -500, 0}, 1e-3f);
    EXPECT_TRUE(s.level->isShooting);
    s.level->HandleTouch(0, {950, 350, 0}, TouchPhase::Moved);
    expectNear(crosshair(), {590, 850, 0}, 1e-3f);
}

TEST_F(Crosshair, ALimitHoldsTheCrosshairAndReTakesTheDeltaAgainstItsOldPosition) {
    ASSERT_TRUE(setUpLevel()) << s.problems;
    ASSERT_FLOAT_EQ(s.level->maxFPX, 1026);
    s.crosshair->transform().setPosition({1020, 800, 0});
    s.level->HandleTouch(0, {1050, 800, 0}, TouchPhase::Began);
    struct Step {
        float fingerX;
        float crosshairX;
        float deltaX;
    };
    // The press leaves a delta of 30. Moving to 1100 asks for 1070, which is held at 1026, and the
    // delta becomes 1100 - 1020 = 80, measured from where the crosshair was before the move. The
    // same finger position therefore gives 1020 the next time, and 1090 gives 1010.
    for (const Step& step : {Step{1100, 1026, 80}, Step{1100, 1020, 80}, Step{1090, 1010, 80}}) {
        SCOPED_TRACE(step.fingerX);
        s.level->HandleTouch(0, {step.fingerX, 800, 0}, TouchPhase::Moved);
        EXPECT_FLOAT_EQ(crosshair().x, step.crosshairX);
        EXPECT_FLOAT_EQ(s.level->focalTouchDelta.x, step.deltaX);
    }
}

// The last case goes past both limits at once. If y used a delta re-taken while x was clamped, it
// would come to -5000 + 5800 = 800 and stay where it was instead of stopping at 96.
TEST_F(Crosshair, EachAxisClampsToItsOwnLimitsWithTheDeltaTakenAtEntry) {
    ASSERT_TRUE(setUpLevel()) << s.problems;
    // 1080 x 1920: x within 54..1026, y within 96..1593.6.
    struct Case {
        Vector3 from, finger, to;
    };
    for (const Case& c :
         {Case{{540, 800, 0}, {-500, 800, 0}, {54, 800, 0}}, Case{{540, 800, 0}, {540, 5000, 0}, {540, 1593.6f, 0}},
          Case{{540, 800, 0}, {5000, -5000, 0}, {1026, 96, 0}}}) {
        s.crosshair->transform().setPosition(c.from);
        // Hitting a limit changes the delta, so each case has to start again from zero.
        s.level->focalTouchDelta = Vector3{};
        s.level->moveFocalToNewPos(c.finger);
        expectNear(crosshair(), c.to, 0.01f);
    }
}

// Firing and aiming are separate: lifting either finger ends the fire, and a move of the remaining
// one shifts the crosshair without starting it again. The 30 frames cover about 25 physics ticks
// in which a shot would have been recorded.
TEST_F(Crosshair, LiftingOneOfTwoFingersStopsTheFireWhileTheOtherStillAims) {
    ASSERT_TRUE(setUpLevel()) << s.problems;
    s.level->HandleTouch(0, {600, 900, 0}, TouchPhase::Began);
    s.level->HandleTouch(1, {700, 900, 0}, TouchPhase::Began);
    s.level->HandleTouch(1, {700, 900, 0}, TouchPhase::Ended);
    EXPECT_FALSE(s.level->isShooting);
    EXPECT_EQ(s.firing->weaponStops, 1);
    const Vector3 before = crosshair();
    s.level->HandleTouch(0, {650, 950, 0}, TouchPhase::Moved);
    EXPECT_NE(crosshair().x, before.x);
    EXPECT_FALSE(s.level->isShooting);
    s.frames(30);
    EXPECT_TRUE(s.firing->shots.empty());
}

TEST_F(Crosshair, TouchesAreIgnoredUnlessTheLevelIsActive) {
    ASSERT_TRUE(setUpLevel()) << s.problems;
    for (LevelState state : {LevelState::Idle, LevelState::EndLevel, LevelState::Fail}) {
        s.level->levelState = state;
        s.level->HandleTouch(0, {900, 300, 0}, TouchPhase::Began);
        s.level->HandleTouch(0, {950, 350, 0}, TouchPhase::Moved);
        EXPECT_FALSE(s.level->isShooting);
        expectNear(crosshair(), {540, 800, 0}, 1e-3f);
    }
}

// The press and the move each aim once, hence two records. A BackView level hands the copter the
// screen position, whereas the other two turn a gun to the world point hit by the ray; the ship's
// gun records into the same list.
TEST_F(Crosshair, AimingTurnsTheGunOfItsLevelTypeTowardsTheHitThroughTheCrosshair) {
    for (const char* type : {"Common", "BackView", "Boat"}) {
        SCOPED_TRACE(type);
        FiringWorld f;
        ASSERT_TRUE(f.setUpLevel(type)) << f.s.problems;
        f.s.level->HandleTouch(0, {540, 800, 0}, TouchPhase::Began);
        f.s.level->HandleTouch(0, {560, 820, 0}, TouchPhase::Moved);
        if (std::string(type) == "BackView") {
            ASSERT_EQ(f.s.firing->copterTurns.size(), 2u);
            expectNear(f.s.firing->copterTurns.back(), {560, 820, 0}, 1e-3f);
        } else {
            ASSERT_EQ(f.s.firing->gunAims.size(), 2u);
            EXPECT_NEAR(f.s.firing->gunAims.back().z, 19.5f, 0.01f);  // the wall's near face
        }
    }
}

// --- the fire -------------------------------------------------------------------------------------------------------

TEST_F(Firing, AHeldFingerFiresOnPhysicsTicksAtTheHitThroughTheCrosshair) {
    ASSERT_TRUE(setUpLevel()) << s.problems;
    s.level->HandleTouch(0, {540, 800, 0}, TouchPhase::Began);
    s.frames(60);  // 1 s: 50 physics ticks of 0.02 s
    // One shot per tick gives 50; the margin of one allows for where the ticks fall between
    // frames.
    EXPECT_GE(s.firing->shots.size(), 49u);
    EXPECT_LE(s.firing->shots.size(), 51u);
    ASSERT_FALSE(s.firing->shots.empty());
    EXPECT_EQ(s.firing->shots.back().target, wall);
    EXPECT_NEAR(s.firing->shots.back().pos.z, 19.5f, 0.01f);
    EXPECT_EQ(s.level->noShootTime, 0);
}

// Each obstacle is removed before the next is set up, so only one at a time can hold the fire
// back. The finger stays down throughout, and the last step shows that firing resumes without a
// new press.
TEST_F(Firing, NothingFiresWhileTheAirstrikeButtonIsHeldTheWeaponIsNotReadyOrTheRayMisses) {
    ASSERT_TRUE(setUpLevel()) << s.problems;
    s.level->HandleTouch(0, {540, 800, 0}, TouchPhase::Began);
    s.game->isAistrikeButtonPressed = true;
    s.frames(30);
    EXPECT_TRUE(s.firing->shots.empty());
    EXPECT_TRUE(s.level->isShooting);
    s.game->isAistrikeButtonPressed = false;
    s.firing->ready = false;
    s.frames(30);
    EXPECT_TRUE(s.firing->shots.empty());
    s.firing->ready = true;
    wall->setActive(false);
    s.frames(30);
    EXPECT_TRUE(s.firing->shots.empty());
    wall->setActive(true);
    s.frames(30);
    EXPECT_FALSE(s.firing->shots.empty());
}

TEST_F(Firing, TheEightiethShotClosesTheTutorialAndTheCounterStopsThere) {
    ASSERT_TRUE(setUpLevel()) << s.problems;
    s.game->tutorialState = 0;
    for (int i = 0; i < 79; ++i)
        s.level->Shoot({0, 0, 20}, wall);
    EXPECT_EQ(s.game->tutorialState, 0);
    s.level->Shoot({0, 0, 20}, wall);
    EXPECT_EQ(s.game->tutorialState, 1);
    s.level->Shoot({0, 0, 20}, wall);
    // The counter stays at 80 while the weapon goes on firing, so the 81st shot is still recorded.
    EXPECT_EQ(s.level->tutorShootsCounter, 80);
    EXPECT_EQ(s.firing->shots.size(), 81u);
}

TEST_F(Firing, TheEndLevelFireShootsAtItsTargetOnlyOnCommonLevels) {
    for (const char* type : {"Common", "BackView", "Boat"}) {
        SCOPED_TRACE(type);
        FiringWorld f;
        ASSERT_TRUE(f.setUpLevel(type)) << f.s.problems;
        f.s.level->endLevelShootObject = f.wall;
        f.s.level->levelState = LevelState::EndLevel;
        f.s.frames(10);
        const bool common = std::string(type) == "Common";
        EXPECT_EQ(f.s.firing->shots.empty(), !common);
        if (common) {
            // Ten frames hold at most nine physics ticks, so ten shots need a shot on every frame.
            EXPECT_GE(f.s.firing->shots.size(), 10u);
            EXPECT_EQ(f.s.firing->shots.front().target, f.wall);
        }
    }
}

TEST_F(Firing, TheMouseStandsInForAFingerWhenNoTouchIsDown) {
    ASSERT_TRUE(setUpLevel()) << s.problems;
    InputState& in = Input::state();
    // The input state is shared between tests, so it is cleared before use and again at the end.
    in.reset();
    in.mouseMove({900, 300});
    in.mouseButton(true);
    s.frame();
    EXPECT_TRUE(s.level->isShooting);
    expectNear(crosshair(), {540, 800, 0}, 1e-3f);
    in.mouseMove({950, 350});
    s.frame();
    expectNear(crosshair(), {590, 850, 0}, 1e-3f);
    in.mouseButton(false);
    s.frame();
    EXPECT_FALSE(s.level->isShooting);
    in.reset();
}

// --- auto-fire ------------------------------------------------------------------------------------------------------

TEST_F(Firing, WithAutoFireAnAimOnATargetFiresWithoutAPressAndLeavingItStops) {
    enum class Aim { PadStick, MouseHover };
    struct Case {
        const char* what;
        Aim aim;
        int autoFire;
        const char* wallTag;  // what the ray through the crosshair hits
        bool fires;
    };
    const Case cases[] = {
        {"the stick on an incoming rocket", Aim::PadStick, 1, "thrownObject", true},
        {"the stick on plain scenery", Aim::PadStick, 1, "Untagged", false},
        {"the stick on a rocket, auto-fire off", Aim::PadStick, 0, "thrownObject", false},
        {"the mouse over a rocket", Aim::MouseHover, 1, "thrownObject", true},
        {"the mouse over scenery", Aim::MouseHover, 1, "Untagged", false},
        {"the mouse over a rocket, auto-fire off", Aim::MouseHover, 0, "thrownObject", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FiringWorld w;
        ASSERT_TRUE(w.setUpLevel()) << w.s.problems;
        AccessibilityOptions chosen;
        chosen.autoFire = c.autoFire;
        ScopedAccessibility options(chosen);
        // The wall fills the view, so the small aim movements below still hit it and its tag alone
        // decides whether there is a target.
        w.wall->setTag(c.wallTag);
        InputState& in = Input::state();
        in.reset();
        if (c.aim == Aim::PadStick) {
            in.padStick({0.4f, 0});
            w.s.frame();
            in.padStick({});
        } else {
            in.mouseMove({500, 700});
            w.s.frame();
            in.mouseMove({600, 900});
        }
        w.s.frame();
        EXPECT_EQ(w.s.level->isShooting, c.fires);
        if (c.aim == Aim::MouseHover) {
            // The crosshair sits under the pointer only while auto-fire lets the pointer aim.
            expectNear(w.crosshair(), c.autoFire ? Vector3{600, 900, 0} : Vector3{540, 800, 0}, 1e-3f);
        }
        // Off the target the gun stops, with nothing released.
        w.wall->setTag("Untagged");
        // This matters for the cases that were firing: the aim has not moved, only what it rests
        // on has changed.
        w.s.frame();
        EXPECT_FALSE(w.s.level->isShooting);
        in.reset();
    }
}

// --- the no-shoot timer ---------------------------------------------------------------------------------------------

TEST_F(NoShootTimer, AMetStageEndsTwoSecondsAfterTheLastShotOrAtOnceWhenTheFingerLifts) {
    ASSERT_TRUE(setUpLevel()) << s.problems;
    StageController& st = *s.stage(0);
    s.level->currentStageController = &st;
    st.stageState = StageState::Active;
    st.timeToCheck = 1000;  // the test sets the flag itself
    st.stageShouldEnd = true;
    s.level->Shoot({0, 0, 20}, wall);
    s.level->isShooting = false;
    // 115 frames are about 1.92 s, just short of the two seconds; the 10 after them bring it to
    // about 2.08 s. Firing was switched off above because another shot would restart the wait.
    s.frames(115);
    EXPECT_EQ(st.stageState, StageState::Active);
    s.frames(10);
    EXPECT_EQ(st.stageState, StageState::WaitingToComplete);

    FiringWorld f;
    ASSERT_TRUE(f.setUpLevel()) << f.s.problems;
    StageController& other = *f.s.stage(0);
    f.s.level->currentStageController = &other;
    other.stageState = StageState::Active;
    other.stageShouldEnd = true;
    f.s.level->HandleTouch(0, {540, 800, 0}, TouchPhase::Began);
    f.s.frames(5);
    EXPECT_EQ(other.stageState, StageState::Active);
    // No frame runs between the lift and the check, so the touch handler itself has to end the
    // stage.
    f.s.level->HandleTouch(0, {540, 800, 0}, TouchPhase::Ended);
    EXPECT_EQ(other.stageState, StageState::WaitingToComplete);
}

}  // namespace rl::test::levels
