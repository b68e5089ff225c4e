// The end of a won level: the end-level camera, slow motion, the score and the mission-complete screen's timeline,
// and the weapon-slot-1 unlock meter shown after the money is paid. Every delay here is in scaled game time, so at
// the screen's time scale of 0.1 each second lasts ten.
#include <cmath>
#include <functional>
#include <initializer_list>
#include <string>

#include "actors/CoastGuardShipController.h"
#include "game/ActControllerScript.h"
#include "game/GameControllerScript.h"
#include "level/LevelController.h"
#include "platform/camera/Camera.h"
#include "platform/core/Log.h"
#include "platform/graphics/Animator.h"
#include "platform/services/ServiceHub.h"
#include "platform/time/Time.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "player/PlayerMC.h"
#include "stage/StageController.h"
#include "ui/BaseCanvasController.h"
#include "ui/MissionCompleteScreen.h"
#include "ui/WeaponUnlockPanel.h"
#include "weapons/CopterScript.h"

namespace rl {

namespace {

// A call after `delay` scaled seconds.
void later(float delay, std::function<void()> fn) {
    Tweens::delayedCall(delay, std::move(fn), false);
}

}  // namespace

void LevelController::startEndLevelVisual() {
    playCompletionSequence();
}

void LevelController::lightHaptic() {
    if (ServiceHub* hub = ServiceHub::current()) hub->haptics().play(HapticPattern::Soft);
}

// Starts the end camera from the view the player had and tweens it to its resting pose, so the
// switch of cameras does not look like a cut. Where no case below sets a start, it already stands
// at the goal and the tweens change nothing.
void LevelController::placeEndLevelCamera() {
    Camera* endCam = endLevelCamera.get();
    if (Camera* cam = mainCamera.get()) cam->gameObject()->setActive(false);
    if (!endCam) return;
    Transform& t = endCam->transform();
    // Read before the branches below move the camera; afterwards the authored pose would be lost.
    Vector3 authoredPos = t.position();
    Quaternion authoredRot = t.rotation();
    endCam->gameObject()->setActive(true);
    if (levelType == LevelType::Common) {
        if (CopterScript* copter = currentCopterScript.get()) copter->setPropellers(true, 1);
        if (GameObject* r = rig()) t.setPositionAndRotation(r->transform().position(), r->transform().rotation());
    } else if (levelType == LevelType::BackView) {
        const StageController* stage = currentStageController.get();
        Camera* cam = mainCamera.get();
        // The main camera's object is already inactive here, but its transform still holds the
        // last view. Other stage types begin at the authored pose.
        if (cam && stage && (stage->stageType == StageType::FlyOver || stage->stageType == StageType::StaticShoot))
            t.setPositionAndRotation(cam->transform().position(), cam->transform().rotation());
    } else if (CoastGuardShipController* boat = levelType == LevelType::Boat ? ship() : nullptr) {
        // From the gun's view back to where the level was first seen, the crew back at the gun.
        if (GameObject* from = boat->shootCamPosition.get())
            t.setPositionAndRotation(from->transform().position(), from->transform().rotation());
        // On the boat this replaces the authored pose as the destination. If the object is
        // missing, the camera goes to the authored pose after all.
        if (GameObject* to = boat->startCamPosition.get()) {
            authoredPos = to->transform().position();
            authoredRot = to->transform().rotation();
        }
        boat->showBlueManHideHands();
    }
    Tweens::rotateToQuaternion(t, authoredRot, 0.1f)->setEase(Ease::InOutExpo);
    Tweens::moveTo(t, authoredPos, 0.3f)->setEase(Ease::OutCirc);
    endCam->depth = 10;
}

// Sets the camera and time scale, totals the score, opens the screen and drops its title. The rest
// of the timeline waits for the title, whose callback is onMissionCompleteUIArived.
void LevelController::playCompletionSequence() {
    placeEndLevelCamera();
    Time::setTimeScale(0.1f);
    // The physics step shrinks with the time scale, here to 0.002, so physics still ticks as often
    // in real time and motion stays smooth.
    Time::setFixedDeltaTime(0.02f * Time::timeScale());

    // The score covers every stage: all soldiers and every prop, whatever counts for a stage's progress.
    int all = 0, killed = 0;
    for (int i = 0; i < stageCount(); ++i) {
        const StageController* stage = stageAt(i);
        if (!stage) continue;
        all += stage->redMansOveral() + stage->buildingsOveral();
        killed += stage->redMansKilled() + stage->buildingsKilled();
    }
    // Dividing as floats matters twice: integers would give 0 for anything short of a full score,
    // and 0 of 0 gives NaN here, which is tested below, where an integer division would be
    // undefined.
    const float ratio = static_cast<float>(killed) / static_cast<float>(all);
    Log::debug("moneyRatio:" + std::to_string(ratio));
    // Compares the counts rather than the ratio, so no rounding is involved. Kept in a member
    // because the arrival step reads it later.
    show3Stars = killed == all;
    GameControllerScript* gc = gameController.get();
    if (!gc) return;
    // A level without targets (NaN) pays nothing.
    gc->levelMoney = std::isnan(ratio) ? 0 : static_cast<int>(std::floor(ratio * 100));

    const PlayerMC* player = gc->playerMC.get();
    const int levels = player ? player->overalLevelsCount : 0;
    const ActControllerScript* act = gc->currentActController.get();
    const bool plain = (act && act->isTutorialAct) || levelType == LevelType::Boat;
    // The money is the percentage rounded down: 7 of 9 gives 0.777 and pays 77. The number in the
    // title is one below the player's level count, so a count of 6 reads "MISSION 5".
    gc->missionComplete->open(std::to_string(killed) + "/" + std::to_string(all),
                              plain ? "MISSION" : "MISSION " + std::to_string(levels - 1), gc->levelMoney);
    gc->weaponUnlock->hide();
    const BaseCanvasController* base = gc->baseCanvasController.get();
    if (GameObject* unlock = base ? base->unlockPanelController.get() : nullptr) unlock->setActive(false);

    // The callback holds a reference to look up, not a plain pointer, so it does nothing if the
    // level has gone before the title lands.
    Ref<LevelController> self = this;
    gc->missionComplete->dropTitle([self] {
        if (LevelController* l = self.get()) l->onMissionCompleteUIArived();
    });
}

void LevelController::onMissionCompleteUIArived() {
    GameControllerScript* gc = gameController.get();
    if (!gc) return;
    const PlayerMC* player = gc->playerMC.get();
    const int levels = player ? player->overalLevelsCount : 0;
    gc->missionComplete->playArrival(levels, show3Stars);

    // The soft haptic ticks come with the stars and the banner, while this level lasts.
    Ref<LevelController> self = this;
    // The inner callback needs its own copy of the reference, as it runs long after this helper
    // has returned.
    auto haptic = [self](float at) {
        later(at, [self] {
            if (LevelController* l = self.get()) l->lightHaptic();
        });
    };
    // The number of ticks has to match the stars that playArrival was told to show: three for a
    // full score, otherwise two.
    for (int i = 0; i < (show3Stars ? 3 : 2); ++i)
        haptic(MissionCompleteScreen::starHapticTime(i));
    haptic(MissionCompleteScreen::clearHapticTime);

    gc->weaponUnlock->hideContents();
    // An exact match, so the request is tied to this one count and not repeated at higher ones.
    if (levels == 6) gc->showRateUsAtMenu();
}

void LevelController::showWeaponUnlockPanel() {
    if (GameControllerScript* gc = gameController.get()) gc->weaponUnlock->fadeIn();
}

// Receives each step of the meter's tween: the running value is stored first, then slot 1 is
// redrawn from it.
void LevelController::updateWeaponCounterUI(float _value) {
    GameControllerScript* gc = gameController.get();
    if (!gc) return;
    gc->weaponImageUnlockCounter = _value;
    gc->updateWeaponUnlockCounter(1);
}

void LevelController::showWeapon1UnlockPanel() {
    GameControllerScript* gc = gameController.get();
    PlayerMC* player = gc ? gc->playerMC.get() : nullptr;
    if (!gc || !player) return;
    MissionCompleteScreen& screen = *gc->missionComplete;
    WeaponUnlockPanel& panel = *gc->weaponUnlock;
    // Must be read before the increase below, since it is where the meter starts counting.
    const int before = player->returnWeaponCurrentUnlockValue(1);
    panel.showCannonMeter(before);
    gc->increaseWeaponUnlockCount(1);
    const int after = player->returnWeaponCurrentUnlockValue(1);

    // The unlock is recognised by the stored value landing exactly on 200, so the size of the
    // increase and this number have to agree.
    const bool unlocked = after == 200;
    panel.showCannonUnlocked(unlocked);
    // An unlock holds the continue button back twice as long, leaving time to see it.
    const float continueDelay = unlocked ? 0.3f : 0.15f;
    screen.makeRoomForUnlock();

    // The meter counts up from the old value once the panel has faded in (on an unlock it runs on to 200).
    Ref<LevelController> self = this;
    // The fade starts at 0.1 and the count at 0.2; the count lasts 0.15 and so ends at 0.35.
    later(0.1f, [self] {
        if (LevelController* l = self.get()) l->showWeaponUnlockPanel();
    });
    later(0.2f, [self, before, after] {
        LevelController* l = self.get();
        if (!l) return;
        // The level is looked up again on each step, because the tween can outlast it.
        Tweens::floatTo(static_cast<float>(before), static_cast<float>(after), 0.15f, [self](float v) {
            if (LevelController* lc = self.get()) lc->updateWeaponCounterUI(v);
        })->setTarget(l);
    });

    if (screen.hasCentralClear()) {
        screen.popCentralClear();
        later(0.28f, [self] {
            if (LevelController* l = self.get()) l->lightHaptic();
        });
    }

    Log::debug("ContinueButtonShow");
    screen.showContinue(continueDelay);
}

}  // namespace rl
