#pragma once
// One pooled projectile: flies from the muzzle to a point scattered around the aim point, grows on the way, bursts
// with the impact effect of the surface it hit and hands the hit to the level's damage routine. It carries the
// weapon's damage and the object the crosshair ray hit; it decides nothing about damage itself.
#include "platform/content/TypeBuilder.h"
#include "platform/core/Ref.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TweenHandle.h"

namespace rl {

class LevelController;

class SphereBulletScript : public Component {
    RL_COMPONENT(SphereBulletScript, Component)
public:
    bool isInstantBullet = false;
    float speed = 100;
    float damageRadius = 1;
    float damage = 0;
    float accuracity = 5;
    float feedbackValue = 1;  // kept for the content; nothing reads it
    float localScaleValue = 0.1f;
    Ref<GameObject> bulletBodyGO;
    Ref<ParticleSystem> trailFX;
    Ref<ParticleSystem> explosionFX;
    Ref<ParticleSystem> waterExplosionFX;
    Ref<ParticleSystem> rockExplosionFX;
    Ref<ParticleSystem> sandExplosionFX;
    Ref<ParticleSystem> grassExplosionFX;
    Ref<ParticleSystem> buildingExplosionFX;
    Ref<ParticleSystem> vehicleExplosionFX;
    Ref<ParticleSystem> actualParticleSystem;
    Ref<LevelController> levelController;
    Vector3 _targetPos;
    Ref<GameObject> _gameObject;
    TweenHandle<Sequence> mySeq;
    bool isFree = true;  // kept for the content; nothing reads it
    float deactivateTimer = 0;
    float maxDeactivateTimer = 2.5f;

    void awake() override;
    void update() override;
    void onDestroy() override;

    // Prepares a launch; the weapon has activated the object and put it at the muzzle.
    void activate();
    // Starts the shot at world point pos (scattered by accuracity on x and z) carrying damage.
    void moveTo(const Vector3& pos, float damage);
    // Ends a flight without impact or damage.
    void resetBullet();
    // Hides the body and every effect.
    void dectivate();
    // The impact: effect, damage hand-over, then the 2.5 s switch-off timer.
    void onEffect();
    void activateExplosionFx();

private:
    void hideEffect(const Ref<ParticleSystem>& fx);
};

}  // namespace rl
