/*
 * Carries a loaded level from Idle through its stages to a win or a loss. Waking gathers and links
 * the stages, props and soldiers; enableLevel then arms the copter or ship and places the start
 * camera, startLevel makes the level Active, which enables the first stage, and stageEnded moves
 * on to the next stage or closes the level after the last. setLevelState holds the side effects of
 * each change, and levelState in turn decides whether stageEnded and the rig moves do anything.
 * currentStageIndex and currentStageController describe the same stage and must change together,
 * because enabling and disabling go by index while the edit tools and the copter's loss use the
 * cached controller.
 */
#include "level/LevelController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "actors/CoastGuardShipController.h"
#include "actors/ConvoyObjectController.h"
#include "actors/PalmScript.h"
#include "actors/ShowHealthAndDamage.h"
#include "actors/ThrownObjectBase.h"
#include "game/ActControllerScript.h"
#include "game/GameControllerScript.h"
#include "level/AirstrikeRocketScript.h"
#include "level/Atmosphere.h"
#include "level/CarrierScript.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/core/Log.h"
#include "platform/graphics/RenderSettings.h"
#include "platform/scene/Scene.h"
#include "platform/services/ServiceHub.h"
#include "player/PlayerMC.h"
#include "services/AnalyticsChannels.h"
#include "stage/StageActor.h"
#include "stage/StageController.h"
#include "ui/AirstrikePanel.h"
#include "ui/ProgressPanelScript.h"
#include "weapons/CopterScript.h"

namespace rl {

RL_REGISTER_COMPONENT(LevelController)

void LevelController::describe(TypeBuilder<LevelController>& t) {
    // The compiler checks the member pointers but not the strings, so renaming a member leaves its
    // registered name unchanged until the string is edited too. Odd spellings such as
    // onCopterDestroed are the same on both sides.
    t.field("gameController", &LevelController::gameController)
        .field("copterObject", &LevelController::copterObject)
        .field("destroyableBuildingsObject", &LevelController::destroyableBuildingsObject)
        .field("levelState", &LevelController::levelState)
        .field("stagesObject", &LevelController::stagesObject)
        .field("currentStageIndex", &LevelController::currentStageIndex)
        .field("onScreenFocalPoint", &LevelController::onScreenFocalPoint)
        .field("decreaseFog", &LevelController::decreaseFog)
        .field("endLevelCamera", &LevelController::endLevelCamera)
        .field("endLevelShootObject", &LevelController::endLevelShootObject)
        .field("levelType", &LevelController::levelType)
        .field("basePropsExplosionRadius", &LevelController::basePropsExplosionRadius)
        .field("fogColor", &LevelController::fogColor)
        .field("maxMainCameraFOV", &LevelController::maxMainCameraFOV)
        .field("minMainCameraFOV", &LevelController::minMainCameraFOV)
        .field("carrierScript", &LevelController::carrierScript)
        .field("coastGuardShipController", &LevelController::coastGuardShipController)
        .field("KillLabelPrefab", &LevelController::KillLabelPrefab)
        .field("blueManKillLabel", &LevelController::blueManKillLabel)
        .field("isAirstrikeLevel", &LevelController::isAirstrikeLevel)
        .field("initialAirstrikesCount", &LevelController::initialAirstrikesCount)
        .method("enableLevel", &LevelController::enableLevel)
        .method("startLevel", &LevelController::startLevel)
        .method("stageEnded", &LevelController::stageEnded)
        .method("toNextStage", &LevelController::toNextStage)
        .method("enableStage", &LevelController::enableStage)
        .method("disableStage", &LevelController::disableStage)
        .method("setStageShouldEnd", &LevelController::setStageShouldEnd)
        .method("onCopterDestroed", &LevelController::onCopterDestroed)
        .method("onConvoyFail", &LevelController::onConvoyFail)
        .method("setCameraFOV", &LevelController::setCameraFOV)
        .method("onSpineEditAutoMove", &LevelController::onSpineEditAutoMove)
        .method("onSpineEditToNextStage", &LevelController::onSpineEditToNextStage)
        .method("onSpineEditMoveForward", &LevelController::onSpineEditMoveForward)
        .method("onSpineEditMoveBackward", &LevelController::onSpineEditMoveBackward)
        .method("onSpineRestartstage", &LevelController::onSpineRestartstage)
        .method("hideAirstrikeUI", &LevelController::hideAirstrikeUI)
        .method("applyAirStrike", &LevelController::applyAirStrike)
        .method("launchAirstrikeRockets", &LevelController::launchAirstrikeRockets)
        .method("startSlowmo", &LevelController::startSlowmo)
        .method("startMidMo", &LevelController::startMidMo)
        .method("endAirStrike", &LevelController::endAirStrike)
        .method("onEndAirStrikeComplete", &LevelController::onEndAirStrikeComplete)
        .method("stopShooting", &LevelController::stopShooting)
        .method("showWeapon1UnlockPanel", &LevelController::showWeapon1UnlockPanel)
        .method("showWeaponUnlockPanel", &LevelController::showWeaponUnlockPanel)
        .method("onMissionCompleteUIArived", &LevelController::onMissionCompleteUIArived)
        .method("hideFocal", &LevelController::hideFocal)
        .method("showFocal", &LevelController::showFocal)
        .method("startEndLevelVisual", &LevelController::startEndLevelVisual);
}

// Climbs from the object to its root and puts each parent's name in front, so a Crate under Props
// under Level gives "Level/Props/Crate". An object with no parent gives just its own name. The log
// messages use it to tell apart objects that share a name.
std::string LevelController::objectPath(const GameObject& o) {
    std::string path = o.name();
    for (const Transform* p = o.transform().parent(); p; p = p->parent())
        path = p->gameObject()->name() + "/" + path;
    return path;
}

// --- lifecycle --------------------------------------------------------------------------------------------------

void LevelController::awake() {
    if (Camera* cam = endLevelCamera.get()) {
        cam->depth = -10;
        cam->gameObject()->setActive(false);
    }
    currentMainCmaeraFOV = minMainCameraFOV;
    levelState = LevelState::Idle;

    // The list must be empty before wiring, because wireStage takes each stage's number from the
    // list's size; leftover entries would shift the numbers as well as duplicate the stages.
    stages.clear();
    if (GameObject* parent = stagesObject.get()) {
        Transform& t = parent->transform();
        for (size_t i = 0; i < t.childCount(); ++i)
            wireStage(*t.getChild(i).gameObject());
    } else {
        Log::error(objectPath(*gameObject()) + ": LevelController.stagesObject: not set; the level has no stages");
    }

    destroyableBuildingsObjects.clear();
    // A level without a props parent is accepted without a message, unlike one without stages. A
    // child without a StageActor still enters the list and only misses the link back to this
    // level.
    if (GameObject* parent = destroyableBuildingsObject.get()) {
        Transform& t = parent->transform();
        for (size_t i = 0; i < t.childCount(); ++i) {
            GameObject* prop = t.getChild(i).gameObject();
            if (auto* actor = prop->getComponent<StageActor>()) actor->levelController = this;
            destroyableBuildingsObjects.emplace_back(prop);
        }
    }

    // Whole-scene searches: the act retags the previous level's soldiers before this level is created.
    enemiesArray.clear();
    for (GameObject* o : GameObject::findGameObjectsWithTag("redman")) {
        // This list holds actors, so a "redman" without a StageActor is left out altogether. The
        // allies' list below holds plain objects and keeps a "blueman" either way.
        if (auto* actor = o->getComponent<StageActor>()) {
            actor->levelController = this;
            enemiesArray.emplace_back(actor);
        }
    }
    alliesArray.clear();
    for (GameObject* o : GameObject::findGameObjectsWithTag("blueman")) {
        alliesArray.emplace_back(o);
        if (auto* actor = o->getComponent<StageActor>()) actor->levelController = this;
    }

    // A level set in a place of its own takes that place's fog colour; one without brings back the scene's look
    // the last level's place may still hold.
    if (const Atmosphere* atmosphere = gameObject()->getComponentInChildren<Atmosphere>(true))
        fogColor = atmosphere->fogColor;
    else
        Atmosphere::restoreSceneLook();
    // Written after both branches so that this level's colour stands, whether it came from the
    // Atmosphere just found or from the template's own field.
    RenderSettings::fogColor = fogColor;

    // The limits are worked out from the screen size at this moment. On a screen of 1000 by 500
    // pixels the crosshair may range from 50 to 950 across and from 25 to 415 in height.
    const auto w = static_cast<float>(Screen::width());
    const auto h = static_cast<float>(Screen::height());
    maxFPX = maxFPXFraction * w;
    minFPX = minFPXFraction * w;
    minFPY = minFPYFraction * h;
    maxFPY = maxFPYFraction * h;
}

// The main camera is fetched here and not in awake because gameController is assigned from outside
// after creation. Without a game controller mainCamera stays empty and setCameraFOV has nothing to
// write to.
void LevelController::start() {
    GameControllerScript* gc = gameController.get();
    if (!gc) {
        Log::error(objectPath(*gameObject()) + ": LevelController.gameController: not set before the first frame");
        return;
    }
    mainCamera = gc->mainCamera;
    // The launch shows the in-level camera again when it hands over.
    if (Camera* cam = mainCamera.get()) cam->gameObject()->setActive(false);
}

// Only children that carry a StageController become stages, so an index into the list counts
// stages and not children. With children A, B and C where B has no controller, A is index 0 and C
// is index 1.
void LevelController::wireStage(GameObject& stageObject) {
    auto* stage = stageObject.getComponent<StageController>();
    if (!stage) {
        Log::error(objectPath(stageObject) + ": StageController: missing; the object is not played as a stage");
        return;
    }
    stages.emplace_back(&stageObject);
    // Read after the push, so stageNumber counts from 1 while currentStageIndex counts from 0: the
    // first stage has number 1 and index 0.
    stage->stageNumber = static_cast<int>(stages.size());
    stage->levelController = this;
}

// --- enabling and starting ----------------------------------------------------------------------------------------

void LevelController::enableLevel() {
    Log::debug("EnableLevel");
    GameControllerScript* gc = gameController.get();
    if (!gc) {
        Log::error(objectPath(*gameObject()) + ": LevelController.enableLevel: no game controller");
        return;
    }

    if (levelType == LevelType::Common) {
        activateCopter();
        // A level that introduces the airstrike unlocks it in the game controller only if that
        // value is still 0, then sets its own flag directly, so the strike is available here
        // whatever value airstrikeUnlocked holds. Other common levels depend on the test that
        // follows.
        if (isAirstrikeLevel) {
            if (gc->airstrikeUnlocked == 0) gc->unlockAirstrike();
            isAirstrikeUnlocked = true;
        }
        if (gc->airstrikeUnlocked == 1) isAirstrikeUnlocked = true;
        // The grant replaces the number held and does not add to it: with 5 held and 3 granted, 3
        // remain. A value of 0 leaves both the number and the fill counter as they were.
        if (initialAirstrikesCount > 0) {
            gc->airstrikesAvailable = initialAirstrikesCount;
            gc->airstrikeFillCounter = 1;
        }
    } else if (levelType == LevelType::BackView) {
        activateCopter();
    } else {
        PlayerMC* player = gc->playerMC.get();
        // Every type other than Common and BackView arrives here and gets the ship. With no player
        // object the ship is armed at weapon level 0.
        armShip(player ? player->returnWeaponLevel(2) : 0);
    }

    KillLabelPrefab = gc->KillLabelPrefab;

    // A boat level takes its start view from the ship even if a carrier is set. A level with
    // neither leaves the start camera, the rig and the light where they are.
    if (levelType == LevelType::Boat) {
        placeStartCameraOnShip();
    } else if (carrierScript) {
        placeStartFromCarrier();
    }
}

void LevelController::activateCopter() {
    if (GameObject* copter = copterObject.get()) copter->setActive(true);
    armCopter();
}

// Expects both gameController and carrierScript to be set, which enableLevel has tested before
// calling. The camera and the rig are placed independently, so a missing mark for one does not
// stop the other.
void LevelController::placeStartFromCarrier() {
    GameControllerScript* gc = gameController.get();
    CarrierScript* carrier = carrierScript.get();
    Camera* startCam = gc->startCamera.get();
    if (GameObject* camPos = carrier->CameraPosition.get(); camPos && startCam)
        startCam->transform().setPositionAndRotation(camPos->transform().position(), camPos->transform().rotation());
    if (GameObject* copterPos = carrier->copterPosition.get(); copterPos && rig())
        rig()->transform().setPositionAndRotation(copterPos->transform().position(), copterPos->transform().rotation());

    GameObject* light = GameObject::find("Directional Light");
    if (!light) {
        Log::debug("No idrectional light");
        return;
    }
    // Only the yaw changes; the light keeps its pitch and roll. It is set 11 degrees below the
    // start camera's yaw, so a camera at 90 gives 79. The camera must already stand at the
    // carrier's mark, or the light would follow its earlier direction. Without a start camera the
    // yaw becomes -11.
    const Vector3 own = light->transform().eulerAngles();
    const float camYaw = startCam ? startCam->transform().eulerAngles().y : 0;
    light->transform().setEulerAngles({own.x, camYaw - 11, own.z});
}

void LevelController::startLevel() {
    // Has to come before the change to Active, which enables this stage: currentStageState is
    // meant to record the state from before that, and the cached controller is then in place for
    // any call the stage makes back into this level.
    if (StageController* stage = stageAt(currentStageIndex)) {
        currentStageState = stage->stageState;
        currentStageController = stage;
    }
    setCrosshairActive(true);
    setLevelState(LevelState::Active);
    timeLevelStarted = Time::time();
    if (levelType == LevelType::BackView) activateSideRocketsWeapon();
}

// --- stage sequencing -----------------------------------------------------------------------------------------------

StageController* LevelController::stageAt(int index) const {
    // The test for negative values must precede the cast to size_t, where -1 would turn into a
    // huge index.
    if (index < 0 || index >= stageCount()) return nullptr;
    GameObject* o = stages[static_cast<size_t>(index)].get();
    return o ? o->getComponent<StageController>() : nullptr;
}

// Leaves currentStageIndex and currentStageController alone; moving those is up to the caller. A
// bad index is logged and the stage panel is not touched.
void LevelController::enableStage(int _n) {
    StageController* stage = stageAt(_n);
    if (!stage) {
        Log::error(objectPath(*gameObject()) + ": LevelController.enableStage: no stage " + std::to_string(_n));
        return;
    }
    stage->enableStage();
    showStageBar(_n);
}

void LevelController::disableStage(int _n) {
    StageController* stage = stageAt(_n);
    if (!stage) {
        Log::error(objectPath(*gameObject()) + ": LevelController.disableStage: no stage " + std::to_string(_n));
        return;
    }
    stage->disableStage();
}

void LevelController::toNextStage() {
    // The edit tools can ask for a next stage on the last one; there is none to go to.
    if (currentStageIndex + 1 >= stageCount()) {
        Log::warning(objectPath(*gameObject()) + ": toNextStage: stage " + std::to_string(currentStageIndex + 1) +
                     " is the last one");
        return;
    }
    GameControllerScript* gc = gameController.get();
    if (gc && gc->airstrikesAvailable > 0) {
        gc->airstrikePanel->showGreyedStrike(true);
    }
    // The old stage must be disabled while the index still points at it. By now the check above
    // has ensured that a following index exists, so a refused call leaves the current stage
    // running.
    disableStage(currentStageIndex);
    currentStageIndex += 1;
    enableStage(currentStageIndex);
    currentStageController = stageAt(currentStageIndex);
}

void LevelController::stageEnded() {
    // Runs before the state test, so projectiles are cleared even when the level is already lost
    // or won and nothing else happens here.
    removeThrownObjects();
    // A level that was lost, already won or never started has no stage to end.
    if (levelState != LevelState::Active) return;

    // With 3 stages, indexes 0 and 1 go on to the next stage and index 2 falls through to the win.
    if (currentStageIndex + 1 != stageCount()) {
        toNextStage();
        return;
    }

    Log::debug("Level Ended");
    disableStage(currentStageIndex);
    // Leaving Active here is what makes the win happen once: a further stageEnded call returns at
    // the state test, so the sequence, the haptics and the analytics event are not repeated.
    setLevelState(LevelState::EndLevel);
    startEndLevelVisual();
    hideAirstrikeUI();
    if (ServiceHub* hub = ServiceHub::current()) hub->haptics().play(HapticPattern::Success);

    const GameControllerScript* gc = gameController.get();
    const PlayerMC* player = gc ? gc->playerMC.get() : nullptr;
    AnalyticsParams params;
    // Without a player the level is reported as 0. The time is in whole seconds, rounded down: a
    // start at 12.5 and an end at 100.2 give 87.
    params.add("level", player ? player->overalLevelsCount : 0)
        .add("time_spent", static_cast<int>(std::floor(Time::time() - timeLevelStarted)));
    AnalyticsChannels::reportEvent("level_complete", params);
    AnalyticsChannels::flushEvents();
}

// Only raises the flag on the cached stage; this call neither disables the stage nor moves the
// index.
void LevelController::setStageShouldEnd() {
    if (StageController* stage = currentStageController.get()) stage->stageShouldEnd = true;
}

void LevelController::removeThrownObjects() {
    Scene& scene = gameObject()->scene();
    for (GameObject* o : GameObject::findGameObjectsWithTag("thrownObject")) {
        // The projectile's own clean-up needs the object and its parents, so it goes before the
        // scene destroys the object.
        destroyThrownObject(*o);
        scene.destroy(o);
    }
}

// --- level state
// ------------------------------------------------------------------------------------------------------

void LevelController::onCopterDestroed() {
    if (levelState != LevelState::CopterDestroyed) setLevelState(LevelState::CopterDestroyed);
}

void LevelController::onConvoyFail() {
    if (levelState != LevelState::Fail) setLevelState(LevelState::Fail);
}

void LevelController::setLevelState(LevelState newState) {
    const LevelState old = levelState;
    GameControllerScript* gc = gameController.get();
    switch (newState) {
        case LevelState::Idle:
            break;
        case LevelState::Active:
            // Only the step from Idle enables a stage. Setting Active again from another state
            // leaves the stages as they are.
            if (old == LevelState::Idle) enableStage(currentStageIndex);
            break;
        case LevelState::EndLevel:
            setCrosshairActive(false);
            break;
        case LevelState::CopterDestroyed:
            // The break leaves only the switch, so a repeated loss skips the effects and just
            // stores the same state again.
            if (old == LevelState::CopterDestroyed) break;
            if (StageController* stage = currentStageController.get()) stage->onCopterDestroyed();
            setCrosshairActive(false);
            if (gc) gc->copterDestroyed();
            hideAirstrikeUI();
            break;
        case LevelState::Fail:
            if (old == LevelState::Fail) break;
            setCrosshairActive(false);
            if (gc) gc->onLevelFail();
            break;
    }
    // Stored last, so whatever the effects above call still sees the old state. For example, a rig
    // move requested while the first stage is being enabled is ignored, because levelState still
    // reads Idle.
    levelState = newState;
}

void LevelController::setCrosshairActive(bool active) {
    if (GameObject* crosshair = onScreenFocalPoint.get()) crosshair->setActive(active);
}

// --- rig operations -----------------------------------------------------------------------------------------------

GameObject* LevelController::rig() const {
    const GameControllerScript* gc = gameController.get();
    return gc ? gc->mainGO.get() : nullptr;
}

void LevelController::updateCameraPositions(const Vector3& _newCamPos, const Vector3& _lookAtPos) {
    if (levelState == LevelState::Idle || levelState == LevelState::CopterDestroyed) return;
    GameObject* r = rig();
    if (!r) return;
    // The position goes first because lookAt turns the rig from where it stands; in the other
    // order it would face the target as seen from the old place.
    r->transform().setPosition(_newCamPos);
    r->transform().lookAt(_lookAtPos);
}

// Moves the rig and keeps it level: only a yaw is kept, and pitch and roll are reset to zero even
// when _ignoreRotation is set. The yaw comes from looking at _minusPosition from the rig's present
// place, since the move is the last step. A look direction of 30 degrees gives 30 in a StaticShoot
// stage and 120 in others, where the rig stands side-on to that direction.
void LevelController::updateMainGOPosition(const Vector3& _newBaseGOPos, const Vector3& _minusPosition,
                                           bool _ignoreRotation) {
    if (levelState == LevelState::Idle || levelState == LevelState::CopterDestroyed) return;
    GameObject* r = rig();
    if (!r) return;
    Transform& t = r->transform();
    float yaw;
    if (_ignoreRotation) {
        yaw = t.eulerAngles().y;
    } else {
        t.lookAt(_minusPosition);
        const StageController* stage = currentStageController.get();
        const bool staticShoot = stage && stage->stageType == StageType::StaticShoot;
        yaw = t.eulerAngles().y + (staticShoot ? 0.0f : 90.0f);
    }
    t.setRotation(Quaternion::euler(0, yaw, 0));
    t.setPosition(_newBaseGOPos);
}

// Changing currentMainCmaeraFOV does nothing visible by itself; the camera takes the value when
// this runs.
void LevelController::setCameraFOV() {
    if (Camera* cam = mainCamera.get()) cam->fieldOfView = currentMainCmaeraFOV;
}

// --- spline edit tools --------------------------------------------------------------------------------------------

void LevelController::onSpineEditAutoMove() {
    if (StageController* stage = currentStageController.get()) stage->switchEditStage();
}

void LevelController::onSpineEditToNextStage() {
    StageController* stage = currentStageController.get();
    // The switch is made only from Edit, and before toNextStage disables the stage. On the last
    // stage it still takes place, although toNextStage then only logs a warning.
    if (stage && stage->stageState == StageState::Edit) stage->switchEditStage();
    toNextStage();
}

void LevelController::onSpineEditMoveForward() {
    if (StageController* stage = currentStageController.get()) stage->onSplinePlus();
}

void LevelController::onSpineEditMoveBackward() {
    if (StageController* stage = currentStageController.get()) stage->onSplineMinus();
}

void LevelController::onSpineRestartstage() {
    if (StageController* stage = currentStageController.get()) stage->restartStage();
}

// --- stage panel ----------------------------------------------------------------------------------------------------

ProgressPanelScript* LevelController::stagePanel() const {
    const GameControllerScript* gc = gameController.get();
    GameObject* menu = gc ? gc->levelProgressMenu.get() : nullptr;
    return menu ? menu->getComponent<ProgressPanelScript>() : nullptr;
}

void LevelController::showStageBar(int index) {
    if (ProgressPanelScript* panel = stagePanel()) panel->showBar(index);
}

// The bar is chosen by currentStageIndex and not by the caller, so progress reported by a stage
// that is not the current one would show on the current stage's bar.
void LevelController::updateStageProgressUI(float progress) {
    if (ProgressPanelScript* panel = stagePanel()) panel->updateStageUI(currentStageIndex, progress);
}

// --- calls into the copter and the ship ---------------------------------------------------------------------

void LevelController::armCopter() {
    GameObject* copterGO = copterObject.get();
    CopterScript* copter = copterGO ? copterGO->getComponent<CopterScript>() : nullptr;
    // Assigned before the null test, so a level without a usable copter clears the reference and
    // does not keep an earlier one.
    currentCopterScript = copter;
    if (!copter) return;
    copter->levelController = this;
    copter->repairHull();
    if (WeaponController* weapon = copter->currentWeapon.get()) weapon->activateWeapon();
    // The smaller of the configured count and the list's size keeps the loop inside the list: a
    // count of 6 with 4 entries prepares 4. A count of zero prepares none, and empty entries are
    // skipped.
    const int rockets = std::min(copter->airstrikeRocketsCount, static_cast<int>(copter->airstrikeRockets.size()));
    for (int i = 0; i < rockets; ++i)
        if (AirstrikeRocketScript* rocket = copter->airstrikeRockets[static_cast<size_t>(i)].get()) rocket->reinit();
}

void LevelController::armShip(int weaponLevel) {
    CoastGuardShipController* s = ship();
    if (!s) {
        Log::error(objectPath(*gameObject()) + ": LevelController.coastGuardShipController: a boat level needs a ship");
        return;
    }
    // Both links are handed over before the weapon is activated, so the ship already has them
    // during that call.
    s->gameController = gameController;
    s->levelController = this;
    s->activateWeapon(weaponLevel);
}

void LevelController::placeStartCameraOnShip() {
    const CoastGuardShipController* s = ship();
    GameControllerScript* gc = gameController.get();
    Camera* startCam = gc ? gc->startCamera.get() : nullptr;
    GameObject* mark = s ? s->startCamPosition.get() : nullptr;
    if (startCam && mark)
        startCam->transform().setPositionAndRotation(mark->transform().position(), mark->transform().rotation());
}

// Finds the copter through copterObject and sets the link back again, so it does not depend on
// what armCopter stored. With no copter it does nothing.
void LevelController::activateSideRocketsWeapon() {
    GameObject* copterGO = copterObject.get();
    CopterScript* copter = copterGO ? copterGO->getComponent<CopterScript>() : nullptr;
    if (!copter) return;
    copter->levelController = this;
    copter->activateSideRocketsWeapon();
}

void LevelController::destroyThrownObject(GameObject& obj) {
    // The collider may sit on a child of the rocket's root.
    for (Transform* t = &obj.transform(); t; t = t->parent()) {
        // The nearest holder on the way up is cleaned up and the walk stops there. If none is
        // found this does nothing, and removeThrownObjects still destroys the tagged object.
        if (auto* thrown = t->gameObject()->getComponent<ThrownObjectBase>()) {
            thrown->destroy();
            return;
        }
    }
}

}  // namespace rl
