/*
 * Takes a LevelController through its life: loading and wiring, enabling, state changes, stage
 * order, and the moves of the rig. Each test writes a level as JSON, loads it into a LevelScene
 * and then calls the controller or steps frames. Calls that reach the game controller show up as
 * counters, and analytics are read back from the file a ServiceHub writes. Tests about play first
 * run startAndReachActive, while tests of a single call set levelState by hand to skip the start
 * move. What the load reads, such as the player's level count or the airstrike stock, is set
 * before it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/CarrierScript.h"
#include "level/LevelTestScene.h"
#include "platform/graphics/RenderSettings.h"
#include "platform/services/LogCapture.h"
#include "platform/services/ServiceHub.h"
#include "platform/services/TempDir.h"
#include "support/ExpectNear.h"

namespace rl::test::levels {
namespace {

using rl::test::expectNear;

// Lines of analytics.ndjson whose event name is `name`.
std::vector<Json> analyticsEvents(const TempDir& dir, const std::string& name) {
    // Keeps the events in file order and skips lines that don't parse, aren't objects or have no
    // name, so an empty text gives an empty list.
    std::vector<Json> out;
    const std::string text = TempDir::read(dir / ServiceHub::analyticsFileName);
    size_t begin = 0;
    while (begin < text.size()) {
        size_t end = text.find('\n', begin);
        // A last line without a newline still counts: its end becomes the text size, and begin
        // then moves past it, which stops the loop.
        if (end == std::string::npos) end = text.size();
        if (std::optional<Json> line = Json::parse(text.substr(begin, end - begin)))
            if (line->isObject() && line->contains("name") && (*line)["name"].asString() == name) out.push_back(*line);
        begin = end + 1;
    }
    return out;
}

// The inactive soldier and the blue one are there to be told apart: the first must be left out,
// and the second belongs to the allies.
const std::string soldiers = R"({"name": "Squad", "children": [
    {"name": "Red1", "tag": "redman", "components": [{"type": "StageTestActor", "stageAsset": 1}]},
    {"name": "Red2", "tag": "redman", "components": [{"type": "StageTestActor", "stageAsset": 2}]},
    {"name": "Sleeping", "tag": "redman", "active": false, "components": [{"type": "StageTestActor", "stageAsset": 1}]},
    {"name": "Blue1", "tag": "blueman", "components": [{"type": "StageTestActor", "stageAsset": 2}]}]})";

// Two list entries without enclosing brackets, ready to be spliced into the level's props.
const std::string twoProps = R"({"name": "Tower", "components": [{"type": "StageTestActor", "stageAsset": 2}]},
    {"name": "Tank", "components": [{"type": "StageTestActor", "stageAsset": 1}]})";

}  // namespace

// --- creation -------------------------------------------------------------------------------------------------------

TEST(LevelCreation, CrosshairLimitsAreFractionsOfTheScreen) {
    // The limits work out as 5 % and 95 % of the width and 5 % and 83 % of the height: 540 * 0.05
    // = 27, 540 * 0.95 = 513, 960 * 0.05 = 48 and 960 * 0.83 = 796.8. Doubling the screen doubles
    // all four.
    struct Case {
        int w, h;
        float minX, maxX, minY, maxY;
    };
    // The default screen last, so later tests find it as it was.
    for (const Case& c : {Case{540, 960, 27, 513, 48, 796.8f}, Case{1080, 1920, 54, 1026, 96, 1593.6f}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        LevelScene s(c.w, c.h);
        ASSERT_TRUE(s.load(levelJson("Common", {StageLayout{}}))) << s.problems;
        EXPECT_FLOAT_EQ(s.level->minFPX, c.minX);
        EXPECT_FLOAT_EQ(s.level->maxFPX, c.maxX);
        EXPECT_FLOAT_EQ(s.level->minFPY, c.minY);
        EXPECT_FLOAT_EQ(s.level->maxFPY, c.maxY);
    }
}

TEST(LevelCreation, StagesAreNumberedByTheirChildOrder) {
    // Stages authored as "Second" then "First": play order is child order, whatever the names say.
    StageLayout a, b;
    a.name = "Second";
    b.name = "First";
    LevelScene s;
    ASSERT_TRUE(s.load(levelJson("Common", {a, b}))) << s.problems;
    ASSERT_EQ(s.level->stageCount(), 2);
    EXPECT_EQ(s.level->stages[0].get(), s.find("Stages/Second"));
    EXPECT_EQ(s.level->stages[1].get(), s.find("Stages/First"));
    // Stage numbers count from 1, while the stages list and currentStageIndex count from 0.
    EXPECT_EQ(s.stage(0)->stageNumber, 1);
    EXPECT_EQ(s.stage(1)->stageNumber, 2);
    EXPECT_EQ(s.stage(0)->levelController.get(), s.level);
    EXPECT_EQ(s.stage(1)->stageState, StageState::Idle);
}

TEST(LevelCreation, AChildWithoutAStageIsReportedAndNotPlayed) {
    // Created before the load, because the missing stage is reported while the level loads.
    LogCapture log;
    LevelScene s;
    const std::string json = levelJson("Common", {StageLayout{}});
    // A bare object among the stages.
    std::string withStray = json;
    // The stray goes in ahead of Stage1, so if it were counted, Stage1 would become number 2 and
    // the check below would fail.
    withStray.insert(withStray.find(R"({"name": "Stage1")"), R"({"name": "Stray"}, )");
    ASSERT_TRUE(s.load(withStray)) << s.problems;
    ASSERT_EQ(s.level->stageCount(), 1);
    EXPECT_EQ(s.stage(0)->stageNumber, 1);
    EXPECT_TRUE(log.contains("Level/Stages/Stray: StageController: missing"));
}

TEST(LevelCreation, GathersSoldiersAndPropsAndWiresThemToTheLevel) {
    LevelScene s;
    // The props argument ends up under "Props" and the children argument directly under the level,
    // hence the two kinds of paths below.
    ASSERT_TRUE(s.load(levelJson("Common", {StageLayout{}, StageLayout{}}, "", twoProps, soldiers))) << s.problems;
    LevelController& level = *s.level;

    ASSERT_EQ(level.destroyableBuildingsObjects.size(), 2u);
    EXPECT_EQ(level.destroyableBuildingsObjects[0].get(), s.find("Props/Tower"));
    EXPECT_EQ(level.destroyableBuildingsObjects[1].get(), s.find("Props/Tank"));
    // Only active soldiers are found by their tags.
    ASSERT_EQ(level.enemiesArray.size(), 2u);
    // enemiesArray holds components, so their objects are compared, while alliesArray holds the
    // objects themselves.
    EXPECT_EQ(level.enemiesArray[0]->gameObject(), s.find("Squad/Red1"));
    EXPECT_EQ(level.enemiesArray[1]->gameObject(), s.find("Squad/Red2"));
    ASSERT_EQ(level.alliesArray.size(), 1u);
    EXPECT_EQ(level.alliesArray[0].get(), s.find("Squad/Blue1"));

    for (const char* path : {"Props/Tower", "Props/Tank", "Squad/Red1", "Squad/Red2", "Squad/Blue1"})
        EXPECT_EQ(s.find(path)->getComponent<StageActor>()->levelController.get(), &level) << path;
    // A soldier that is inactive at load gets no link to the level, so code that switches one on
    // later can't count on levelController being set.
    EXPECT_FALSE(s.find("Squad/Sleeping")->getComponent<StageActor>()->levelController);
}

TEST(LevelCreation, SetsTheFogHidesTheEndCameraAndStartsIdleAtTheNarrowView) {
    LevelScene s;
    const std::string endCam = R"({"name": "EndCam", "components": [{"type": "Camera"}]})";
    // The extra fields begin with a comma because they follow fields that levelJson has already
    // written.
    ASSERT_TRUE(s.load(levelJson(
        "Common", {StageLayout{}},
        R"(, "endLevelCamera": "@EndCam", "fogColor": [0.1, 0.2, 0.3, 1], "minMainCameraFOV": 55)", "", endCam)))
        << s.problems;
    EXPECT_EQ(s.level->levelState, LevelState::Idle);
    // The view starts at minMainCameraFOV, here 55, before any camera has been taken.
    EXPECT_FLOAT_EQ(s.level->currentMainCmaeraFOV, 55);
    EXPECT_FLOAT_EQ(RenderSettings::fogColor.g, 0.2f);
    Camera* cam = s.find("EndCam")->getComponent<Camera>();
    EXPECT_FLOAT_EQ(cam->depth, -10);
    EXPECT_FALSE(cam->gameObject()->activeSelf());
    // The fog colour was written to static settings and would carry over into later tests.
    RenderSettings::reset();
}

TEST(LevelCreation, TakesTheMainCameraAndHidesItBeforeTheFirstFrame) {
    LevelScene s;
    ASSERT_TRUE(s.load(levelJson("Common", {StageLayout{}}))) << s.problems;
    // The load leaves mainCamera empty and the first frame fills it, so whatever needs the camera
    // has to run a frame first.
    EXPECT_FALSE(s.level->mainCamera);
    s.frame();
    EXPECT_EQ(s.level->mainCamera.get(), s.mainCamera);
    EXPECT_FALSE(s.mainCamera->gameObject()->activeSelf());
}

// --- enabling -------------------------------------------------------------------------------------------------------

TEST(LevelEnabling, AirstrikeGrantsFollowTheLevelType) {
    // Each row is one level start, with the stock at 5 and the fill at 0.25 beforehand. Only
    // Common levels touch airstrikes: an airstrike level unlocks them once if they are still
    // locked, and an initial count above zero replaces the stock and sets the fill to 1.
    struct Case {
        const char* type;
        bool airstrikeLevel;
        int unlockedBefore;
        int initialCount;
        int expectUnlockCalls;
        bool expectUnlocked;
        int expectAvailable;
        float expectFill;
    };
    // In the fifth row an initial count of 2 turns a stock of 5 into 2, even though airstrikes
    // stay locked. The last two rows ask for both an unlock and a stock, and their level types
    // ignore both.
    const Case cases[] = {
        {"Common", true, 0, 0, 1, true, 5, 0.25f},   // introduced here: unlocked and saved
        {"Common", true, 1, 0, 0, true, 5, 0.25f},   // already open: no second unlock
        {"Common", false, 1, 0, 0, true, 5, 0.25f},  // open from earlier levels
        {"Common", false, 0, 0, 0, false, 5, 0.25f},
        {"Common", false, 0, 2, 0, false, 2, 1},  // initial stock replaces whatever was held
        {"BackView", true, 0, 2, 0, false, 5, 0.25f},
        {"Boat", true, 0, 2, 0, false, 5, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + (c.airstrikeLevel ? " airstrike level" : "") + " unlocked " +
                     std::to_string(c.unlockedBefore) + " initial " + std::to_string(c.initialCount));
        LevelScene s;
        // These values go in before the load, because the load itself enables the level and makes
        // the grants.
        s.game->airstrikeUnlocked = c.unlockedBefore;
        s.game->airstrikesAvailable = 5;
        s.game->airstrikeFillCounter = 0.25f;
        const std::string fields = std::string(R"(, "isAirstrikeLevel": )") + (c.airstrikeLevel ? "true" : "false") +
                                   R"(, "initialAirstrikesCount": )" + std::to_string(c.initialCount);
        ASSERT_TRUE(s.load(levelJson(c.type, {StageLayout{}}, fields))) << s.problems;
        EXPECT_EQ(s.game->unlockAirstrikeCalls, c.expectUnlockCalls);
        EXPECT_EQ(s.level->isAirstrikeUnlocked, c.expectUnlocked);
        EXPECT_EQ(s.game->airstrikesAvailable, c.expectAvailable);
        EXPECT_FLOAT_EQ(s.game->airstrikeFillCounter, c.expectFill);
        EXPECT_EQ(s.level->KillLabelPrefab, "prefabs/kill_label");
    }
}

TEST(LevelEnabling, ACarrierPlacesTheStartCameraTheRigAndTurnsTheLight) {
    // The carrier points at its own children by path, so the two poses are told apart by which
    // child they come from: Cam for the start camera, Copter for the rig.
    const std::string carrier = R"({"name": "Carrier", "components": [{"type": "CarrierScript",
        "CameraPosition": "@Carrier/Cam", "copterPosition": "@Carrier/Copter"}], "children": [
        {"name": "Cam", "transform": {"position": [5, 6, 7], "euler": [10, 40, 0]}},
        {"name": "Copter", "transform": {"position": [1, 2, 3], "euler": [0, 70, 0]}}]})";
    const std::string fields = R"(, "carrierScript": "@Carrier")";
    {
        LevelScene s;
        GameObject* light = s.scene.createObject("Directional Light");
        // Pitch and roll are given values of their own to show that only the yaw is replaced.
        light->transform().setEulerAngles({50, 0, 3});
        ASSERT_TRUE(s.load(levelJson("Common", {StageLayout{}}, fields, "", carrier))) << s.problems;
        expectNear(s.startCamera->transform().position(), {5, 6, 7}, 1e-3f);
        EXPECT_NEAR(s.startCamera->transform().eulerAngles().y, 40, 1e-3);
        expectNear(s.rig->transform().position(), {1, 2, 3}, 1e-3f);
        EXPECT_NEAR(s.rig->transform().eulerAngles().y, 70, 1e-3);
        const Vector3 e = light->transform().eulerAngles();
        EXPECT_NEAR(e.x, 50, 1e-3);
        // Cam's yaw of 40 less 11 is 29.
        EXPECT_NEAR(e.y, 29, 1e-3);  // start camera's yaw - 11
        EXPECT_NEAR(e.z, 3, 1e-3);
    }
    {
        // The same carrier in a scene without a sun: the load still succeeds and the rig is still
        // placed, and the missing light is only logged.
        LogCapture log;
        LevelScene s;
        ASSERT_TRUE(s.load(levelJson("BackView", {StageLayout{}}, fields, "", carrier))) << s.problems;
        expectNear(s.rig->transform().position(), {1, 2, 3}, 1e-3f);
        // Matches the logged text letter for letter, spelling included.
        EXPECT_TRUE(log.contains("No idrectional light"));
        EXPECT_TRUE(log.contains("EnableLevel"));
    }
}

// --- level state ----------------------------------------------------------------------------------------------------

TEST(LevelState, EachNewStateHasItsEffectsThenIsStored) {
    // One transition per row, with the effects it must have. Entering the state the level is
    // already in does nothing, which keeps a repeated loss from being reported twice, yet a fail
    // after a lost copter still counts.
    struct Case {
        LevelState from, to;
        bool crosshairAfter;  // the crosshair starts shown
        int copterDestroyedCalls, levelFailCalls;
        bool firstStageEnabled;
    };
    const Case cases[] = {
        {LevelState::Idle, LevelState::Active, true, 0, 0, true},
        {LevelState::EndLevel, LevelState::Active, true, 0, 0, false},  // only from Idle does a stage start
        {LevelState::Active, LevelState::EndLevel, false, 0, 0, false},
        {LevelState::Active, LevelState::CopterDestroyed, false, 1, 0, false},
        {LevelState::CopterDestroyed, LevelState::CopterDestroyed, true, 0, 0, false},
        {LevelState::Active, LevelState::Fail, false, 0, 1, false},
        {LevelState::Fail, LevelState::Fail, true, 0, 0, false},
        {LevelState::CopterDestroyed, LevelState::Fail, false, 0, 1, false},
        {LevelState::Active, LevelState::Idle, true, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(enumName(c.from) + " -> " + enumName(c.to));
        LevelScene s;
        ASSERT_TRUE(s.load(levelJson("Common", {StageLayout{}, StageLayout{}}))) << s.problems;
        // Written directly, so none of the effects of reaching this state are mixed into the
        // counts below.
        s.level->levelState = c.from;
        // Shown on purpose before the change, so a hidden crosshair afterwards is the work of
        // setLevelState.
        s.crosshair->setActive(true);
        s.level->setLevelState(c.to);
        EXPECT_EQ(s.level->levelState, c.to);
        EXPECT_EQ(s.crosshair->activeSelf(), c.crosshairAfter);
        EXPECT_EQ(s.game->copterDestroyedCalls, c.copterDestroyedCalls);
        EXPECT_EQ(s.game->levelFailCalls, c.levelFailCalls);
        // This flag tells that a stage has been enabled. The second stage must stay off in every
        // row.
        EXPECT_EQ(s.stage(0)->waitForSplineInitialisation, c.firstStageEnabled);
        EXPECT_FALSE(s.stage(1)->waitForSplineInitialisation);
        // Of the target states, only Active lets the player act.
        EXPECT_EQ(s.level->isLevelInteractable(), c.to == LevelState::Active);
    }
}

TEST(LevelLossPaths, ASecondLossInTheSameStateChangesNothing) {
    LevelScene s;
    ASSERT_TRUE(s.load(levelJson("Common", {StageLayout{}}))) << s.problems;
    ASSERT_TRUE(s.startAndReachActive());

    // The first call takes the level out of Active and hides the crosshair; the second finds the
    // state already set and returns without effects.
    s.level->onCopterDestroed();
    s.crosshair->setActive(true);  // whatever shows it again, a repeated loss leaves it alone
    s.level->onCopterDestroed();
    EXPECT_EQ(s.level->levelState, LevelState::CopterDestroyed);
    EXPECT_EQ(s.game->copterDestroyedCalls, 1);
    EXPECT_TRUE(s.crosshair->activeSelf());

    // A convoy loss after the copter's still moves the level on to Fail, but two of them make only
    // one fail call.
    s.level->onConvoyFail();
    s.level->onConvoyFail();
    EXPECT_EQ(s.level->levelState, LevelState::Fail);
    EXPECT_EQ(s.game->levelFailCalls, 1);
}

TEST(LevelLossPaths, TheRigIsNotMovedOnceTheCopterIsLost) {
    LevelScene s;
    ASSERT_TRUE(s.load(levelJson("Common", {StageLayout{}}))) << s.problems;
    ASSERT_TRUE(s.startAndReachActive());
    // Lets the stage run for a while first, so that there is a rig position under way to hold.
    s.frames(30);
    s.level->onCopterDestroed();
    const Vector3 held = s.rig->transform().position();
    s.frames(60);
    // The tolerance is zero: even a slight drift after the loss fails.
    expectNear(s.rig->transform().position(), held, 0);
}

// --- stage sequencing -----------------------------------------------------------------------------------------------

TEST(LevelSequencing, StagesRunInOrderAndTheLevelReportsCompletionOnceAfterTheLast) {
    // Declared before the hub, so it is destroyed after it and the folder outlives the service
    // that writes there.
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    ServiceHub hub({.dataDir = dir.path(), .clocks = {[] { return Time::timeAsDouble(); }, {}}});
    std::vector<LoggingHaptics::Pulse> pulses;
    hub.loggingHaptics().setRumble([&](float strength, int ms) { pulses.push_back({strength, ms}); });

    LevelScene s;
    // The event reports this number as its level, so it is checked as 7 at the end.
    s.player->overalLevelsCount = 7;
    ASSERT_TRUE(s.load(levelJson("Common", {StageLayout{}, StageLayout{}, StageLayout{}}))) << s.problems;
    ASSERT_TRUE(s.startAndReachActive(0));
    EXPECT_EQ(s.level->currentStageController.get(), s.stage(0));
    EXPECT_TRUE(s.crosshair->activeSelf());
    EXPECT_EQ(s.level->currentStageState, StageState::Idle);  // as startLevel found the first stage

    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE("stage " + std::to_string(i));
        ASSERT_EQ(s.level->currentStageIndex, i);
        // Later stages must not start early; each waits for the end of the one before it.
        for (int later = i + 1; later < 3; ++later)
            EXPECT_EQ(s.stage(later)->stageState, StageState::Idle);
        if (i > 0) {
            // The first stage is already active here, but the others have a start move to finish,
            // for which 600 frames are allowed.
            ASSERT_TRUE(s.runUntil([&] { return s.stage(i)->stageState == StageState::Active; }, 600));
        }
        s.frames(120);
        EXPECT_TRUE(analyticsEvents(dir, "level_complete").empty());
        // Ends the current stage. For the first two rounds this also moves currentStageIndex on;
        // the third ends the level instead.
        s.level->stageEnded();
        EXPECT_EQ(s.stage(i)->stageState, StageState::Finished);
    }
    // The index stays on the last stage and does not run past the list.
    EXPECT_EQ(s.level->currentStageIndex, 2);
    EXPECT_EQ(s.level->levelState, LevelState::EndLevel);
    EXPECT_FALSE(s.crosshair->activeSelf());
    EXPECT_EQ(pulses.size(), 1u);  // the success pattern

    // Taken before the extra frames below, since the event was made when the last stage ended.
    // Both sides drop the fraction of a second.
    const float spent = Time::time() - s.level->timeLevelStarted;
    s.level->stageEnded();  // a late call after the level is won
    s.frames(10);
    // The events have to be flushed to the file before it is read back.
    hub.events().flush();
    std::vector<Json> done = analyticsEvents(dir, "level_complete");
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0]["params"]["level"].asInt(), 7);
    EXPECT_EQ(done[0]["params"]["time_spent"].asInt(), static_cast<int>(spent));
    // Three rounds of 120 frames at 1/60 s make only 6 seconds; the start moves in between account
    // for the rest.
    EXPECT_GE(done[0]["params"]["time_spent"].asInt(), 10);
}

TEST(LevelSequencing, ASingleStageLevelEndsOnItsFirstStageEnd) {
    LogCapture log;
    LevelScene s;
    ASSERT_TRUE(s.load(levelJson("Common", {StageLayout{}}))) << s.problems;
    ASSERT_TRUE(s.startAndReachActive());
    s.level->stageEnded();
    EXPECT_EQ(s.level->levelState, LevelState::EndLevel);
    EXPECT_EQ(s.level->currentStageIndex, 0);
    EXPECT_EQ(s.stage(0)->stageState, StageState::Finished);
    EXPECT_TRUE(log.contains("Level Ended"));
}

// Once the copter is lost, a stage end still destroys objects tagged thrownObject but must not
// move to the next stage, win the level or send the event.
TEST(LevelSequencing, AStageEndAfterTheCopterWasLostOnlyClearsThrownObjects) {
    TempDir dir;
    ServiceHub hub({.dataDir = dir.path()});
    LevelScene s;
    ASSERT_TRUE(s.load(levelJson("Common", {StageLayout{}, StageLayout{}}))) << s.problems;
    ASSERT_TRUE(s.startAndReachActive());
    GameObject* rocket = s.scene.createObject("Rocket");
    rocket->setTag("thrownObject");
    // A Ref turns empty when its object is destroyed, which a plain pointer could not show.
    Ref<GameObject> rocketRef(rocket);
    s.level->onCopterDestroed();

    s.level->stageEnded();
    // The destroy takes effect at the end of the frame, so the rocket is checked only after one.
    s.frame();
    EXPECT_FALSE(rocketRef);
    EXPECT_EQ(s.level->currentStageIndex, 0);
    EXPECT_EQ(s.stage(1)->stageState, StageState::Idle);
    EXPECT_EQ(s.level->levelState, LevelState::CopterDestroyed);
    hub.events().flush();
    EXPECT_TRUE(analyticsEvents(dir, "level_complete").empty());
}

TEST(LevelSequencing, MovingOnShowsTheGreyAirstrikeIconUntilTheNextStartMoveEnds) {
    LevelScene s;
    s.game->airstrikesAvailable = 1;
    ASSERT_TRUE(s.load(levelJson("Common", {StageLayout{}, StageLayout{}}))) << s.problems;
    ASSERT_TRUE(s.startAndReachActive());
    s.level->stageEnded();
    EXPECT_TRUE(s.bwIcon->activeSelf());
    // The next stage becomes the current one at once, while its start move is still running.
    EXPECT_EQ(s.level->currentStageController.get(), s.stage(1));
    ASSERT_TRUE(s.runUntil([&] { return s.stage(1)->stageState == StageState::Active; }, 600));
    EXPECT_FALSE(s.bwIcon->activeSelf());
}

// Unlike stageEnded, which would win the level here, the edit call refuses: the stage stays active
// and the only trace is a log line, which counts stages from 1.
TEST(LevelSequencing, TheEditToolsCannotMovePastTheLastStage) {
    LogCapture log;
    LevelScene s;
    ASSERT_TRUE(s.load(levelJson("Common", {StageLayout{}}))) << s.problems;
    ASSERT_TRUE(s.startAndReachActive());
    s.level->onSpineEditToNextStage();
    EXPECT_EQ(s.level->currentStageIndex, 0);
    EXPECT_EQ(s.stage(0)->stageState, StageState::Active);
    EXPECT_TRUE(log.contains("toNextStage: stage 1 is the last one"));
}

// --- rig operations -------------------------------------------------------------------------------------------------

TEST(LevelRig, RigMovesAreIgnoredWhileTheLevelIsIdleOrTheCopterIsLost) {
    for (LevelState state :
         {LevelState::Idle, LevelState::Active, LevelState::EndLevel, LevelState::CopterDestroyed, LevelState::Fail}) {
        SCOPED_TRACE(enumName(state));
        LevelScene s;
        ASSERT_TRUE(s.load(levelJson("Common", {StageLayout{}}))) << s.problems;
        s.level->levelState = state;
        // Only these two states block the rig. It can still be moved after the level has ended or
        // failed.
        const bool moves = state != LevelState::Idle && state != LevelState::CopterDestroyed;
        s.level->updateCameraPositions({1, 2, 3}, {1, 2, 13});
        // A blocked rig stays at the origin, and the zero tolerance shows that neither call moved
        // it at all.
        expectNear(s.rig->transform().position(), moves ? Vector3{1, 2, 3} : Vector3{}, 0);
        // The first point is where the rig goes and the second is the one it turns to.
        s.level->updateMainGOPosition({4, 5, 6}, {14, 5, 6}, false);
        expectNear(s.rig->transform().position(), moves ? Vector3{4, 5, 6} : Vector3{}, 0);
    }
}

// The turn is measured from the rig's old position: from the origin to {10, 0, 0} the yaw is 90,
// and the quarter turn makes it 180. Measured from the new position {7, 8, 9} the yaw to the point
// would be about 162. When rotation is ignored, the rig keeps its yaw of 30 on either stage type.
TEST(LevelRig, MainGOPositionTurnsLevelAndAddsAQuarterTurnExceptOnStaticShoot) {
    struct Case {
        const char* stageType;
        bool ignoreRotation;
        float expectYaw;
    };
    // The rig starts yawed 30 and pitched; the point is along +X (a yaw of 90) from where it stands.
    for (const Case& c : {Case{"FlyOver", false, 180}, Case{"KillEmAll", false, 180}, Case{"StaticShoot", false, 90},
                          Case{"FlyOver", true, 30}, Case{"StaticShoot", true, 30}}) {
        SCOPED_TRACE(std::string(c.stageType) + (c.ignoreRotation ? " ignoring rotation" : ""));
        StageLayout layout;
        layout.type = c.stageType;
        LevelScene s;
        ASSERT_TRUE(s.load(levelJson("BackView", {layout}))) << s.problems;
        // Set by hand, because the level was not started and the quarter turn depends on the
        // current stage's type.
        s.level->currentStageController = s.stage(0);
        s.level->levelState = LevelState::Active;
        s.rig->transform().setPosition({0, 0, 0});
        s.rig->transform().setEulerAngles({20, 30, 10});
        s.level->updateMainGOPosition({7, 8, 9}, {10, 0, 0}, c.ignoreRotation);
        const Vector3 e = s.rig->transform().eulerAngles();
        // The pitch of 20 and the roll of 10 are flattened even when the rotation is ignored.
        EXPECT_NEAR(e.x, 0, 1e-3);
        EXPECT_NEAR(e.z, 0, 1e-3);
        EXPECT_NEAR(e.y, c.expectYaw, 1e-2);
        expectNear(s.rig->transform().position(), {7, 8, 9}, 0);
    }
}

TEST(LevelRig, CameraPositionsFaceTheLookAtPointAndTheFovIsApplied) {
    LevelScene s;
    ASSERT_TRUE(s.load(levelJson("Common", {StageLayout{}}))) << s.problems;
    // The main camera is taken in the first frame, and setCameraFOV below needs it.
    s.frame();
    s.level->levelState = LevelState::Active;
    s.level->updateCameraPositions({0, 10, 0}, {0, 0, 10});
    const Vector3 f = s.rig->transform().forward();
    // Here the rig does pitch, unlike with updateMainGOPosition: from 10 up to a point 10 ahead on
    // the ground it looks 45 degrees down.
    expectNear(f, Vector3{0, -10, 10}.normalized(), 1e-3f);
    // The field only stores the angle; the camera changes when setCameraFOV is called.
    s.level->currentMainCmaeraFOV = 68.5f;
    s.level->setCameraFOV();
    EXPECT_FLOAT_EQ(s.mainCamera->fieldOfView, 68.5f);
}

}  // namespace rl::test::levels
