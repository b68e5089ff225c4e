#pragma once
// A palm tree that snaps when hit hard enough: the crown falls over and one of two stumps stays.
#include "platform/content/TypeBuilder.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TweenHandle.h"

namespace rl {

class Collider;

class PalmScript : public Component {
    RL_COMPONENT(PalmScript, Component)
public:
    TweenHandle<Sequence> sequence;  // kept for the content; nothing plays it
    bool completed = true;           // kept for the content
    Vector3 baseRot;                 // world Euler angles at start
    float skipTimer = 0;             // seconds during which further hits are ignored
    bool isAlive = true;
    Ref<GameObject> basePalm;    // the intact palm
    Ref<GameObject> highCrack1;  // the falling crown
    Ref<GameObject> lowCrack1;
    Ref<GameObject> lowCrack2;
    Ref<Collider> palmCollider;

    void start() override;
    void update() override;
    void onDestroy() override;
    // A hit of `force`; dir and dt are not used.
    void affect(const Vector3& dir, float force, float dt);
};

}  // namespace rl
