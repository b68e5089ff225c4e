#include "actors/ConvoyObjectController.h"

#include "actors/ConvoyBaseGOScript.h"
#include "level/LevelController.h"
#include "platform/camera/Camera.h"
#include "platform/core/Log.h"
#include "platform/math/Quaternion.h"
#include "stage/StageController.h"

namespace rl {

RL_REGISTER_COMPONENT(ConvoyObjectController)

void ConvoyObjectController::describe(TypeBuilder<ConvoyObjectController>& t) {
    using C = ConvoyObjectController;
    t.field("convoyState", &C::convoyState)
        .field("convoyBaseGO", &C::convoyBaseGO)
        .field("convoyDeathGO", &C::convoyDeathGO)
        .field("explosionFX", &C::explosionFX)
        .field("smokeFX", &C::smokeFX)
        .field("injuryFX", &C::injuryFX)
        .field("splineController", &C::splineController)
        .field("useCurveSpeed", &C::useCurveSpeed)
        .field("splineSpeedCurve", &C::splineSpeedCurve)
        .field("isDestroyable", &C::isDestroyable)
        .field("HP", &C::HP)
        .field("injuryEffectHP", &C::injuryEffectHP)
        .field("injuryDSMin", &C::injuryDSMin)
        .field("injuryDSMax", &C::injuryDSMax)
        .field("isInjuryEffectActive", &C::isInjuryEffectActive)
        .field("currentHP", &C::currentHP)
        .field("showHPBar", &C::showHPBar)
        .field("fillImageBase", &C::fillImageBase)
        .field("fillImage", &C::fillImage)
        .field("levelController", &C::levelController)
        .method("activate", &C::activate);
}

// --- lifecycle --------------------------------------------------------------------------------------------------

void ConvoyObjectController::start() {
    if (isDestroyable) currentHP = HP;
    updateGauge();
}

void ConvoyObjectController::update() {
    if (convoyState != ConvoyState::Active) return;
    if (isDestroyable && fillImageBase) {
        if (Camera* cam = Camera::main()) {
            const Transform& c = cam->transform();
            fillImageBase->transform().setRotation(Quaternion::lookRotation(-c.forward(), c.up()));
        }
    }
    if (!useCurveSpeed) return;
    const float p = roadPosition();
    if (p >= 1) {
        switchState(ConvoyState::Safe);
        return;
    }
    if (SplineFollower* follower = splineController.get(); follower && !splineSpeedCurve.empty())
        follower->speed = curveSpeedAt(p);
}

// --- operations -------------------------------------------------------------------------------------------------

void ConvoyObjectController::activate() {
    switchState(ConvoyState::Active);
}

void ConvoyObjectController::switchState(ConvoyState newState) {
    switch (newState) {
        case ConvoyState::Death:
            lose();
            break;
        case ConvoyState::Safe:
            Log::debug("ConvoyState.Safe");
            break;
        case ConvoyState::Active:
            if (GameObject* base = convoyBaseGO.get()) {
                if (auto* parts = base->getComponent<ConvoyBaseGOScript>()) parts->activateTwins();
                if (SplineFollower* follower = splineController.get()) follower->play();
            }
            break;
        case ConvoyState::Idle:
            break;
    }
    convoyState = newState;
}

void ConvoyObjectController::applyDamage(float value) {
    // Arrived or lost vehicles are out of the fight; an idle one has not entered the road yet.
    if (convoyState != ConvoyState::Active) return;
    const float p = roadPosition();
    if (!(injuryDSMin < p && p < injuryDSMax)) return;
    currentHP -= value;
    updateGauge();
    if (!isInjuryEffectActive && currentHP <= injuryEffectHP) {
        isInjuryEffectActive = true;
        if (ParticleSystem* fx = injuryFX.get()) fx->play();
    }
    if (currentHP <= 0) switchState(ConvoyState::Death);
}

float ConvoyObjectController::roadPosition() const {
    const SplineFollower* follower = splineController.get();
    return follower ? follower->relativePosition() : 0.0f;
}

float ConvoyObjectController::curveSpeedAt(float p) const {
    const std::vector<Vector2>& keys = splineSpeedCurve;
    if (keys.empty()) {
        const SplineFollower* follower = splineController.get();
        return follower ? follower->speed : 0.0f;
    }
    if (p <= keys.front().x) return keys.front().y;
    for (size_t i = 1; i < keys.size(); ++i) {
        const Vector2& a = keys[i - 1];
        const Vector2& b = keys[i];
        if (p > b.x) continue;
        const float span = b.x - a.x;
        return span <= 0 ? b.y : a.y + (b.y - a.y) * (p - a.x) / span;
    }
    return keys.back().y;
}

void ConvoyObjectController::updateGauge() {
    if (!showHPBar || HP <= 0) return;
    if (Image* fill = fillImage.get()) fill->setFillAmount(currentHP / HP);
}

void ConvoyObjectController::lose() {
    if (GameObject* wreck = convoyDeathGO.get()) wreck->setActive(true);
    if (GameObject* base = convoyBaseGO.get()) base->setActive(false);
    if (ParticleSystem* fx = explosionFX.get()) fx->play();
    if (ParticleSystem* fx = smokeFX.get()) fx->play();
    if (SplineFollower* follower = splineController.get()) follower->pause();
    LevelController* level = levelController.get();
    if (StageController* stage = level ? level->currentStageController.get() : nullptr) stage->onConvoyObjectFail();
}

}  // namespace rl
