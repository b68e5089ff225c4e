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
#include "level/CarrierScript.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/content/TemplateLoader.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/graphics/RenderSettings.h"
#include "platform/input/Input.h"
#include "platform/math/Random.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Scene.h"
#include "platform/services/ServiceHub.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "player/PlayerMC.h"
#include "player/PropsContainer.h"
#include "services/AnalyticsChannels.h"
#include "services/StatisticManager.h"
#include "stage/StageActor.h"
#include "stage/StageController.h"
#include "ui/DamageValueAnimationController.h"
#include "ui/ProgressPanelScript.h"
#include "weapons/CopterScript.h"
#include "weapons/WeaponController.h"

namespace rl {

RL_REGISTER_COMPONENT(LevelController)

void LevelController::describe(TypeBuilder<LevelController>& t) {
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

namespace {

std::string objectPath(const GameObject& o) {
    std::string path = o.name();
    for (const Transform* p = o.transform().parent(); p; p = p->parent())
        path = p->gameObject()->name() + "/" + path;
    return path;
}

}  // namespace

// --- lifecycle --------------------------------------------------------------------------------------------------

void LevelController::awake() {
    if (Camera* cam = endLevelCamera.get()) {
        cam->depth = -10;
        cam->gameObject()->setActive(false);
    }
    currentMainCmaeraFOV = minMainCameraFOV;
    levelState = LevelState::Idle;

    stages.clear();
    if (GameObject* parent = stagesObject.get()) {
        Transform& t = parent->transform();
        for (size_t i = 0; i < t.childCount(); ++i)
            wireStage(*t.getChild(i).gameObject());
    } else {
        Log::error(objectPath(*gameObject()) + ": LevelController.stagesObject: not set; the level has no stages");
    }

    destroyableBuildingsObjects.clear();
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

    RenderSettings::fogColor = fogColor;

    const auto w = static_cast<float>(Screen::width());
    const auto h = static_cast<float>(Screen::height());
    maxFPX = maxFPXFraction * w;
    minFPX = minFPXFraction * w;
    minFPY = minFPYFraction * h;
    maxFPY = maxFPYFraction * h;
}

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

void LevelController::wireStage(GameObject& stageObject) {
    auto* stage = stageObject.getComponent<StageController>();
    if (!stage) {
        Log::error(objectPath(stageObject) + ": StageController: missing; the object is not played as a stage");
        return;
    }
    stages.emplace_back(&stageObject);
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
        if (isAirstrikeLevel) {
            if (gc->airstrikeUnlocked == 0) gc->unlockAirstrike();
            isAirstrikeUnlocked = true;
        }
        if (gc->airstrikeUnlocked == 1) isAirstrikeUnlocked = true;
        if (initialAirstrikesCount > 0) {
            gc->airstrikesAvailable = initialAirstrikesCount;
            gc->airstrikeFillCounter = 1;
        }
    } else if (levelType == LevelType::BackView) {
        activateCopter();
    } else {
        PlayerMC* player = gc->playerMC.get();
        armShip(player ? player->returnWeaponLevel(2) : 0);
    }

    KillLabelPrefab = gc->KillLabelPrefab;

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
    const Vector3 own = light->transform().eulerAngles();
    const float camYaw = startCam ? startCam->transform().eulerAngles().y : 0;
    light->transform().setEulerAngles({own.x, camYaw - 11, own.z});
}

void LevelController::startLevel() {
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
    if (index < 0 || index >= stageCount()) return nullptr;
    GameObject* o = stages[static_cast<size_t>(index)].get();
    return o ? o->getComponent<StageController>() : nullptr;
}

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
        if (GameObject* icon = gc->AirstrikeStrikeBWIcon.get()) icon->setActive(true);
    }
    disableStage(currentStageIndex);
    currentStageIndex += 1;
    enableStage(currentStageIndex);
    currentStageController = stageAt(currentStageIndex);
}

void LevelController::stageEnded() {
    removeThrownObjects();
    // A level that was lost, already won or never started has no stage to end.
    if (levelState != LevelState::Active) return;

    if (currentStageIndex + 1 != stageCount()) {
        toNextStage();
        return;
    }

    Log::debug("Level Ended");
    disableStage(currentStageIndex);
    setLevelState(LevelState::EndLevel);
    startEndLevelVisual();
    hideAirstrikeUI();
    if (ServiceHub* hub = ServiceHub::current()) hub->haptics().play(HapticPattern::Success);

    const GameControllerScript* gc = gameController.get();
    const PlayerMC* player = gc ? gc->playerMC.get() : nullptr;
    AnalyticsParams params;
    params.add("level", player ? player->overalLevelsCount : 0)
        .add("time_spent", static_cast<int>(std::floor(Time::time() - timeLevelStarted)));
    AnalyticsChannels::reportEvent("level_complete", params);
    AnalyticsChannels::flushEvents();
}

void LevelController::setStageShouldEnd() {
    if (StageController* stage = currentStageController.get()) stage->stageShouldEnd = true;
}

void LevelController::removeThrownObjects() {
    Scene& scene = gameObject()->scene();
    for (GameObject* o : GameObject::findGameObjectsWithTag("thrownObject")) {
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
            if (old == LevelState::Idle) enableStage(currentStageIndex);
            break;
        case LevelState::EndLevel:
            setCrosshairActive(false);
            break;
        case LevelState::CopterDestroyed:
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
    levelState = newState;
}

void LevelController::setCrosshairActive(bool active) {
    if (GameObject* crosshair = onScreenFocalPoint.get()) crosshair->setActive(active);
}

// --- aiming and firing ----------------------------------------------------------------------------------------

Vector3 LevelController::focalPosition() const {
    const GameObject* crosshair = onScreenFocalPoint.get();
    if (!crosshair) return {};
    if (const auto* rect = crosshair->getComponent<RectTransform>()) return {rect->position().x, rect->position().y, 0};
    return crosshair->transform().position();
}

void LevelController::setFocalPosition(const Vector3& p) {
    GameObject* crosshair = onScreenFocalPoint.get();
    if (!crosshair) return;
    if (auto* rect = crosshair->getComponent<RectTransform>())
        rect->setPosition({p.x, p.y});
    else
        crosshair->transform().setPosition(p);
}

void LevelController::castThroughFocal(RaycastHit& into) {
    Camera* cam = mainCamera.get();
    if (!cam) {
        into.clear();
        return;
    }
    Physics::raycast(cam->screenPointToRay(focalPosition()), into);
}

void LevelController::update() {
    const float dt = Time::deltaTime();
    if (!isShooting) {
        noShootTime += dt;
        if (noShootTime > 2 && levelState != LevelState::Idle) {
            StageController* stage = currentStageController.get();
            if (stage && stage->stageShouldEnd) stage->onStageShouldEnd();
        }
    }

    if (levelState == LevelState::EndLevel) {
        if (levelType == LevelType::Common) {
            if (GameObject* target = endLevelShootObject.get()) Shoot(target->transform().position(), target);
        }
        return;
    }

    const int touches = Input::touchCount();
    for (int i = 0; i < touches; ++i) {
        const Touch t = Input::getTouch(i);
        HandleTouch(t.fingerId, {t.position.x, t.position.y, 0}, t.phase);
    }
    if (touches > 0) return;
    const Vector2 m = Input::mousePosition();
    const Vector3 mouse{m.x, m.y, 0};
    if (Input::getMouseButtonDown(0)) HandleTouch(0, mouse, TouchPhase::Began);
    if (Input::getMouseButton(0)) HandleTouch(0, mouse, TouchPhase::Moved);
    if (Input::getMouseButtonUp(0)) HandleTouch(0, mouse, TouchPhase::Ended);
}

void LevelController::aim() {
    const Vector3 focal = focalPosition();
    switch (levelType) {
        case LevelType::Common:
            weaponRotateGunTo(focal, hitOnScreen.point);
            break;
        case LevelType::BackView:
            copterRotateToShootPoint(focal);
            break;
        case LevelType::Boat:
            shipRotateGunTo(hitOnScreen.point);
            break;
    }
}

void LevelController::HandleTouch(int, const Vector3& touchPosition, TouchPhase touchPhase) {
    if (levelState != LevelState::Active) return;
    Camera* cam = mainCamera.get();
    switch (touchPhase) {
        case TouchPhase::Began:
            isShooting = true;
            if (cam) ray = cam->screenPointToRay(touchPosition);
            focalTouchDelta = touchPosition - focalPosition();
            if (!cam || !Physics::raycast(ray, hit) || !hit.gameObject()) return;
            castThroughFocal(hitOnScreen);
            moveFocalToNewPos(touchPosition);
            aim();
            break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            if (levelType == LevelType::Boat && shipWeaponIsReady()) {
                // A ready gun aims where the crosshair stood when the tick began.
                castThroughFocal(hitOnScreen);
                moveFocalToNewPos(touchPosition);
            } else {
                moveFocalToNewPos(touchPosition);
                castThroughFocal(hitOnScreen);
            }
            aim();
            break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            focalTouchDelta = Vector3{};
            stopShooting();
            break;
    }
}

void LevelController::moveFocalToNewPos(const Vector3& screenPos) {
    const Vector3 d = focalTouchDelta;
    const Vector3 current = focalPosition();
    // At a limit the delta is re-taken against the crosshair's position before this move, so moving back inside
    // moves the crosshair at once.
    float x = screenPos.x - d.x;
    if (x >= maxFPX) {
        focalTouchDelta = screenPos - current;
        x = maxFPX;
    }
    if (x <= minFPX) {
        focalTouchDelta = screenPos - current;
        x = minFPX;
    }
    float y = screenPos.y - d.y;
    if (y >= maxFPY) {
        focalTouchDelta = screenPos - current;
        y = maxFPY;
    }
    if (y <= minFPY) {
        focalTouchDelta = screenPos - current;
        y = minFPY;
    }
    setFocalPosition({x, y, screenPos.z - d.z});
}

void LevelController::fixedUpdate() {
    if (!isShooting) return;
    Camera* cam = mainCamera.get();
    if (!cam) return;
    bool ready = false;
    if (levelType == LevelType::Boat) {
        ready = shipWeaponIsReady();
    } else {
        const GameControllerScript* gc = gameController.get();
        ready = weaponIsReady() && !(gc && gc->isAistrikeButtonPressed);
    }
    if (!ready) return;
    ray = cam->screenPointToRay(focalPosition());
    if (Physics::raycast(ray, hit) && hit.gameObject()) Shoot(hit.point, hit.gameObject());
}

void LevelController::Shoot(const Vector3& pos, GameObject* _gameObject) {
    const StageController* stage = currentStageController.get();
    if (stage && stage->stageState == StageState::Edit) return;
    noShootTime = 0;
    isShooting = true;
    if (tutorShootsCounter < 80) {
        ++tutorShootsCounter;
        if (tutorShootsCounter == 80) {
            if (GameControllerScript* gc = gameController.get()) gc->completeTutorial();
        }
    }
    if (currentStageState == StageState::Edit) return;
    if (levelType == LevelType::Boat) {
        shipShoot(pos, _gameObject);
    } else if (weaponIsReady()) {
        weaponShoot(pos, _gameObject);
    }
}

void LevelController::stopShooting() {
    isShooting = false;
    if (levelType == LevelType::Common) weaponStopShooting();
    StageController* stage = currentStageController.get();
    if (stage && stage->stageShouldEnd) stage->onStageShouldEnd();
}

void LevelController::hideFocal() {
    setCrosshairActive(false);
}

void LevelController::showFocal() {
    setCrosshairActive(true);
}

namespace {

WeaponController* weaponOf(CopterScript* copter) {
    return copter ? copter->currentWeapon.get() : nullptr;
}

}  // namespace

bool LevelController::weaponIsReady() {
    WeaponController* weapon = weaponOf(currentCopterScript.get());
    return weapon && weapon->isWeaponReady();
}

void LevelController::weaponShoot(const Vector3& pos, GameObject* target) {
    if (WeaponController* weapon = weaponOf(currentCopterScript.get())) weapon->Shoot(pos, target);
}

void LevelController::weaponRotateGunTo(const Vector3& screenPos, const Vector3& hitPos) {
    if (WeaponController* weapon = weaponOf(currentCopterScript.get())) weapon->rotateGunTo(screenPos, hitPos);
}

void LevelController::weaponStopShooting() {
    if (WeaponController* weapon = weaponOf(currentCopterScript.get())) weapon->stopShooting();
}

void LevelController::copterRotateToShootPoint(const Vector3& screenPos) {
    if (CopterScript* copter = currentCopterScript.get()) copter->rotateCopterToShootPoint(screenPos);
}

CoastGuardShipController* LevelController::ship() const {
    GameObject* o = coastGuardShipController.get();
    return o ? o->getComponent<CoastGuardShipController>() : nullptr;
}

bool LevelController::shipWeaponIsReady() {
    const CoastGuardShipController* s = ship();
    return s && s->isWeaponReady();
}

void LevelController::shipShoot(const Vector3& pos, GameObject* target) {
    if (CoastGuardShipController* s = ship()) s->Shoot(pos, target);
}

void LevelController::shipRotateGunTo(const Vector3& hitPos) {
    if (CoastGuardShipController* s = ship()) s->rotateGunTo(hitPos);
}

// --- damage -------------------------------------------------------------------------------------------------------

GameObject* LevelController::instantiate(const std::string& path) {
    if (path.empty()) return nullptr;
    TemplateLoader loader;
    LoadResult result = loader.instantiate(gameObject()->scene(), path);
    if (!result.ok() || !result.root) {
        Log::warning(objectPath(*gameObject()) + ": LevelController: template \"" + path + "\" did not load");
        return nullptr;
    }
    return result.root;
}

void LevelController::applyDamage(float _damage, const Vector3& _pos, float _r, GameObject* _gameObject) {
    if (!_gameObject) {
        Log::debug("applyDamage gameobject = null");
        return;
    }
    const std::string& tag = _gameObject->tag();
    if (tag == "palm") {
        if (PalmScript* palm = _gameObject->getComponent<PalmScript>()) palm->affect(Vector3{0, 1, 0}, _damage, 0);
        return;
    }
    if (tag == "thrownObject") {
        destroyThrownObject(*_gameObject);
        return;
    }
    if (tag == "redman") {
        if (StageActor* soldier = _gameObject->getComponent<StageActor>()) {
            const int d = static_cast<int>(std::floor(soldier->returnZoneScaler(_pos) * _damage));
            soldier->takeDamage(_pos, static_cast<float>(d));
            if (const ShowHealthAndDamage* show = soldier->damageDisplay(); show && show->showDamageAnim)
                showDamageNumber(_pos, d, show->damageScaler);
        }
    } else if (tag == "building" || tag == "vehicle") {
        Transform* parent = _gameObject->transform().parent();
        if (StageActor* prop = parent ? parent->gameObject()->getComponent<StageActor>() : nullptr) {
            const int d = static_cast<int>(std::floor(prop->returnZoneScaler(_pos) * _damage));
            prop->takeDamage(_pos, static_cast<float>(d));
            if (const ShowHealthAndDamage* show = prop->damageDisplay(); show && show->showDamageAnim)
                showDamageNumber(_pos, d, show->damageScaler);
        } else if (auto* convoy = parent ? parent->gameObject()->getComponent<ConvoyObjectController>() : nullptr;
                   convoy && convoy->isDestroyable) {
            // The gunner's own misses dent a protected vehicle, on the same stretch of road as the enemies' fire.
            convoy->applyDamage(_damage * convoyFriendlyFireScale);
        }
    }

    // The whole level, whatever the stage; a directly hit actor inside the radius is hit again here.
    for (auto& propObject : destroyableBuildingsObjects) {
        GameObject* o = propObject.get();
        StageActor* prop = o ? o->getComponent<StageActor>() : nullptr;
        if (prop && (o->transform().position() - _pos).magnitude() < _r) prop->takeDamage(_pos, _damage);
    }
    for (auto& enemy : enemiesArray) {
        StageActor* soldier = enemy.get();
        if (soldier && (soldier->transform().position() - _pos).magnitude() < _r) soldier->takeDamage(_pos, _damage);
    }
}

void LevelController::showDamageNumber(const Vector3& pos, int value, float size) {
    GameControllerScript* gc = gameController.get();
    const PropsContainer* props = gc ? gc->propsContainer.get() : nullptr;
    if (!props) return;
    GameObject* number = instantiate(props->damageValueAnimationController);
    if (!number) return;
    number->transform().setParent(&gc->transform(), true);
    const Vector3 copter = copterObject ? copterObject->transform().position() : Vector3{};
    number->transform().setPosition(pos + (copter - pos).normalized() * 2);
    Random& rnd = Random::global();
    const Vector3 direction{static_cast<float>(rnd.range(-1, 1)), static_cast<float>(rnd.range(1, 3)),
                            static_cast<float>(rnd.range(-1, 1))};
    const float lifetime = 1.2f + rnd.range(-0.2f, 0.3f);
    if (auto* anim = number->getComponent<DamageValueAnimationController>())
        anim->activate(value, size, direction, lifetime, copter);
}

void LevelController::explodeObject(const Vector3& pos, float force, float explosionRangeScale) {
    const float radius = basePropsExplosionRadius * explosionRangeScale;
    int kills = 0;
    for (auto& enemy : enemiesArray) {
        StageActor* soldier = enemy.get();
        if (soldier && (soldier->transform().position() - pos).magnitude() < radius &&
            soldier->takeExplosionDamage(pos, force, radius))
            ++kills;
    }
    const StageController* stage = currentStageController.get();
    if (kills >= 5 && !(stage && stage->stageState == StageState::Airstrike)) showKillLabel(pos, kills);
}

std::string LevelController::killLabelText(int x) {
    if (x >= 1500) return {};
    const char* word = x >= 15 ? "INSANEKILL" : x >= 10 ? "ULTRAKILL" : "MEGAKILL";
    return "x" + std::to_string(x) + "\n" + word;
}

void LevelController::showKillLabel(const Vector3& pos, int x) {
    GameObject* label = instantiate(KillLabelPrefab);
    if (!label) return;
    Transform& t = label->transform();
    t.setPosition(pos);
    if (Camera* cam = mainCamera.get()) t.setForward(cam->transform().forward());
    t.setPosition(t.position() + Vector3{0, 5, 0} + Vector3{0, 0, 2});
    t.setLocalScale(Vector3{});
    Sequence* seq = Tweens::sequence();
    seq->append(Tweens::scaleTo(t, Vector3{0.5f, 0.5f, 0.5f}, 0.5f)->setEase(Ease::OutElastic));
    seq->join(Tweens::moveY(t, t.position().y + 2.5f, 1.25f));
    seq->append(Tweens::scaleTo(t, Vector3{}, 0.05f)->setEase(Ease::InCubic));
    Ref<GameObject> owned = label;
    seq->onComplete([owned] {
        if (GameObject* o = owned.get()) o->scene().destroy(o);
    });
    const std::string text = killLabelText(x);
    if (text.empty()) return;
    if (Text* caption = label->getComponentInChildren<Text>(true)) {
        caption->text = text;
        if (x >= 15)
            caption->color = Color{0, 0, 0, 1};
        else if (x >= 10)
            caption->color = Color{1, 0, 0, 1};
    }
}

void LevelController::enemyKilledOrPropDestroyed(float value) {
    if (GameControllerScript* gc = gameController.get()) gc->increaseAirstrikeFillcounter(value);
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
    r->transform().setPosition(_newCamPos);
    r->transform().lookAt(_lookAtPos);
}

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

void LevelController::setCameraFOV() {
    if (Camera* cam = mainCamera.get()) cam->fieldOfView = currentMainCmaeraFOV;
}

// --- spline edit tools --------------------------------------------------------------------------------------------

void LevelController::onSpineEditAutoMove() {
    if (StageController* stage = currentStageController.get()) stage->switchEditStage();
}

void LevelController::onSpineEditToNextStage() {
    StageController* stage = currentStageController.get();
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

void LevelController::updateStageProgressUI(float progress) {
    if (ProgressPanelScript* panel = stagePanel()) panel->updateStageUI(currentStageIndex, progress);
}

// --- later features -------------------------------------------------------------------------------------------------

// --- airstrike ------------------------------------------------------------------------------------------------------

void LevelController::activateAirstrikeUI(bool animated, float delay) {
    GameControllerScript* gc = gameController.get();
    if (!isAirstrikeUnlocked || !gc) return;
    if (Text* label = gc->adNotReadyLabel.get()) label->gameObject()->setActive(false);
    GameObject* panel = gc->AirstrikeCanvas.get();
    if (panel) panel->setActive(true);
    if (Text* counter = gc->airstrikeCounter.get()) counter->text = std::to_string(gc->airstrikesAvailable);
    if (animated && !airstrikeUIWasActivated && panel) {
        const float shift = 0.3f * static_cast<float>(Screen::width());
        if (auto* rect = panel->getComponent<RectTransform>()) {
            const Vector2 home = rect->position();
            rect->setPosition(home + Vector2{shift, 0});
            UiTweens::positionTo(rect, home, 2)->setEase(Ease::OutBack)->setDelay(delay);
        } else {
            Transform& t = panel->transform();
            const Vector3 home = t.position();
            t.setPosition(home + Vector3{shift, 0, 0});
            Tweens::moveTo(t, home, 2)->setEase(Ease::OutBack)->setDelay(delay);
        }
        airstrikeUIWasActivated = true;
    }
    gc->updateAirstrikeUI();
}

void LevelController::hideAirstrikeUI() {
    const GameControllerScript* gc = gameController.get();
    if (GameObject* panel = gc ? gc->AirstrikeCanvas.get() : nullptr) panel->setActive(false);
}

Camera* LevelController::strikeCamera() const {
    if (Camera* cam = mainCamera.get()) return cam;
    const GameControllerScript* gc = gameController.get();
    return gc ? gc->mainCamera.get() : nullptr;
}

void LevelController::applyAirStrike() {
    StageController* stage = currentStageController.get();
    if (!stage || (stage->stageState != StageState::Active && stage->stageState != StageState::EndLoop)) return;
    // A stage that ended during a strike may hand the button to the next one before the strike is over.
    if (airstrikeRunning_) return;
    airstrikeRunning_ = true;

    GameControllerScript* gc = gameController.get();
    if (StatisticManager* stats = gc ? gc->statisticManager.get() : nullptr) stats->sendEvent("applyAirStrike");
    hideAirstrikeUI();
    hideFocal();
    Log::debug("Airstrike!!");
    stage->startAirStrike();

    if (Camera* cam = strikeCamera())
        strikeCameraMove_ =
            Tweens::localMoveTo(cam->transform(), Vector3{1.25f, 3, -8.7f}, 3.45f)->setEase(Ease::OutCubic);
    if (CopterScript* copter = currentCopterScript.get()) {
        // The turn sits in an untargeted sequence, so killing the copter's own tweens cannot lose the salvo.
        Ref<LevelController> self(this);
        Sequence* turn = Tweens::sequence();
        turn->appendInterval(0.1f);
        turn->append(Tweens::localRotateTo(copter->transform(), Vector3{0, 90, 0}, 0.4f));
        turn->onComplete([self] {
            if (LevelController* level = self.get()) level->launchAirstrikeRockets();
        });
        copter->setPropellers(true, -1);
    }
    if (Engine* engine = Engine::current()) {
        Scheduler& s = engine->scheduler();
        s.invoke(this, "startSlowmo", 2);
        s.invoke(this, "startMidMo", 2.9f);
        s.invoke(this, "endAirStrike", 3.2f);
    }
}

void LevelController::launchAirstrikeRockets() {
    CopterScript* copter = currentCopterScript.get();
    StageController* stage = currentStageController.get();
    if (!copter || !stage) return;
    const int mounted = static_cast<int>(copter->airstrikeRockets.size());
    if (copter->airstrikeRocketsCount > mounted)
        Log::error(objectPath(*copter->gameObject()) +
                   ": CopterScript.airstrikeRocketsCount: " + std::to_string(copter->airstrikeRocketsCount) +
                   " but only " + std::to_string(mounted) + " airstrikeRockets; firing those");
    const int count = std::min(copter->airstrikeRocketsCount, mounted);
    Random& rng = Random::global();
    for (int i = 0; i < count; ++i) {
        AirstrikeRocketScript* rocket = copter->airstrikeRockets[static_cast<size_t>(i)].get();
        if (!rocket) {
            Log::error(objectPath(*copter->gameObject()) + ": CopterScript.airstrikeRockets[" + std::to_string(i) +
                       "]: not set");
            continue;
        }
        rocket->reinit();
        rocket->levelController = this;

        GameObject* target = stage->getRandomVisibleEnemy();
        if (!target && stage->buildingsOveral() > 0) target = stage->returnRandomDestructableBuilding();
        if (!target) {
            Log::error(objectPath(*stage->gameObject()) +
                       ": StageController: no soldier or prop to aim the airstrike at; the rockets stay mounted");
            return;
        }

        const Vector3 from = rocket->transform().position();
        const Vector3 to = target->transform().position();
        const Vector3 d = to - from;
        const float len = d.magnitude();
        const float a = rng.range(0.2f, 0.4f);
        const float b = rng.range(0.6f, 0.8f);
        const Vector3 j1{rng.range(-0.06f * len, 0.06f * len), rng.range(-0.06f * len, 0.06f * len),
                         rng.range(-0.06f * len, 0.06f * len)};
        const Vector3 j2{rng.range(-0.03f * len, 0.03f * len), rng.range(-0.03f * len, 0.03f * len),
                         rng.range(-0.03f * len, 0.03f * len)};
        const std::vector<Vector3> path{from, from + d * 0.1f, from + d * a + j1, from + d * b + j2, to};
        const float flight = i == 0 ? 1.5f : rng.range(1.5f, 2.0f);
        const float delay = rng.range(0.0f, 0.25f) * static_cast<float>(i);
        rocket->launchRocket(path, delay, flight, target);
    }
}

void LevelController::setStrikeTimeScale(float scale) {
    if (levelState == LevelState::EndLevel) return;
    GameControllerScript::applyTimeScale(scale);
}

void LevelController::startSlowmo() {
    setStrikeTimeScale(0.25f);
}

void LevelController::startMidMo() {
    setStrikeTimeScale(0.5f);
}

void LevelController::endAirStrike() {
    if (Camera* cam = strikeCamera()) {
        strikeCameraMove_.kill(false);
        Tweens::localMoveTo(cam->transform(), Vector3::zero(), 0.7f)->setEase(Ease::OutSine);
    }
    Ref<LevelController> self(this);
    Sequence* turn = Tweens::sequence();
    turn->appendInterval(0.1f);
    if (CopterScript* copter = currentCopterScript.get())
        turn->append(Tweens::localRotateTo(copter->transform(), Vector3::zero(), 0.4f));
    else
        turn->appendInterval(0.4f);
    turn->onComplete([self] {
        if (LevelController* level = self.get()) level->onEndAirStrikeComplete();
    });
    setStrikeTimeScale(1);
}

void LevelController::onEndAirStrikeComplete() {
    airstrikeRunning_ = false;
    if (GameControllerScript* gc = gameController.get()) {
        gc->airstrikesAvailable = std::max(gc->airstrikesAvailable - 1, 0);
        gc->airstrikeFillCounter = 0;
    }
    // Won or lost during the strike: the stage, crosshair, panel and rotors now belong to that ending.
    if (levelState != LevelState::Active) return;
    if (CopterScript* copter = currentCopterScript.get()) copter->setPropellers(false, -1);
    if (StageController* stage = currentStageController.get()) stage->endAirstrike();
    activateAirstrikeUI(false, 0);
    showFocal();
}

void LevelController::armCopter() {
    GameObject* copterGO = copterObject.get();
    CopterScript* copter = copterGO ? copterGO->getComponent<CopterScript>() : nullptr;
    currentCopterScript = copter;
    if (!copter) return;
    copter->levelController = this;
    copter->repairHull();
    if (WeaponController* weapon = copter->currentWeapon.get()) weapon->activateWeapon();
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
        if (auto* thrown = t->gameObject()->getComponent<ThrownObjectBase>()) {
            thrown->destroy();
            return;
        }
    }
}

}  // namespace rl
