// The start button's launch flight to the copter, the camera switch and the level start.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "actors/CoastGuardShipController.h"
#include "game/ActControllerScript.h"
#include "game/GameControllerHelpers.h"
#include "game/GameControllerScript.h"
#include "level/LevelController.h"
#include "platform/camera/Camera.h"
#include "platform/core/Log.h"
#include "platform/graphics/RenderSettings.h"
#include "platform/tween/Tweens.h"
#include "player/PlayerMC.h"
#include "ui/FingerCanvasController.h"
#include "ui/MainMenuCanvasController.h"
#include "ui/ProgressPanelScript.h"
#include "ui/TutorialCanvasScript.h"

namespace rl {

using namespace gamecontroller;

// --- level launch -------------------------------------------------------------------------------------------------

void GameControllerScript::onStartButton() {
    // Comes before the state test, so even a press that is then refused deactivates the finger.
    if (FingerCanvasController* finger = fingerCanvas.get()) finger->deactivateFinger(true);
    if (gameState != GameState::LevelActive) return;
    if (!currentLevelController()) {
        // A level that failed to load leaves the menu up rather than a started game with nothing in it.
        Log::error("GameControllerScript: onStartButton: no level is loaded; the menu stays");
        return;
    }
    if (ServiceHub* hub = ServiceHub::current()) hub->haptics().play(HapticPattern::Selection);

    setActive(LinearProgressUI, false);
    setActive(startGameCanvas, false);
    setActive(tutorialStartGameCanvas, false);
    setActive(mainMenuCanvas, false);
    setActive(levelProgressMenu, true);
    if (ProgressPanelScript* panel =
            levelProgressMenu ? levelProgressMenu->getComponent<ProgressPanelScript>() : nullptr)
        panel->animateStagesUIAppear();

    LevelController* level = currentLevelController();
    const LevelType type = currentLevelType();
    GameObject* rig = mainGO.get();
    GameObject* copter = copterObject.get();
    Camera* cam = startCamera.get();
    // With no player record the index falls back to 0. onCameraSwitchComplete uses the same
    // fallback, so both methods agree on which copter is in use.
    const int copterIndex = playerMC ? playerMC->currentCopterIndex : 0;

    if (type != LevelType::Boat) {
        // The copter not in use stays behind when the rig flies off.
        for (size_t i = 0; i < copters.size(); ++i)
            if (GameObject* c = copters[i].get(); c && static_cast<int>(i) != copterIndex)
                c->transform().setParent(&transform());
        setCopterPropellers(copter, true, 1);
    }

    Ref<GameControllerScript> self(this);
    // Wraps a member function as a tween callback. The reference is resolved when the tween ends,
    // not when it is built, so a controller that is gone by then gets no call.
    auto then = [self](void (GameControllerScript::*fn)()) {
        return [self, fn] {
            if (GameControllerScript* gc = self.get()) (gc->*fn)();
        };
    };
    // The level must start even with no camera to fly, so the step that would end the flight is
    // called at once.
    if (!cam) {
        Log::error("GameControllerScript: startCamera is not set; the level starts without its flight");
        onCameraSwitchComplete();
        return;
    }
    Transform& camT = cam->transform();
    // A menu screen's camera return still under way ends now: the flight starts from the menu pose.
    Tweens::kill(&camT, true);

    if (type == LevelType::Boat) {
        const CoastGuardShipController* ship = level ? level->ship() : nullptr;
        GameObject* mark = ship ? ship->shootCamPosition.get() : nullptr;
        Transform* marker = mark ? &mark->transform() : nullptr;
        if (!marker) {
            Log::error(
                "GameControllerScript: the boat level has no ship with a shootCamPosition; the camera stays where "
                "it is");
            // Aiming both tweens at the camera's own pose makes a flight that goes nowhere but
            // still runs to its end, and so still calls onCameraSwitchComplete.
            marker = &camT;
        }
        Sequence* flight = Tweens::sequence();
        flight->setTarget(this)->setDelay(0.01f);
        flight->append(Tweens::moveTo(camT, marker->position(), 0.7f)->setEase(Ease::InOutSine));
        // Joined to the move and shorter than it, 0.5 against 0.7 seconds, so the move decides
        // when the level starts.
        flight->join(Tweens::rotateTo(camT, marker->eulerAngles(), 0.5f)->setEase(Ease::OutQuad));
        flight->onComplete(then(&GameControllerScript::onCameraSwitchComplete));
    } else if (rig && copter) {
        const Vector3 p = rig->transform().position();
        const Vector3 r = copter->transform().right();
        const Vector3 u = copter->transform().up();
        const Vector3 f = copter->transform().forward();
        // The height is measured along the world's up axis, the other two offsets along the
        // copter's own axes. With the rig at (0, 0, 0), right at (1, 0, 0) and forward at (0, 0,
        // 1), the end is (-3, 6, -9).
        const Vector3 rigEnd = p + Vector3::up() * 6 - r * 3 - f * 9;
        const Vector3 rigEuler = rig->transform().eulerAngles();
        const Vector3 camPos = camT.position();

        // Has no completion callback: the camera's flight decides when the launch is over.
        Sequence* rigFlight = Tweens::sequence();
        rigFlight->setTarget(this);
        rigFlight->append(Tweens::moveTo(rig->transform(), rigEnd, 2)->setEase(Ease::InQuad));
        if (type == LevelType::Common) {
            rigFlight->join(
                Tweens::rotateTo(rig->transform(), rigEuler + Vector3(2.7f, -132, 18), 2)->setEase(Ease::InOutCirc));
            Sequence* camFlight = Tweens::sequence();
            camFlight->setTarget(this)->setDelay(0.7f);
            // The delay and the two legs add up to 0.7 + 0.8 + 0.5 = 2 seconds, the length of the
            // rig's flight, so the camera reaches rigEnd as the rig does. Change one of these
            // times and the others must follow.
            camFlight->append(Tweens::moveTo(camT, camPos + r * 6 + u * 0.2f - f * 6, 0.8f)->setEase(Ease::Linear));
            camFlight->append(Tweens::moveTo(camT, rigEnd, 0.5f)->setEase(Ease::Linear));
            camFlight->onComplete(then(&GameControllerScript::onCameraSwitchComplete));
            // Runs beside the camera's sequence with its own delay, from 0.5 to 1.5 seconds, and
            // turns to the rig's final angles, so the turn is done before the move ends.
            Tweens::rotateTo(camT, rigEuler + Vector3(2.7f, -132, 18), 1)->setEase(Ease::InOutSine)->setDelay(0.5f);
        } else {
            rigFlight->join(
                Tweens::rotateTo(rig->transform(), rigEuler + Vector3(0, -132, 0), 2)->setEase(Ease::InOutCirc));
            Sequence* camFlight = Tweens::sequence();
            camFlight->setTarget(this)->setDelay(0.7f);
            // Ends at 0.7 + 1.31 = 2.01 seconds, just after the rig arrives; backViewCameraHelper
            // then flies the last 0.6 seconds.
            camFlight->append(Tweens::moveTo(camT, camPos - r * 10 + u * 4, 1.31f)->setEase(Ease::Linear));
            camFlight->onComplete(then(&GameControllerScript::backViewCameraHelper));
        }
    } else {
        Log::error("GameControllerScript: mainGO or the copter is not set; the level starts without its flight");
        onCameraSwitchComplete();
    }

    // The name must match one registered in describe. In a full flight 1.5 seconds falls before
    // the camera switch, which comes at about 2 seconds or later.
    if (type != LevelType::Boat)
        if (Scheduler* s = scheduler()) s->invoke(this, "hideGunner", 1.5f);
    if (level && level->decreaseFog) openFog(type);
}

// Pushes the fog away over 3 seconds. Both distances share one duration and ease, so the start
// stays below the end all the way: at half the eased progress they are 78.75 and 212.5 when the
// end goes to 350. The callbacks write global render settings and need no live controller.
void GameControllerScript::openFog(LevelType type) {
    Tweens::floatTo(7.5f, 150, 3, [](float v) { RenderSettings::fogStartDistance = v; })->setEase(Ease::InQuad);
    Tweens::floatTo(75, type == LevelType::BackView ? 1000.0f : 350.0f, 3, [](float v) {
        RenderSettings::fogEndDistance = v;
    })->setEase(Ease::InQuad);
}

// Last leg for levels that are neither Boat nor Common, run when the first camera leg ends.
// Without its marker it ends the launch at once, so the level still starts.
void GameControllerScript::backViewCameraHelper() {
    Camera* cam = startCamera.get();
    GameObject* marker = backViewCameraPos.get();
    if (!cam || !marker) {
        Log::error("GameControllerScript: backViewCameraPos is not set; the back-view flight ends where it is");
        onCameraSwitchComplete();
        return;
    }
    Ref<GameControllerScript> self(this);
    Sequence* leg = Tweens::sequence();
    leg->setTarget(this);
    leg->append(Tweens::moveTo(cam->transform(), marker->transform().position(), 0.6f)->setEase(Ease::Linear));
    leg->join(Tweens::rotateTo(cam->transform(), marker->transform().eulerAngles(), 0.5f)->setEase(Ease::InOutSine));
    leg->onComplete([self] {
        if (GameControllerScript* gc = self.get()) gc->onCameraSwitchComplete();
    });
}

void GameControllerScript::hideGunner() {
    setCopterGunnerVisible(copterObject.get(), false);
    // Past this point only a Common level goes on; the others hide the gunner and leave the weapon
    // where it is.
    if (currentLevelType() != LevelType::Common) return;
    CopterScript* c = copterOf(copterObject.get());
    if (WeaponController* w = c ? c->currentWeapon.get() : nullptr) w->repositionWeaponForIngame();
}

// The common end of the launch branches, with or without a flight: it swaps the cameras, hides the
// spare copters and starts the level.
void GameControllerScript::onCameraSwitchComplete() {
    if (tutorialState == 0 && TutorialCanvas) {
        TutorialCanvas->setActive(true);
        if (TutorialCanvasScript* banner = TutorialCanvas->getComponent<TutorialCanvasScript>()) banner->activate();
    }
    Camera* inLevel = mainCamera.get();
    Camera* launch = startCamera.get();
    setActive(mainCamera, true);
    setActive(startCamera, false);
    if (currentLevelType() == LevelType::Common) {
        if (inLevel) {
            // A zero local pose puts the in-level camera exactly on its parent, whatever pose it
            // had before.
            inLevel->transform().setLocalPosition(Vector3::zero());
            inLevel->transform().setLocalEulerAngles(Vector3::zero());
        }
        setCopterPropellers(copterObject.get(), false, -1);
    } else if (inLevel && launch) {
        // Taking over the launch camera's world pose keeps the view from jumping at the switch.
        inLevel->transform().setPositionAndRotation(launch->transform().position(), launch->transform().rotation());
    }
    const int copterIndex = playerMC ? playerMC->currentCopterIndex : 0;
    for (size_t i = 0; i < copters.size(); ++i)
        if (static_cast<int>(i) != copterIndex) setActive(copters[i], false);
    if (ActControllerScript* act = currentActController.get()) act->startCurrentLevel();
    // Set after startCurrentLevel returns, so this state replaces whatever that call left, and it
    // is set even when there is no act controller.
    gameState = GameState::LevelStarted;
}

}  // namespace rl
