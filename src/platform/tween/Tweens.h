#pragma once
#include <functional>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/tween/PathType.h"
#include "platform/tween/RotateMode.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenId.h"

namespace rl {

class Object;
class Transform;

// The game's way to make and stop tweens. Every function returns a tween that is already playing (from the next
// tween update); chain options on it. Transform tweens target the transform's scene object: they are found by it
// when killing and die with it. The returned pointer is valid until the tween is killed or completes; keep a
// TweenHandle to hold on to it longer.
class Tweens {
public:
    // Pool sizes reserved up front (the game asks for 500 and 500).
    static void setCapacity(int tweens, int sequences);

    // World position; the per-axis forms move one component and leave the others alone.
    static Tween* moveTo(Transform& t, const Vector3& end, float duration, bool snapping = false);
    static Tween* moveX(Transform& t, float end, float duration, bool snapping = false);
    static Tween* moveY(Transform& t, float end, float duration, bool snapping = false);
    static Tween* moveZ(Transform& t, float end, float duration, bool snapping = false);
    // Local position (in the parent's space).
    static Tween* localMoveTo(Transform& t, const Vector3& end, float duration, bool snapping = false);
    static Tween* localMoveX(Transform& t, float end, float duration, bool snapping = false);
    static Tween* localMoveY(Transform& t, float end, float duration, bool snapping = false);
    static Tween* localMoveZ(Transform& t, float end, float duration, bool snapping = false);

    // To Euler angles in degrees (see RotateMode), world or local.
    static Tween* rotateTo(Transform& t, const Vector3& euler, float duration, RotateMode mode = RotateMode::Fast);
    static Tween* localRotateTo(Transform& t, const Vector3& euler, float duration, RotateMode mode = RotateMode::Fast);
    static Tween* rotateToQuaternion(Transform& t, const Quaternion& end, float duration);
    static Tween* localRotateToQuaternion(Transform& t, const Quaternion& end, float duration);
    // Turns +Z towards a world point (the direction taken from where the object is when the tween starts).
    static Tween* lookAt(Transform& t, const Vector3& towards, float duration, const Vector3& up = Vector3::up());

    // Local scale.
    static Tween* scaleTo(Transform& t, const Vector3& end, float duration);
    static Tween* scaleTo(Transform& t, float end, float duration);

    // Through waypoints (world or local); the current position is put in front when it differs from the first.
    // Moves at constant speed; setLookAhead() makes the object face along the path.
    static Tween* path(Transform& t, const std::vector<Vector3>& waypoints, float duration,
                       PathType type = PathType::Linear, int resolution = 10);
    static Tween* localPath(Transform& t, const std::vector<Vector3>& waypoints, float duration,
                            PathType type = PathType::Linear, int resolution = 10);

    // Shakes the local position around where it is when the shake starts and ends back there. The random steps are
    // drawn from Random::global() now. A duration of 0 or less does nothing.
    static Tween* shakePosition(Transform& t, float duration, float strength = 1, int vibrato = 10,
                                float randomness = 90, bool snapping = false, bool fadeOut = true);

    // Values behind a getter and a setter, tied to a target object (UI elements, materials): the tween is found by
    // the target and dies with it. Colour moves all four channels unclamped; fade moves alpha only and keeps the
    // current RGB; fill clamps its end to [0, 1].
    static Tween* colorTo(const Object* target, std::function<Color()> get, std::function<void(Color)> set,
                          const Color& end, float duration);
    static Tween* fadeTo(const Object* target, std::function<Color()> get, std::function<void(Color)> set,
                         float endAlpha, float duration);
    static Tween* fillTo(const Object* target, std::function<float()> get, std::function<void(float)> set, float end,
                         float duration);
    static Tween* to(const Object* target, std::function<float()> get, std::function<void(float)> set, float end,
                     float duration);
    static Tween* to(const Object* target, std::function<Vector3()> get, std::function<void(Vector3)> set,
                     const Vector3& end, float duration);
    // From a fixed start to an end; the setter gets every value. No target: tie one with setTarget() when the
    // setter reaches into an object that may be destroyed.
    static Tween* floatTo(float from, float to, float duration, std::function<void(float)> setter);

    // Calls fn after delay seconds, in real time unless told otherwise.
    static Tween* delayedCall(float delay, std::function<void()> fn, bool ignoreTimeScale = true);

    static Sequence* sequence();

    // Top-level tweens whose target or id equals the argument. With complete they jump to the end and fire their
    // completion callbacks first (endless loops are only killed). Returns how many were killed.
    static int kill(const TweenId& targetOrId, bool complete = false);
    static int killAll(bool complete = false);
    static bool isTweening(const TweenId& targetOrId);

private:
    static Tween* transformTween(Transform& t, Tween::Kind kind, float duration);
    static Tween* moveAxis(Transform& t, bool local, int axis, float end, float duration, bool snapping);
};

}  // namespace rl
