#include "game/ActControllerScript.h"

#include <string>

#include "game/GameControllerScript.h"
#include "level/LevelController.h"
#include "platform/content/TemplateLoader.h"
#include "platform/core/Log.h"
#include "platform/math/Mathf.h"
#include "platform/scene/Scene.h"
#include "platform/services/ServiceHub.h"
#include "player/PlayerMC.h"
#include "services/AnalyticsChannels.h"
#include "stage/StageController.h"
#include "ui/BaseCanvasController.h"
#include "ui/MissionCompleteScreen.h"
#include "ui/ProgressPanelScript.h"
#include "weapons/CopterScript.h"
#include "weapons/WeaponController.h"

namespace rl {

RL_REGISTER_COMPONENT(ActControllerScript)

void ActControllerScript::describe(TypeBuilder<ActControllerScript>& t) {
    t.field("levelPaths", &ActControllerScript::levelPaths)
        .field("isTutorialAct", &ActControllerScript::isTutorialAct)
        .field("gameController", &ActControllerScript::gameController)
        .field("currentLevelObject", &ActControllerScript::currentLevelObject)
        .field("currentLevelController", &ActControllerScript::currentLevelController)
        .method("setupLevelProgresUI", &ActControllerScript::setupLevelProgresUI)
        .method("startCurrentLevel", &ActControllerScript::startCurrentLevel)
        .method("deactivateCurrentLevel", &ActControllerScript::deactivateCurrentLevel)
        .method("activateLevel", &ActControllerScript::activateLevel);
}

GameObject* ActControllerScript::instantiateTemplate(const std::string& path) {
    TemplateLoader loader;
    LoadResult result = loader.instantiate(gameObject()->scene(), path);
    if (!result.ok())
        Log::error(name() + ": ActControllerScript: level \"" + path + "\" did not load (" +
                   std::to_string(result.problems.size()) + " problems; rotorline validate lists them)");
    return result.root;
}

bool ActControllerScript::prepareLevel(GameObject* level, const std::string& source) {
    currentLevelObject = level;
    currentLevelController.reset();
    currentLevelPath.clear();
    if (!level) return false;
    level->setActive(true);
    LevelController* controller = level->getComponent<LevelController>();
    if (!controller) {
        Log::error(name() + ": ActControllerScript: " + source + ": the root has no LevelController");
        level->scene().destroy(level);
        currentLevelObject.reset();
        return false;
    }
    currentLevelController = controller;
    currentLevelPath = source;
    GameControllerScript* gc = gameController.get();
    controller->gameController = gc;
    if (gc) {
        controller->copterObject = gc->copterObject;
        controller->onScreenFocalPoint = gc->focalPointObject;
    }
    controller->enableLevel();
    return true;
}

void ActControllerScript::activateLevel(int levelIndex) {
    GameControllerScript* gc = gameController.get();
    GameObject* level = nullptr;
    std::string source;
    if (gc && gc->useTestLevel) {
        source = "testLevel";  // a clone from the scene: no file to save edits into
        if (GameObject* test = gc->testLevel.get())
            level = gameObject()->scene().clone(*test);
        else
            Log::error(name() + ": ActControllerScript: useTestLevel is set but the game controller has no testLevel");
    } else if (levelIndex < 0 || levelIndex >= levelCount()) {
        Log::error(name() + ": ActControllerScript: no level " + std::to_string(levelIndex) + " (the act has " +
                   std::to_string(levelCount()) + ")");
    } else {
        source = levelPaths[static_cast<size_t>(levelIndex)];
        level = instantiateTemplate(source);
    }
    if (prepareLevel(level, source)) setupLevelProgresUI();
    if (gc && gc->useTestLevel) currentLevelPath.clear();
}

void ActControllerScript::activateLevelWithPath(const std::string& _path) {
    // A bonus level's stage count differs from the level before it, so its panel is set up for it too.
    if (prepareLevel(instantiateTemplate(_path), _path)) setupLevelProgresUI();
}

void ActControllerScript::setupLevelProgresUI() {
    GameControllerScript* gc = gameController.get();
    LevelController* level = currentLevelController.get();
    GameObject* menu = gc ? gc->levelProgressMenu.get() : nullptr;
    ProgressPanelScript* panel = menu ? menu->getComponent<ProgressPanelScript>() : nullptr;
    if (panel && level) panel->setupSatgesUI(level->stageCount());
}

void ActControllerScript::startCurrentLevel() {
    GameControllerScript* gc = gameController.get();
    PlayerMC* record = gc ? gc->playerMC.get() : nullptr;
    if (!gc || !record) {
        Log::error(name() + ": ActControllerScript: startCurrentLevel without a game controller and player record");
        return;
    }
    if (ServiceHub* hub = ServiceHub::current())
        hub->design().progressionEvent(ProgressionStatus::Start, "act" + std::to_string(gc->currentActIndex),
                                       "level" + std::to_string(gc->currentLevelIndex));

    record->overalLevelsCount = Mathf::saturatingAdd(record->overalLevelsCount, 1);  // saved with the next save
    const int count = record->overalLevelsCount;
    if (count == 11 || count == 21 || count == 31) {
        const std::string done = std::to_string(count - 1);
        AnalyticsChannels::track("level_complete_" + done, {{"level_complete_", done}});
    }
    AnalyticsChannels::reportEvent("level_start", AnalyticsParams().add("level", count));
    AnalyticsChannels::flushEvents();

    if (LevelController* level = currentLevelController.get()) level->startLevel();
}

void ActControllerScript::deactivateCurrentLevel() {
    GameControllerScript* gc = gameController.get();
    LevelController* level = currentLevelController.get();
    if (gc && level && level->levelType == LevelType::Common) {
        GameObject* copter = gc->copterObject.get();
        CopterScript* c = copter ? copter->getComponent<CopterScript>() : nullptr;
        if (WeaponController* w = c ? c->currentWeapon.get() : nullptr) {
            w->stopShooting();
            w->deactivateWeapon();
            w->resetAllBullets();
        }
    }
    if (gc) {
        if (GameObject* o = gc->missionComplete->missionCompleteCanvas.get()) o->setActive(false);
        if (GameObject* o = gc->missionFailedCanvas.get()) o->setActive(false);
        // The cosmetic unlock panel lives on the base canvas above the menu: it goes with its result screen, or the
        // menu would show it with a continue button that skips the next level.
        const BaseCanvasController* base = gc->baseCanvasController.get();
        if (GameObject* o = base ? base->unlockPanelController.get() : nullptr) o->setActive(false);
    }
    Scene& scene = gameObject()->scene();
    for (GameObject* rifle : GameObject::findGameObjectsWithTag("ak47"))
        scene.destroy(rifle);
    for (GameObject* enemy : GameObject::findGameObjectsWithTag("redman"))
        enemy->setTag("Untagged");
    // The allies' own tweens are stopped by the soldiers once they exist (killTweens).
    for (GameObject* ally : GameObject::findGameObjectsWithTag("blueman"))
        ally->setTag("Untagged");
    if (level)
        if (GameObject* crosshair = level->onScreenFocalPoint.get()) crosshair->setActive(false);
    // The level goes at the end of the frame; until then its stage must not fly the rig (a stage switched away
    // from in play or in the spline editor would pull the rig back off the carrier).
    if (StageController* stage = level ? level->currentStageController.get() : nullptr) stage->disableStage();
    if (GameObject* object = currentLevelObject.get()) scene.destroy(object);
    currentLevelObject.reset();
    currentLevelController.reset();
    currentLevelPath.clear();
    GameControllerScript::applyTimeScale(1);
}

}  // namespace rl
