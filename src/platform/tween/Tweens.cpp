#include "platform/tween/Tweens.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/math/Random.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/TweenManager.h"

namespace rl {
namespace {

TweenManager& manager() {
    return TweenManager::instance();
}

}  // namespace

void Tweens::setCapacity(int tweens, int sequences) {
    manager().setCapacity(static_cast<size_t>(std::max(0, tweens)), static_cast<size_t>(std::max(0, sequences)));
}

Tween* Tweens::transformTween(Transform& t, Tween::Kind kind, float duration) {
    Tween* tw = manager().newTween();
    tw->kind_ = kind;
    tw->duration_ = duration;
    tw->object_ = t.gameObject()->id();
    tw->target_ = tw->object_;
    return tw;
}

Tween* Tweens::moveTo(Transform& t, const Vector3& end, float duration, bool snapping) {
    Tween* tw = transformTween(t, Tween::Kind::Position, duration);
    tw->end_ = end;
    tw->snapping_ = snapping;
    return tw;
}

Tween* Tweens::moveAxis(Transform& t, bool local, int axis, float end, float duration, bool snapping) {
    Tween* tw = transformTween(t, local ? Tween::Kind::LocalPosition : Tween::Kind::Position, duration);
    tw->axis_ = axis;
    tw->end_[axis] = end;
    tw->snapping_ = snapping;
    return tw;
}

Tween* Tweens::moveX(Transform& t, float end, float d, bool snap) {
    return moveAxis(t, false, 0, end, d, snap);
}
Tween* Tweens::moveY(Transform& t, float end, float d, bool snap) {
    return moveAxis(t, false, 1, end, d, snap);
}
Tween* Tweens::moveZ(Transform& t, float end, float d, bool snap) {
    return moveAxis(t, false, 2, end, d, snap);
}
Tween* Tweens::localMoveX(Transform& t, float end, float d, bool snap) {
    return moveAxis(t, true, 0, end, d, snap);
}
Tween* Tweens::localMoveY(Transform& t, float end, float d, bool snap) {
    return moveAxis(t, true, 1, end, d, snap);
}
Tween* Tweens::localMoveZ(Transform& t, float end, float d, bool snap) {
    return moveAxis(t, true, 2, end, d, snap);
}

Tween* Tweens::localMoveTo(Transform& t, const Vector3& end, float duration, bool snapping) {
    Tween* tw = transformTween(t, Tween::Kind::LocalPosition, duration);
    tw->end_ = end;
    tw->snapping_ = snapping;
    return tw;
}

Tween* Tweens::rotateTo(Transform& t, const Vector3& euler, float duration, RotateMode mode) {
    Tween* tw = transformTween(t, Tween::Kind::Rotation, duration);
    tw->end_ = euler;
    tw->rotateMode_ = mode;
    return tw;
}

Tween* Tweens::localRotateTo(Transform& t, const Vector3& euler, float duration, RotateMode mode) {
    Tween* tw = transformTween(t, Tween::Kind::LocalRotation, duration);
    tw->end_ = euler;
    tw->rotateMode_ = mode;
    return tw;
}

Tween* Tweens::rotateToQuaternion(Transform& t, const Quaternion& end, float duration) {
    Tween* tw = transformTween(t, Tween::Kind::RotationQuaternion, duration);
    tw->endRotation_ = end.normalized();
    return tw;
}

Tween* Tweens::localRotateToQuaternion(Transform& t, const Quaternion& end, float duration) {
    Tween* tw = transformTween(t, Tween::Kind::LocalRotationQuaternion, duration);
    tw->endRotation_ = end.normalized();
    return tw;
}

Tween* Tweens::lookAt(Transform& t, const Vector3& towards, float duration, const Vector3& up) {
    Tween* tw = transformTween(t, Tween::Kind::LookAt, duration);
    tw->end_ = towards;
    tw->up_ = up;
    return tw;
}

Tween* Tweens::scaleTo(Transform& t, const Vector3& end, float duration) {
    Tween* tw = transformTween(t, Tween::Kind::Scale, duration);
    tw->end_ = end;
    return tw;
}

Tween* Tweens::scaleTo(Transform& t, float end, float duration) {
    return scaleTo(t, Vector3{end, end, end}, duration);
}

Tween* Tweens::path(Transform& t, const std::vector<Vector3>& waypoints, float duration, PathType type,
                    int resolution) {
    Tween* tw = transformTween(t, Tween::Kind::Path, duration);
    tw->path_.setWaypoints(waypoints, type, resolution);
    return tw;
}

Tween* Tweens::localPath(Transform& t, const std::vector<Vector3>& waypoints, float duration, PathType type,
                         int resolution) {
    Tween* tw = transformTween(t, Tween::Kind::LocalPath, duration);
    tw->path_.setWaypoints(waypoints, type, resolution);
    return tw;
}

Tween* Tweens::shakePosition(Transform& t, float duration, float strength, int vibrato, float randomness, bool snapping,
                             bool fadeOut) {
    if (duration <= 0) {
        // Nothing to shake: a tween that only completes, so chained options still have something to act on.
        Tween* tw = manager().newTween();
        tw->target_ = t.gameObject()->id();
        return tw;
    }
    Tween* tw = transformTween(t, Tween::Kind::Shake, duration);
    tw->ease_ = Ease::Linear;
    tw->snapping_ = snapping;
    const int steps = std::max(2, static_cast<int>(std::floor(static_cast<float>(vibrato) * duration)));
    tw->shakeTargets_.reserve(static_cast<size_t>(steps));
    tw->shakeTimes_.reserve(static_cast<size_t>(steps));
    const float sum = static_cast<float>(steps) * static_cast<float>(steps + 1) / 2.0f;
    Random& random = Random::global();
    float angle = random.range(0.0f, 360.0f);
    float magnitude = strength;
    double time = 0;
    for (int i = 0; i < steps; ++i) {
        time += fadeOut ? duration * static_cast<float>(i + 1) / sum : duration / static_cast<float>(steps);
        tw->shakeTimes_.push_back(static_cast<float>(time));
        if (i == steps - 1) {
            tw->shakeTargets_.push_back({});
            break;
        }
        if (i > 0) angle = angle - 180.0f + random.range(-randomness, randomness);
        Vector3 flat{magnitude * std::cos(angle * Mathf::Deg2Rad), magnitude * std::sin(angle * Mathf::Deg2Rad), 0};
        float turn = random.range(-randomness, randomness);
        tw->shakeTargets_.push_back(Quaternion::angleAxis(turn, Vector3::up()) * flat);
        if (fadeOut) magnitude -= strength / static_cast<float>(steps);
    }
    // The last step ends exactly at the end of the shake.
    tw->shakeTimes_.back() = duration;
    return tw;
}

Tween* Tweens::colorTo(const Object* target, std::function<Color()> get, std::function<void(Color)> set,
                       const Color& end, float duration) {
    Tween* tw = manager().newTween();
    tw->kind_ = Tween::Kind::Color;
    tw->duration_ = duration;
    tw->setTarget(target);
    tw->getColor_ = std::move(get);
    tw->setColor_ = std::move(set);
    tw->endColor_ = end;
    return tw;
}

Tween* Tweens::fadeTo(const Object* target, std::function<Color()> get, std::function<void(Color)> set, float endAlpha,
                      float duration) {
    Tween* tw = manager().newTween();
    tw->kind_ = Tween::Kind::Fade;
    tw->duration_ = duration;
    tw->setTarget(target);
    tw->getColor_ = std::move(get);
    tw->setColor_ = std::move(set);
    tw->endFloat_ = endAlpha;
    return tw;
}

Tween* Tweens::fillTo(const Object* target, std::function<float()> get, std::function<void(float)> set, float end,
                      float duration) {
    return to(target, std::move(get), std::move(set), Mathf::clamp01(end), duration);
}

Tween* Tweens::to(const Object* target, std::function<float()> get, std::function<void(float)> set, float end,
                  float duration) {
    Tween* tw = manager().newTween();
    tw->kind_ = Tween::Kind::Float;
    tw->duration_ = duration;
    tw->setTarget(target);
    tw->getFloat_ = std::move(get);
    tw->setFloat_ = std::move(set);
    tw->endFloat_ = end;
    return tw;
}

Tween* Tweens::to(const Object* target, std::function<Vector3()> get, std::function<void(Vector3)> set,
                  const Vector3& end, float duration) {
    Tween* tw = manager().newTween();
    tw->kind_ = Tween::Kind::Vector;
    tw->duration_ = duration;
    tw->setTarget(target);
    tw->getVector_ = std::move(get);
    tw->setVector_ = std::move(set);
    tw->end_ = end;
    return tw;
}

Tween* Tweens::floatTo(float from, float to, float duration, std::function<void(float)> setter) {
    Tween* tw = manager().newTween();
    tw->kind_ = Tween::Kind::Float;
    tw->duration_ = duration;
    tw->fixedStart_ = true;
    tw->startFloat_ = from;
    tw->endFloat_ = to;
    tw->setFloat_ = std::move(setter);
    return tw;
}

Tween* Tweens::delayedCall(float delay, std::function<void()> fn, bool ignoreTimeScale) {
    Tween* tw = manager().newTween();
    tw->kind_ = Tween::Kind::Callback;
    tw->duration_ = delay;
    tw->ease_ = Ease::Linear;
    tw->unscaled_ = ignoreTimeScale;
    tw->onComplete_ = std::move(fn);
    tw->frameCallbacks_ = true;
    return tw;
}

Sequence* Tweens::sequence() {
    return manager().newSequence();
}

int Tweens::kill(const TweenId& targetOrId, bool complete) {
    return manager().kill(targetOrId, complete);
}
int Tweens::killAll(bool complete) {
    return manager().killAll(complete);
}
bool Tweens::isTweening(const TweenId& targetOrId) {
    return manager().isTweening(targetOrId);
}

}  // namespace rl
