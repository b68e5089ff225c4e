/*
 * Checks the state a start leaves behind: the act, level, start screen, copter and switches chosen
 * from the store, and the events and log lines written on the way. The usual path is to store
 * values, boot, look at gc and the scene, and shut down before booting again; the store outlives a
 * shutdown within one test, which is how a second run is played. Some tests pass boot() a callback
 * that alters the scene before start-up reads it, and others go on to launch or switch levels to
 * see what follows from the starting state.
 */
#include <gtest/gtest.h>

#include "game/GameFlowWorld.h"
#include "services/InstallDate.h"
#include "ui/AirstrikePanel.h"
#include "ui/MissionCompleteScreen.h"
#include "ui/SettingsScreen.h"
#include "ui/TransitionScreen.h"

using namespace rl;
using namespace rl::test::gameflow;

using GameStartUp = GameFlowWorld;

TEST_F(GameStartUp, AFirstRunCountsOneStartAndOpensTheTutorialOverTheTutorialLevel) {
    boot();
    EXPECT_EQ(gc->gameState, GameState::LevelActive);
    EXPECT_EQ(gc->tutorialState, 0);
    EXPECT_EQ(gc->currentActController.get(), tutorial);
    EXPECT_EQ(levelObjectName(), "Tutorial");
    EXPECT_EQ(tutorial->gameController.get(), gc);
    EXPECT_TRUE(gc->tutorialStartGameCanvas->activeSelf());
    EXPECT_FALSE(gc->startGameCanvas->activeSelf());
    EXPECT_FALSE(gc->LinearProgressUI->activeSelf());  // the tutorial hides the strip
    EXPECT_TRUE(menu->gameObject()->activeSelf());
    EXPECT_EQ(gc->daysSinceInstall, 0);  // no install moment yet
    EXPECT_EQ(storedInt("startGameCounts"), 1);

    // The install moment is written by the check 5 seconds after the start, not before.
    run(4.9);
    EXPECT_FALSE(shell.prefs->hasKey(InstallDate::prefsKey));
    // 4.9 s and then 0.2 s more make 5.1 s, so the two checks enclose the 5 second mark from both
    // sides.
    run(0.2);
    EXPECT_TRUE(shell.prefs->hasKey(InstallDate::prefsKey));

    shutdown();
    const auto starts = linesOf("events", "game_start");
    ASSERT_EQ(starts.size(), 1u);
    // Comparing the dumped text fixes the whole parameter object, so an extra key would fail as
    // surely as a wrong count.
    EXPECT_EQ(starts[0]["params"].dump(), R"({"count":1})");
    ASSERT_EQ(linesOf("events", "main_menu").size(), 1u);
    EXPECT_TRUE(linesOf("events", "main_menu")[0]["params"].members().empty());
    EXPECT_EQ(linesOf("design", "").empty(), false);  // initialised before anything else was sent
    EXPECT_EQ(linesOf("design", "")[0]["kind"].asString(), "init");
}

TEST_F(GameStartUp, ASecondRunCountsTwoStartsAndStaysOnTheTutorialUntilItIsDone) {
    boot();
    shutdown();
    boot();
    EXPECT_EQ(gc->startGameCounts, 2);
    EXPECT_EQ(gc->currentActController.get(), tutorial);
    shutdown();
    const auto starts = linesOf("events", "game_start");
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[1]["params"].dump(), R"({"count":2})");
    // The count is reported before the menu of that run.
    const auto events = linesOf("events");
    std::vector<std::string> order;
    // The events log also holds lines of other kinds; they are left out so that only named events
    // take part in the order check.
    for (const Json& line : events)
        if (line["kind"].asString() == "event") order.push_back(line["name"].asString());
    EXPECT_EQ(order, (std::vector<std::string>{"game_start", "main_menu", "game_start", "main_menu"}));
}

TEST_F(GameStartUp, AfterTheTutorialTheStoredActIsPickedModuloFourWithTheNormalStartScreen) {
    struct Case {
        int storedAct;
        int storedLevel;
        int slot;
    };
    // The stored act runs past the four slots and is wrapped: 5 % 4 = 1 and 7 % 4 = 3, while 0 and
    // 3 stay as they are. The stored level is used unchanged, so act 7 with level 1 loads level 1
    // of slot 3.
    for (const Case& c : {Case{0, 3, 0}, Case{5, 1, 1}, Case{3, 0, 3}, Case{7, 1, 3}}) {
        SCOPED_TRACE("act " + std::to_string(c.storedAct));
        storeBeforeBoot({{"tutorialState", 1}, {"act", c.storedAct}, {"level", c.storedLevel}});
        boot();
        EXPECT_EQ(gc->currentActController.get(), acts[c.slot]);
        EXPECT_EQ(acts[c.slot]->gameController.get(), gc);
        EXPECT_EQ(levelObjectName(), levelName(c.slot, c.storedLevel));
        ASSERT_NE(level(), nullptr);
        EXPECT_EQ(level()->gameController.get(), gc);
        EXPECT_EQ(level()->copterObject.get(), copters[0]);
        EXPECT_EQ(level()->onScreenFocalPoint.get(), gc->focalPointObject.get());
        EXPECT_FALSE(gc->tutorialStartGameCanvas->activeSelf());
        EXPECT_TRUE(gc->startGameCanvas->activeSelf());
        EXPECT_TRUE(gc->LinearProgressUI->activeSelf());
        EXPECT_EQ(gc->gameState, GameState::LevelActive);
        shutdown();
    }
}

TEST_F(GameStartUp, TheMenuSceneIsPlacedAndTheCoptersHangUnderTheRig) {
    storeBeforeBoot({{"tutorialState", 1}, {"currentCopter", 1}});
    boot();
    EXPECT_LT(Vector3::distance(rig->transform().position(), menuRigPose->transform().position()), 1e-4f);
    EXPECT_LT(Vector3::distance(startCam->transform().position(), menuCamPose->transform().position()), 1e-4f);
    EXPECT_LT(Quaternion::angle(startCam->transform().rotation(), menuCamPose->transform().rotation()), 1e-3f);
    EXPECT_EQ(gc->copterObject.get(), copters[1]);
    // Both copters belong to the rig and stay active; only their places differ. The chosen one
    // sits at the rig's origin, the other at its parking place.
    for (GameObject* c : copters) {
        EXPECT_EQ(c->transform().parent(), &rig->transform());
        EXPECT_TRUE(c->activeSelf());
    }
    EXPECT_LT(copters[1]->transform().localPosition().magnitude(), 1e-5f);
    EXPECT_LT(Vector3::distance(copters[0]->transform().position(), Vector3(-8, 0, 4)), 1e-4f);  // parked
}

TEST_F(GameStartUp, StoredSoundAndVibrationSwitchesAreAppliedAtStart) {
    storeBeforeBoot({{"sound", 0}, {"vibro", 0}});
    boot();
    EXPECT_EQ(AudioListener::volume(), 0);
    EXPECT_FALSE(shell.hub->haptics().isEnabled());
    EXPECT_TRUE(gc->settings->vibroOff->activeSelf());
    EXPECT_FALSE(gc->settings->vibroOn->activeSelf());
    EXPECT_FALSE(gc->airstrikePanel->AirstrikeCanvas->activeSelf());
    EXPECT_FALSE(gc->missionComplete->missionCompleteCanvas->activeSelf());
}

TEST_F(GameStartUp, TheDebugControlsShowExactlyWhenTheSceneEnablesThem) {
    for (bool shown : {false, true}) {
        // The flag is set in the callback because start-up reads it to decide whether the canvas
        // is shown; shutdown() then clears the way for the next value.
        boot(AdFill::Never, [&] { gc->showEditorCanvas = shown; });
        EXPECT_EQ(gc->editorCanvas->activeSelf(), shown);
        shutdown();
    }
}

TEST_F(GameStartUp, ALevelThatOpensTheFogStartsWithTheShortFogAndOthersLeaveItAlone) {
    storeBeforeBoot({{"tutorialState", 1}});
    boot(AdFill::Never, [&] { acts[0]->levelPaths[0] = "levels/common_fog"; });
    EXPECT_EQ(RenderSettings::fogStartDistance, 10);
    EXPECT_EQ(RenderSettings::fogEndDistance, 75);

    // These two values differ from the 10 and 75 set by the first level, so any write to the fog
    // by the next level would show.
    RenderSettings::fogStartDistance = 33;
    RenderSettings::fogEndDistance = 444;
    // The loaded level is taken down before the index changes, and activateCurrentAct() then loads
    // the level that the new index names.
    acts[0]->deactivateCurrentLevel();
    gc->currentLevelIndex = 1;  // a level without the fog opening
    gc->activateCurrentAct();
    EXPECT_EQ(RenderSettings::fogStartDistance, 33);
    EXPECT_EQ(RenderSettings::fogEndDistance, 444);
}

TEST_F(GameStartUp, CompletingTheTutorialTwiceChangesNothingTheSecondTimeAndTheNextActIsTheCampaign) {
    boot();
    gc->completeTutorial();
    EXPECT_EQ(gc->tutorialState, 1);
    gc->tutorialState = 1;
    gc->completeTutorial();
    EXPECT_EQ(gc->tutorialState, 1);
    EXPECT_EQ(gc->currentActController.get(), tutorial);  // nothing forces an act change at once

    // Finishing the tutorial only records the fact; this switch is the step that leaves the
    // tutorial act for act 0.
    gc->switchToNextLevel();
    EXPECT_EQ(gc->currentActIndex, 0);
    EXPECT_EQ(gc->currentLevelIndex, 0);  // the tutorial level never advances the index
    EXPECT_EQ(gc->currentActController.get(), acts[0]);
    EXPECT_EQ(levelObjectName(), levelName(0, 0));
    EXPECT_EQ(storedInt("tutorialState"), 1);
}

TEST_F(GameStartUp, QuittingWritesItsLineAndSavesNothing) {
    boot();
    // Changed in memory only. The store must still read 50 after the shutdown, so the 777 is lost
    // on quitting.
    player->money = 777;
    shutdown();
    EXPECT_TRUE(loggedText("OnApplicationQuit"));
    EXPECT_EQ(storedInt("money"), 50);
}

TEST_F(GameStartUp, ASceneWithMissingReferencesNamesThemAndStillPlays) {
    storeBeforeBoot({{"tutorialState", 1}});
    // The references are emptied before start-up checks them, so each gap is reported by name
    // while the boot carries on. The index of 3 set here does not survive, as the stored act
    // replaces it.
    boot(AdFill::Never, [&] {
        gc->mainGO.reset();
        gc->transition->TransitionCanvas.reset();
        gc->acts.pop_back();  // three acts
        gc->currentActIndex = 3;
    });
    EXPECT_TRUE(loggedText("GameControllerScript.mainGO: not set"));
    EXPECT_TRUE(loggedText("GameControllerScript.TransitionCanvas: not set"));
    EXPECT_TRUE(loggedText("GameControllerScript.acts: 3 acts set, expected 4"));
    EXPECT_EQ(gc->gameState, GameState::LevelActive);
    EXPECT_EQ(gc->currentActController.get(), acts[0]);  // act 0 from the store

    ASSERT_TRUE(launch());
    gc->onTransitionOnNextLevel();  // no transition canvas: the switch happens at once
    EXPECT_EQ(gc->currentLevelIndex, 1);
    gc->currentActIndex = 3;  // selects the missing fourth act
    // With three acts the index 3 is out of range: the current act becomes null and the log names
    // the slot. The start button then has no level to launch, so it logs that and leaves the game
    // state alone.
    gc->activateCurrentAct();
    EXPECT_EQ(gc->currentActController.get(), nullptr);
    EXPECT_TRUE(loggedText("acts[3]"));
    gc->onStartButton();
    EXPECT_EQ(gc->gameState, GameState::LevelActive);  // nothing to fly without a level
    EXPECT_TRUE(loggedText("no level is loaded"));
}

TEST_F(GameStartUp, TheGameStartsFromAMainSceneTemplateWiredByReferences) {
    GameObject* root = bootFromTemplate("scenes/main_by_references");
    ASSERT_NE(root, nullptr);
    ASSERT_NE(gc, nullptr);
    EXPECT_EQ(gc->gameState, GameState::LevelActive);
    EXPECT_EQ(gc->currentActController->gameObject()->name(), "Tutorial");
    EXPECT_EQ(levelObjectName(), "Tutorial");
    EXPECT_EQ(gc->copterObject->name(), "Copter1");
    EXPECT_EQ(gc->copterObject->transform().parent(), &gc->mainGO->transform());
    EXPECT_LT(Vector3::distance(gc->mainGO->transform().position(), Vector3(1, 2, 3)), 1e-5f);
    // Reports of unset references begin with this prefix, as in "GameControllerScript.mainGO: not
    // set", so searching for the prefix alone covers whichever field might be missing.
    EXPECT_FALSE(loggedText("GameControllerScript."));  // every reference the flow needs was wired
    EXPECT_TRUE(launch());
    EXPECT_EQ(linesOf("events", "level_start").size(), 1u);
}

TEST_F(GameStartUp, ThePointingHandShowsAtTheWeaponButtonOnAtMostTwoMenuVisitsOnceTheWeaponIsUnlocked) {
    storeBeforeBoot({{"tutorialState", 1}});
    storeTextBeforeBoot("weaponsUnlock", R"({"weaponsUnlockArray":[200,200,0,0]})");
    boot();
    EXPECT_TRUE(finger->isFingerActive);
    EXPECT_EQ(player->shopFingerCount, 1);
    EXPECT_EQ(storedInt("shopFingerCount"), 1);
    const Vector2 button = weaponButtonRect->position();
    const Vector2 from = hand->position();
    // The hand starts away from the button, 0.2 * 1080 = 216 to the right and 0.02 * 1920 = 38.4
    // lower in y.
    EXPECT_NEAR(from.x, button.x + 0.2f * 1080, 0.01f);
    EXPECT_NEAR(from.y, button.y - 0.02f * 1920, 0.01f);

    // The boot was visit 1 and raised the count to 1. Visit 2 shows the hand again and raises it
    // to 2; visit 3 finds the limit reached, so the hand stays away and the count remains 2.
    for (int visit = 2; visit <= 3; ++visit) {
        ASSERT_TRUE(launch());  // the start button dismisses the hand
        EXPECT_FALSE(finger->isFingerActive);
        gc->switchToNextLevel();
        EXPECT_EQ(finger->isFingerActive, visit == 2) << "visit " << visit;
        EXPECT_EQ(player->shopFingerCount, 2);
        run(0.5);
    }
}
