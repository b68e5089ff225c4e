/*
 * Fills the fixture's pointers from a main scene template instead of creating the objects one by
 * one. What the game controller already links to is read from its own fields, and the rest is
 * looked up by object name or path under the loaded root. The engine must exist before this runs.
 */
#include "game/GameFlowWorld.h"

#include "ui/TransitionScreen.h"

namespace rl::test::gameflow {

void GameFlowWorld::buildScene() {
    TemplateLoader loader;
    GameObject* root = MainSceneBuilder::load(shell.engine->scene(), "scenes/flow_main", loader);
    // A failed ASSERT leaves only this method, not its caller, so the pointers below keep their
    // earlier values.
    ASSERT_NE(root, nullptr);
    auto find = [root](std::string_view path) { return MainSceneBuilder::object(*root, path); };
    gc = MainSceneBuilder::component<GameControllerScript>(*root, "GameController");
    ASSERT_NE(gc, nullptr);
    player = gc->playerMC.get();
    stats = gc->statisticManager.get();
    ads = gc->advManager.get();
    // The index in acts is the number in the object's name: acts[2] comes from Act2.
    for (int act = 0; act < 4; ++act)
        acts[act] = MainSceneBuilder::component<ActControllerScript>(*root, "Act" + std::to_string(act));
    tutorial = MainSceneBuilder::component<ActControllerScript>(*root, "TutorialAct");
    rig = find("MainGO");
    mainCam = gc->mainCamera.get();
    startCam = gc->startCamera.get();
    copters[0] = find("Copter0");
    copters[1] = find("Copter1");
    menuRigPose = find("BaseMainCamPosition");
    menuCamPose = find("BaseStartCamPosition");
    backViewPose = find("BackViewCameraPos");
    menu = gc->mainMenuCanvas.get();
    strip = MainSceneBuilder::component<LinearProgressCanvas>(*root, "LinearProgressUI");
    panel = MainSceneBuilder::component<ProgressPanelScript>(*root, "LevelProgressMenu");
    transition = gc->transition->TransitionCanvas.get();
    black = gc->transition->TransitionCanvasBlackFocal.get();
    bonusNotReady = gc->notReadyAdLabelBonusLevel.get();
    finger = gc->fingerCanvas.get();
    hand = MainSceneBuilder::component<RectTransform>(*root, "FingerCanvas/Hand");
    weaponButtonRect = MainSceneBuilder::component<RectTransform>(*root, "MainMenu/WeaponButton");
}

}  // namespace rl::test::gameflow
