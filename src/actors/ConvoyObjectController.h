#pragma once
// One vehicle of a convoy stage. Idle until its stage starts it, then it drives its road with its spline follower;
// the stage wears it down while it passes the dangerous stretch of that road. It is Safe once it reaches the end
// (with useCurveSpeed) and lost for good when its hit points run out, which fails the level through its stage.
#include <vector>

#include "game/GameEnums.h"
#include "platform/content/TypeBuilder.h"
#include "platform/core/Ref.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/spline/SplineFollower.h"
#include "platform/ui/Image.h"

namespace rl {

class LevelController;

class ConvoyObjectController : public Component {
    RL_COMPONENT(ConvoyObjectController, Component)
public:
    ConvoyState convoyState = ConvoyState::Idle;
    Ref<GameObject> convoyBaseGO;   // the intact vehicle; carries a ConvoyBaseGOScript
    Ref<GameObject> convoyDeathGO;  // the wreck
    Ref<ParticleSystem> explosionFX;
    Ref<ParticleSystem> smokeFX;
    Ref<ParticleSystem> injuryFX;  // once, when badly damaged
    Ref<SplineFollower> splineController;
    bool useCurveSpeed = false;  // speed by splineSpeedCurve, and arrival is detected
    // (road position 0..1, follower speed) keys, linear between them and flat past the ends
    std::vector<Vector2> splineSpeedCurve;
    bool isDestroyable = false;
    float HP = 100;
    float injuryEffectHP = 50;
    float injuryDSMin = 0.1f;  // the stretch of road (fractions) on which damage counts
    float injuryDSMax = 0.5f;
    bool isInjuryEffectActive = false;
    float currentHP = 0;
    bool showHPBar = true;
    Ref<Image> fillImageBase;  // the gauge's frame, turned to the camera
    Ref<Image> fillImage;
    Ref<LevelController> levelController;

    void start() override;
    void update() override;

    void activate();
    void switchState(ConvoyState newState);
    // Wear; counts only inside the injury stretch and while the vehicle still drives.
    void applyDamage(float value);
    bool isObjectSafe() const { return convoyState == ConvoyState::Safe; }
    // The follower's position as a fraction of the road.
    float roadPosition() const;
    // The speed curve at p; an empty curve keeps the follower's own speed.
    float curveSpeedAt(float p) const;

private:
    void updateGauge();
    void lose();
};

}  // namespace rl
