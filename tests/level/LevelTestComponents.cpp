/*
 * Registers the test components so that JSON templates can name them as types, and builds the
 * world that LevelScene offers: a game controller with its player, a rig with the main camera, a
 * start camera, and a hidden crosshair and airstrike icon.
 */
#include "level/LevelTestScene.h"
#include "ui/AirstrikePanel.h"

namespace rl::test::levels {

RL_REGISTER_COMPONENT(StageTestActor)
RL_REGISTER_COMPONENT(FiringTestLevel)

void FiringTestLevel::describe(TypeBuilder<FiringTestLevel>&) {}

// Only these objective flags can be set from a template; health, zone and the recorded hits are
// reached from code.
void StageTestActor::describe(TypeBuilder<StageTestActor>& t) {
    t.field("alive", &StageTestActor::alive)
        .field("mustDestroy", &StageTestActor::mustDestroy)
        .field("counted", &StageTestActor::counted)
        .field("endsStage", &StageTestActor::endsStage);
}

LevelScene::LevelScene(int screenWidth, int screenHeight) : systems(engine, screenWidth, screenHeight) {
    GameObject* g = scene.createObject("GameController");
    game = g->addComponent<LevelTestGameController>();
    game->setEnabled(false);  // its start-up sequence is not under test here
    player = g->addComponent<PlayerMC>();
    game->playerMC = player;
    rig = scene.createObject("Rig");
    game->mainGO = rig;
    // As a child of the rig, the main camera travels with it.
    GameObject* cam = scene.createObject("MainCamera", &rig->transform());
    mainCamera = cam->addComponent<Camera>();
    game->mainCamera = mainCamera;
    startCamera = scene.createObject("StartCamera")->addComponent<Camera>();
    game->startCamera = startCamera;
    crosshair = scene.createObject("Crosshair");
    crosshair->setActive(false);
    game->focalPointObject = crosshair;
    bwIcon = scene.createObject("AirstrikeStrikeBWIcon");
    bwIcon->setActive(false);
    game->airstrikePanel->AirstrikeStrikeBWIcon = bwIcon;
    game->KillLabelPrefab = "prefabs/kill_label";
}

}  // namespace rl::test::levels
