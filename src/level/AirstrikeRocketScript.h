#pragma once
// One rocket of the airstrike salvo, mounted on the copter. The level aims it: it leaves its mount, flies a curved
// path to its target in world space with its exhaust burning and its body spinning, and deals the strike's damage
// where the path ends. reinit() puts it back on its mount for the next salvo.
#include <vector>

#include "platform/content/TypeBuilder.h"
#include "platform/core/Ref.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenHandle.h"

namespace rl {

class LevelController;

class AirstrikeRocketScript : public Component {
    RL_COMPONENT(AirstrikeRocketScript, Component)
public:
    static constexpr float damage = 250;
    static constexpr float damageRadius = 6;

    Ref<ParticleSystem> rocketFirePS;      // exhaust, plays in flight
    Ref<ParticleSystem> explodePS;         // optional: at the landing point
    Ref<ParticleSystem> launchPS;          // optional: launch flash, left at the copter
    Ref<LevelController> levelController;  // set before each launch
    Ref<GameObject> rocketObject;          // the visible body; spins in flight, hidden once landed
    Vector3 lastPoint;                     // landing point: the flight path's last point
    Ref<GameObject> target;
    // The mount on the copter, remembered at launch. The parent is kept as its scene object (a transform cannot
    // be referenced on its own).
    Vector3 initialLocalPosition;
    Quaternion initialLocalRotation;
    Ref<GameObject> initialParent;

    void onDestroy() override;

    // Back on the mount (once it has flown) with the body shown; a flight still under way is dropped.
    void reinit();
    // Leaves the mount and, after _startDelay seconds, flies _path (Catmull-Rom, world space) in _dt seconds to
    // land on its last point. _path must not be empty.
    virtual void launchRocket(const std::vector<Vector3>& _path, float _startDelay, float _dt, GameObject* _target);
    // The landing: the strike's damage at lastPoint, a camera kick and the explosion.
    void explode();

    bool isFlying() const { return flight_.isActive(); }

private:
    TweenHandle<Sequence> flight_;
    TweenHandle<Tween> spin_;
};

}  // namespace rl
