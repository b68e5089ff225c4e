#pragma once
#include <functional>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/tween/RotateMode.h"
#include "platform/tween/TweenOptions.h"
#include "platform/tween/TweenPath.h"

namespace rl {

class Transform;
template <class T>
class TweenPool;

// One value moving from its start to its end over a duration: a transform's position, rotation or scale, a path,
// a shake, or a value behind a getter and setter. Made by the Tweens:: functions; the start value is read on the
// first update after the delay, the end value is fixed when the tween is made.
class Tween final : public TweenOptions<Tween> {
public:
    // The end is start + the given value (for rotations: turn by the given angles, never wrapped).
    Tween* setRelative(bool relative = true) {
        relative_ = relative;
        return this;
    }
    // Rounds every component of positions (and shakes) to whole numbers.
    Tween* setSnapping(bool snapping = true) {
        snapping_ = snapping;
        return this;
    }
    // Path tweens: face the point this fraction of the path ahead (at least 0.0001), with the object's own up.
    Tween* setLookAhead(float fractionAhead);

    const TweenPath& path() const { return path_; }

protected:
    bool startup() override;
    void render(int cycle, double curveTime, bool withCallbacks) override;
    double cycleDuration() const override { return duration_; }
    void clear() override;
    bool targetAlive() const override;

private:
    friend class TweenBase;
    friend class Tweens;
    friend class TweenPool<Tween>;
    Tween() : TweenOptions<Tween>(false) {}

    enum class Kind : uint8_t {
        Callback,  // no value: delayed calls and do-nothing shakes
        Position,
        LocalPosition,
        Rotation,       // to Euler angles, world
        LocalRotation,  // to Euler angles, local
        RotationQuaternion,
        LocalRotationQuaternion,
        LookAt,
        Scale,
        Path,
        LocalPath,
        Shake,   // of the local position
        Vector,  // getter and setter
        Float,   // getter and setter (or a fixed start)
        Color,
        Fade,
    };

    // The moved transform as found by the last targetAlive(), which every update calls first.
    Transform* transform() const { return live_; }
    void applyVector(float eased, int cycles);
    void applyRotation(float eased, int cycles);
    // Quaternion::euler(angles) for angles that differ from start_ only where change_ is not zero.
    Quaternion eulerFromStart(const Vector3& angles) const;
    void applyPath(float eased);
    void applyShake(double curveTime);
    Vector3 snap(const Vector3& v) const;

    // Hot first, as in the base.
    Kind kind_ = Kind::Callback;
    RotateMode rotateMode_ = RotateMode::Fast;
    bool relative_ = false;
    bool snapping_ = false;
    bool fixedStart_ = false;  // floatTo: the start is given, not read
    int axis_ = -1;            // position or scale: only this component moves (-1: all)
    float duration_ = 0;
    ObjectId object_{};  // the scene object whose transform moves (set for transform tweens only)
    mutable Transform* live_ = nullptr;
    Vector3 start_, end_, change_;
    float startFloat_ = 0, endFloat_ = 0;
    Quaternion startRotation_, endRotation_;
    // Euler rotations: sin and cos of each start half angle; axes that do not turn reuse them every update.
    Vector3 startSines_, startCosines_;
    ::rl::Color startColor_, endColor_;
    float lookAhead_ = 0;  // path: 0 leaves the rotation alone
    Vector3 up_{0, 1, 0};  // lookAt
    TweenPath path_;
    std::vector<Vector3> shakeTargets_;  // offsets from the start, the last one zero
    std::vector<float> shakeTimes_;      // end time of each step
    std::function<Vector3()> getVector_;
    std::function<void(Vector3)> setVector_;
    std::function<float()> getFloat_;
    std::function<void(float)> setFloat_;
    std::function<::rl::Color()> getColor_;
    std::function<void(::rl::Color)> setColor_;
};

}  // namespace rl
