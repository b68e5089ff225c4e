#pragma once
// Shakes the camera it sits on when enemies fire at the copter or their rockets burst close by. The shake runs on
// real time, so slow motion and a paused clock do not stretch it. The last shaker created is the one the class
// operations drive.
#include "platform/content/TypeBuilder.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/time/Coroutine.h"

namespace rl {

class CameraShake : public Component {
    RL_COMPONENT(CameraShake, Component)
public:
    static CameraShake* instance();

    Vector3 _originalPos;
    float _timeAtCurrentFrame = 0;
    float _timeAtLastFrame = 0;
    float _fakeDelta = 0;

    void awake() override;
    void onDestroy() override;
    void update() override;

    // Shake for `duration` real seconds with strength `amount`, then move back to local `endPos` in 0.2 s.
    static void ShakeAndReturn(float duration, float amount, const Vector3& endPos);
    static void Shake(float duration, float amount);

private:
    void startShake(float duration, float amount);
    Coroutine shakeRoutine(float duration, float amount);
};

}  // namespace rl
