#pragma once
// An enemy rocket in flight towards the helicopter, made at a throw spot. It explodes with a strong camera shake
// once it comes within 10 units of its aim point (the helicopter plus an offset drawn at launch) and then costs
// the copter part of its hull; the gunner can shoot it down first (the damage routine's "thrownObject" branch),
// which explodes it where it is, with no shake and no harm. The two flights derive from this.
#include "platform/content/TypeBuilder.h"
#include "platform/core/Ref.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace rl {

class GameControllerScript;

class ThrownObjectBase : public Component {
    RL_COMPONENT(ThrownObjectBase, Component)
public:
    static constexpr float explodeDistance = 10;
    static constexpr float shakeSeconds = 0.5f;
    static constexpr float shakeAmount = 0.2f;
    static constexpr float destroyDelay = 0.1f;
    static constexpr float destroyFXSeconds = 3;  // the explosion left on the target is removed after this

    Ref<GameControllerScript> gameController;  // set by the throw spot at launch
    Ref<GameObject> targetGO;                  // the helicopter
    Vector3 offset;                            // aim offset from the target, drawn at launch
    float speed = 2;                           // world units per second
    Ref<Collider> col;                         // what the gunner's ray hits
    Ref<ParticleSystem> movementFX;            // the trail
    Ref<ParticleSystem> destroyFX;             // the explosion
    bool wasShakeActivated = false;            // exploded near the target
    float copterDamage = 34;                   // hull points an arrival costs the copter

    void update() override;

    virtual void activate(GameObject* _targetGO);
    // Explodes and removes the object; only the first call counts.
    virtual void destroy();
    void destroyGO();
    bool hasExploded() const { return exploded_; }
    // The point the object explodes near: the target's current position plus the offset.
    Vector3 aimPoint() const;

protected:
    // Draws the offset, takes the target, arms the collider and the trail.
    void activateBase(GameObject* _targetGO);
    // Near the aim point: explode, shake the camera and hurt the copter.
    void baseUpdate();

private:
    bool exploded_ = false;
};

}  // namespace rl
