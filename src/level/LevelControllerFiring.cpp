// Aiming and firing: touches move the crosshair, a ray through it finds the target, the weapon fires on physics ticks.
#include <algorithm>
#include <cmath>
#include <string>

#include "actors/CoastGuardShipController.h"
#include "actors/RedManScript.h"
#include "game/GameControllerScript.h"
#include "level/LevelController.h"
#include "platform/camera/Camera.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/ui/RectTransform.h"
#include "player/AccessibilityOptions.h"
#include "stage/StageActor.h"
#include "stage/StageController.h"
#include "weapons/CopterScript.h"

namespace rl {

// --- aiming and firing ----------------------------------------------------------------------------------------

Vector3 LevelController::focalPosition() const {
    // A crosshair in the UI is read through its RectTransform with depth 0, any other through its
    // plain transform. A missing crosshair reads as the origin.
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

// Without a camera the result is cleared, so callers cannot take an earlier hit for a current one.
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
    // Shoot zeroes this timer. A stage that became due to end while nobody was firing gets no
    // stopShooting call to finish it, so after two seconds without fire it is finished here.
    if (!isShooting) {
        noShootTime += dt;
        if (noShootTime > 2 && levelState != LevelState::Idle) {
            StageController* stage = currentStageController.get();
            if (stage && stage->stageShouldEnd) stage->onStageShouldEnd();
        }
    }

    if (levelState == LevelState::EndLevel) {
        // Both must come before Shoot, which sets isShooting again; the other way round they would
        // cancel the closing fire.
        stopPadFiring();
        stopHoverFiring();
        if (levelType == LevelType::Common) {
            // Called on each frame, with Shoot itself holding back until the weapon is ready.
            if (GameObject* target = endLevelShootObject.get()) Shoot(target->transform().position(), target);
        }
        return;
    }

    const int touches = Input::touchCount();
    for (int i = 0; i < touches; ++i) {
        const Touch t = Input::getTouch(i);
        HandleTouch(t.fingerId, {t.position.x, t.position.y, 0}, t.phase);
    }
    // While a finger is down, mouse, hover and pad are all skipped, so they cannot pull the
    // crosshair away from it.
    if (touches > 0) return;
    const Vector2 m = Input::mousePosition();
    const Vector3 mouse{m.x, m.y, 0};
    if (Input::getMouseButtonDown(0)) {
        hoverFiring_ = false;  // the press takes over the fire
        HandleTouch(0, mouse, TouchPhase::Began);
    }
    if (Input::getMouseButton(0)) HandleTouch(0, mouse, TouchPhase::Moved);
    if (Input::getMouseButtonUp(0)) HandleTouch(0, mouse, TouchPhase::Ended);
    // The pad gets its turn when the hover reports that it is not aiming. The release frame is
    // excluded too, so nothing restarts the fire that Ended has just stopped.
    if (!Input::getMouseButton(0) && !Input::getMouseButtonUp(0) && !handleHoverAim()) handlePad();
}

// Aims with the mouse without a button held and fires when the crosshair is on a target. Returns
// true while the mouse owns the aim, which keeps the pad from being read.
bool LevelController::handleHoverAim() {
    const Vector2 m = Input::mousePosition();
    // The first call just records the pointer, so its starting position is not taken for a
    // movement.
    const bool moved = hoverMouseSeen_ && (m.x != hoverMouse_.x || m.y != hoverMouse_.y);
    // Stored before the checks below, so pointer travel during a pause does not count as a
    // movement afterwards.
    hoverMouse_ = m;
    hoverMouseSeen_ = true;
    // A paused game (the settings screen) leaves the crosshair where it was while the pointer works the screen.
    const bool paused = Time::timeScale() == 0;
    if (AccessibilityOptions::current().autoFire == 0 || Input::padInUse() || levelState != LevelState::Active ||
        paused) {
        stopHoverFiring();
        // Hover aiming has to be won back with a new movement, so a resting mouse does not take
        // the crosshair from the pad.
        hoverAiming_ = false;
        return false;
    }
    if (moved) hoverAiming_ = true;
    if (!hoverAiming_) return false;
    if (moved) {
        setFocalPosition({std::clamp(m.x, minFPX, maxFPX), std::clamp(m.y, minFPY, maxFPY), 0});
        castThroughFocal(hitOnScreen);
        aim();
    }
    // Probes into its own record, because this runs each frame and hitOnScreen belongs to the aim.
    // It is repeated with a still mouse since targets can move under the crosshair.
    castThroughFocal(autoFireHit_);
    const bool onTarget = isAutoFireTarget(autoFireHit_.gameObject());
    // Acts on changes alone: entering a target starts the fire, leaving it stops it. Between the
    // two, fixedUpdate does the shooting.
    if (onTarget && !hoverFiring_) {
        hoverFiring_ = true;
        isShooting = true;
        castThroughFocal(hitOnScreen);
        aim();
    } else if (!onTarget && hoverFiring_) {
        stopHoverFiring();
    }
    return true;
}

void LevelController::stopHoverFiring() {
    // Without this check, each frame spent outside hover mode would call stopShooting and cut off
    // fire that another input had started.
    if (!hoverFiring_) return;
    hoverFiring_ = false;
    stopShooting();
}

void LevelController::handlePad() {
    // Leaving active play releases the fire and drops the stick's aiming state, so neither carries
    // over.
    if (levelState != LevelState::Active) {
        stopPadFiring();
        padAim_.reset();
        return;
    }
    GameControllerScript* gc = gameController.get();
    if (gc && Input::getPadButtonDown(PadButton::Airstrike) && gc->isAirstrikeButtonShown()) gc->onAirStrike();
    // The drag's own speed: a finger moves in real time whatever the game's time scale.
    const Vector2 step = padAim_.step(Input::padStick(), Time::unscaledDeltaTime());
    const bool moved = step.x != 0 || step.y != 0;
    if (moved) {
        const Vector3 p = focalPosition();
        setFocalPosition({std::clamp(p.x + step.x, minFPX, maxFPX), std::clamp(p.y + step.y, minFPY, maxFPY), p.z});
        // The ray has to follow the move, since aim uses the point it hits.
        castThroughFocal(hitOnScreen);
        aim();
    }
    // The button and the automatic fire count as one trigger, so passing from one to the other
    // does not interrupt the shooting.
    const bool fire = Input::getPadButton(PadButton::Fire) || autoFireOnTarget();
    if (fire && !padFiring_) {
        padFiring_ = true;
        isShooting = true;
        castThroughFocal(hitOnScreen);
        aim();
    } else if (!fire && padFiring_) {
        stopPadFiring();
    }
}

bool LevelController::autoFireOnTarget() {
    if (AccessibilityOptions::current().autoFire == 0 || !Input::padInUse()) return false;
    castThroughFocal(autoFireHit_);
    return isAutoFireTarget(autoFireHit_.gameObject());
}

// Decides what automatic fire may shoot at: thrown objects, living soldiers who are not allies,
// and standing props. As in applyDamage, a prop's actor is looked for on the parent of the tagged
// object. Everything else, palms included, is refused.
bool LevelController::isAutoFireTarget(const GameObject* hitObject) const {
    if (!hitObject) return false;
    const std::string& tag = hitObject->tag();
    if (tag == "thrownObject") return true;
    if (tag == "redman") {
        const auto* soldier = hitObject->getComponent<RedManScript>();
        return soldier && !soldier->isAlly && soldier->objectiveAlive();
    }
    if (tag == "building" || tag == "vehicle") {
        const Transform* parent = hitObject->transform().parent();
        const auto* prop = parent ? parent->gameObject()->getComponent<StageActor>() : nullptr;
        return prop && prop->objectiveAlive();
    }
    return false;
}

void LevelController::stopPadFiring() {
    // As with the hover, the flag makes sure that only fire begun by the pad is stopped here.
    if (!padFiring_) return;
    padFiring_ = false;
    stopShooting();
}

// Turns the weapon by level type. Common uses the screen position and the hit point, BackView the
// screen position alone and Boat the hit point alone, so hitOnScreen should be cast before this is
// called.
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
            // Set before the ray test, so a press on empty space still starts the fire; it just
            // skips the first aim.
            isShooting = true;
            if (cam) ray = cam->screenPointToRay(touchPosition);
            // Keeps the distance from finger to crosshair, so the crosshair follows the drag
            // instead of jumping to the finger. A press at (300, 200) with the crosshair at (500,
            // 400) stores (-200, -200); dragging to (320, 200) puts the crosshair at (520, 400).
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
                // In the other cases the crosshair moves first, so the aim uses the new position.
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
    // A copy, because a limit reached on x replaces the whole stored delta, while y in this call
    // must still use the old one.
    const Vector3 d = focalTouchDelta;
    const Vector3 current = focalPosition();
    // At a limit the delta is re-taken against the crosshair's position before this move, so moving back inside
    // moves the crosshair at once.
    float x = screenPos.x - d.x;
    if (x >= maxFPX) {
        // With a limit of 800, a delta of -200 and the crosshair at 790, a finger at 650 asks for
        // 850. The delta becomes -140 and x is held at 800. A finger moving back to 640 then gives
        // 780; the old delta would give 840 and keep it stuck.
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

// The inputs merely set isShooting; the shots are released here once the weapon is ready, so the
// rate of fire does not depend on the frame rate.
void LevelController::fixedUpdate() {
    if (!isShooting) return;
    Camera* cam = mainCamera.get();
    if (!cam) return;
    bool ready = false;
    if (levelType == LevelType::Boat) {
        ready = shipWeaponIsReady();
    } else {
        const GameControllerScript* gc = gameController.get();
        // Holds the fire while the airstrike button is pressed, so pressing it does not also
        // shoot.
        ready = weaponIsReady() && !(gc && gc->isAistrikeButtonPressed);
    }
    if (!ready) return;
    // The ray is cast afresh because the crosshair or the target may have moved since the last
    // frame. If it meets nothing, no shot is made and the weapon stays ready.
    ray = cam->screenPointToRay(focalPosition());
    if (Physics::raycast(ray, hit) && hit.gameObject()) Shoot(hit.point, hit.gameObject());
}

void LevelController::Shoot(const Vector3& pos, GameObject* _gameObject) {
    const StageController* stage = currentStageController.get();
    if (stage && stage->stageState == StageState::Edit) return;
    noShootTime = 0;
    isShooting = true;
    // The counter stops at 80, so completeTutorial is called from here once per count. Calls are
    // counted before the weapon's readiness is checked below.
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

// Ends the fire for touch, mouse, hover and pad alike. A stage waiting to end does so now, which
// keeps it from ending in the middle of a burst.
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

// Without a copter or a weapon the answer is "not ready", so the callers hold their fire without a
// check of their own.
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

// Looks the component up on each call and returns null when the level has no ship, which the
// helpers below turn into doing nothing.
CoastGuardShipController* LevelController::ship() const {
    GameObject* o = coastGuardShipController.get();
    return o ? o->getComponent<CoastGuardShipController>() : nullptr;
}

// A missing ship counts as not ready, so fixedUpdate does not fire in a boat level without one.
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

}  // namespace rl
