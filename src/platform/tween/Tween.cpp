#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace rl {
namespace {

// Shortest signed turn from start to end in [-180, 180], the end first reduced by a sign-keeping modulo.
float fastTurn(float start, float end) {
    float d = std::fmod(end, 360.0f) - start;
    while (d > 180.0f)
        d -= 360.0f;
    while (d < -180.0f)
        d += 360.0f;
    return d;
}

}  // namespace

Tween* Tween::setLookAhead(float fractionAhead) {
    lookAhead_ = std::max(fractionAhead, 0.0001f);
    return this;
}

bool Tween::targetAlive() const {
    if (object_.isNone()) return TweenBase::targetAlive();
    // object_ is only ever a scene object's id. Kept for this update, so the value is written without a second
    // look-up.
    Object* o = Object::resolve(object_);
    live_ = o ? &static_cast<GameObject*>(o)->transform() : nullptr;
    if (!live_) return false;
    return target_ == object_ || TweenBase::targetAlive();
}

bool Tween::startup() {
    Transform* tr = nullptr;
    switch (kind_) {
        case Kind::Callback:
        case Kind::Vector:
        case Kind::Float:
        case Kind::Color:
        case Kind::Fade:
            break;
        default:
            tr = transform();
            if (!tr) return false;
    }
    switch (kind_) {
        case Kind::Callback:
            break;
        case Kind::Position:
        case Kind::LocalPosition:
        case Kind::Scale:
        case Kind::Vector:
            start_ = kind_ == Kind::Position        ? tr->position()
                     : kind_ == Kind::LocalPosition ? tr->localPosition()
                     : kind_ == Kind::Scale         ? tr->localScale()
                                                    : getVector_();
            if (relative_) end_ += start_;
            change_ = end_ - start_;
            break;
        case Kind::Rotation:
        case Kind::LocalRotation: {
            const bool world = kind_ == Kind::Rotation;
            start_ = world ? tr->eulerAngles() : tr->localEulerAngles();
            startRotation_ = world ? tr->rotation() : tr->localRotation();
            if (rotateMode_ == RotateMode::WorldAxisAdd || rotateMode_ == RotateMode::LocalAxisAdd || relative_) {
                change_ = end_;  // an amount to turn by
            } else if (rotateMode_ == RotateMode::Fast) {
                change_ = {fastTurn(start_.x, end_.x), fastTurn(start_.y, end_.y), fastTurn(start_.z, end_.z)};
            } else {
                change_ = end_ - start_;
            }
            for (int i = 0; i < 3; ++i) {
                const float h = Quaternion::halfAngle(start_[i]);
                startSines_[i] = std::sin(h);
                startCosines_[i] = std::cos(h);
            }
            break;
        }
        case Kind::RotationQuaternion:
        case Kind::LocalRotationQuaternion:
            startRotation_ = kind_ == Kind::RotationQuaternion ? tr->rotation() : tr->localRotation();
            if (relative_) endRotation_ = startRotation_ * endRotation_;
            break;
        case Kind::LookAt:
            startRotation_ = tr->rotation();
            endRotation_ = Quaternion::lookRotation(end_ - tr->position(), up_);
            break;
        case Kind::Path:
            path_.build(tr->position());
            break;
        case Kind::LocalPath:
            path_.build(tr->localPosition());
            break;
        case Kind::Shake:
            start_ = tr->localPosition();
            break;
        case Kind::Float:
            if (!fixedStart_) startFloat_ = getFloat_();
            if (relative_) endFloat_ += startFloat_;
            break;
        case Kind::Color:
            startColor_ = getColor_();
            if (relative_) endColor_ = endColor_ + startColor_;
            break;
        case Kind::Fade:
            startFloat_ = getColor_().a;
            if (relative_) endFloat_ += startFloat_;
            break;
    }
    return true;
}

void Tween::render(int cycle, double curveTime, bool) {
    const int cycles = loopType_ == LoopType::Incremental ? cycle : 0;
    switch (kind_) {
        case Kind::Callback:
            return;
        case Kind::Shake:
            applyShake(curveTime);
            return;
        default:
            break;
    }
    const float e = easedAt(curveTime, duration_);
    switch (kind_) {
        case Kind::Position:
        case Kind::LocalPosition:
        case Kind::Scale:
        case Kind::Vector:
            applyVector(e, cycles);
            break;
        case Kind::Rotation:
        case Kind::LocalRotation:
        case Kind::RotationQuaternion:
        case Kind::LocalRotationQuaternion:
        case Kind::LookAt:
            applyRotation(e, cycles);
            break;
        case Kind::Path:
        case Kind::LocalPath:
            applyPath(e);
            break;
        case Kind::Float: {
            float v = cycles == 0 && e == 1 ? endFloat_ : startFloat_ + (endFloat_ - startFloat_) * (cycles + e);
            setFloat_(v);
            break;
        }
        case Kind::Color: {
            ::rl::Color change = endColor_ - startColor_;
            setColor_(cycles == 0 && e == 1 ? endColor_ : startColor_ + change * (static_cast<float>(cycles) + e));
            break;
        }
        case Kind::Fade: {
            ::rl::Color c = getColor_();  // keeps whatever RGB the colour has now
            c.a = cycles == 0 && e == 1 ? endFloat_ : startFloat_ + (endFloat_ - startFloat_) * (cycles + e);
            setColor_(c);
            break;
        }
        default:
            break;
    }
}

Vector3 Tween::snap(const Vector3& v) const {
    return snapping_ ? Vector3{Mathf::round(v.x), Mathf::round(v.y), Mathf::round(v.z)} : v;
}

void Tween::applyVector(float e, int cycles) {
    Vector3 v = cycles == 0 && e == 1 ? end_ : start_ + change_ * (static_cast<float>(cycles) + e);
    if (kind_ != Kind::Scale) v = snap(v);
    Transform* tr = transform();
    if (axis_ >= 0) {
        // Per-axis tweens leave the other components to whoever else moves them.
        Vector3 current = kind_ == Kind::Vector ? getVector_() : Vector3{};
        if (kind_ != Kind::Vector) {
            current = kind_ == Kind::Position        ? tr->position()
                      : kind_ == Kind::LocalPosition ? tr->localPosition()
                                                     : tr->localScale();
        }
        current[axis_] = v[axis_];
        v = current;
    }
    switch (kind_) {
        case Kind::Position:
            tr->setPosition(v);
            break;
        case Kind::LocalPosition:
            tr->setLocalPosition(v);
            break;
        case Kind::Scale:
            tr->setLocalScale(v);
            break;
        default:
            setVector_(v);
            break;
    }
}

void Tween::applyRotation(float e, int cycles) {
    Transform* tr = transform();
    const bool local = kind_ == Kind::LocalRotation || kind_ == Kind::LocalRotationQuaternion;
    Quaternion q;
    if (kind_ == Kind::Rotation || kind_ == Kind::LocalRotation) {
        Vector3 turn = change_ * (static_cast<float>(cycles) + e);
        if (rotateMode_ == RotateMode::WorldAxisAdd) {
            q = Quaternion::euler(turn) * startRotation_;
        } else if (rotateMode_ == RotateMode::LocalAxisAdd) {
            q = startRotation_ * Quaternion::euler(turn);
        } else {
            q = eulerFromStart(start_ + turn);
            if (local) {
                tr->setLocalRotationUnit(q);
                return;
            }
        }
    } else {
        q = e == 1 ? endRotation_ : Quaternion::slerp(startRotation_, endRotation_, e);
    }
    if (local)
        tr->setLocalRotation(q);
    else
        tr->setRotation(q);
}

Quaternion Tween::eulerFromStart(const Vector3& angles) const {
    Vector3 sines = startSines_, cosines = startCosines_;
    for (int i = 0; i < 3; ++i) {
        if (change_[i] == 0) continue;  // still at its start angle
        const float h = Quaternion::halfAngle(angles[i]);
        sines[i] = std::sin(h);
        cosines[i] = std::cos(h);
    }
    return Quaternion::eulerFromHalfAngles(sines, cosines);
}

void Tween::applyPath(float e) {
    Transform* tr = transform();
    const float perc = Mathf::clamp01(e);
    Vector3 p = snap(path_.pointAt(path_.constantSpeedPercent(perc)));
    const bool local = kind_ == Kind::LocalPath;
    if (local)
        tr->setLocalPosition(p);
    else
        tr->setPosition(p);
    if (lookAhead_ <= 0) return;
    float ahead = perc + lookAhead_;
    if (ahead > 1) ahead = 1.00001f;
    Vector3 look = path_.pointAt(path_.constantSpeedPercent(ahead));
    Transform* parent = tr->parent();
    if (local && parent) look = parent->transformPoint(look);
    Vector3 dir = look - tr->position();
    // Too close to aim at: keep facing the way we were rather than snapping to identity.
    if (dir.sqrMagnitude() < 1e-10f) return;
    tr->setRotation(Quaternion::lookRotation(dir, tr->up()));
}

void Tween::applyShake(double curveTime) {
    Transform* tr = transform();
    if (shakeTargets_.empty()) return;
    size_t i = 0;
    while (i + 1 < shakeTimes_.size() && curveTime > shakeTimes_[i])
        ++i;
    const double stepStart = i == 0 ? 0.0 : shakeTimes_[i - 1];
    const double stepLength = shakeTimes_[i] - stepStart;
    const Vector3 from = i == 0 ? Vector3{} : shakeTargets_[i - 1];
    float f = curveTime >= shakeTimes_.back() ? 1.0f : easedAt(curveTime - stepStart, stepLength);
    tr->setLocalPosition(snap(start_ + from + (shakeTargets_[i] - from) * f));
}

void Tween::clear() {
    TweenBase::clear();
    kind_ = Kind::Callback;
    duration_ = 0;
    axis_ = -1;
    rotateMode_ = RotateMode::Fast;
    relative_ = false;
    snapping_ = false;
    fixedStart_ = false;
    object_ = {};
    live_ = nullptr;
    lookAhead_ = 0;
    start_ = end_ = change_ = {};
    up_ = Vector3::up();
    startRotation_ = endRotation_ = Quaternion::identity();
    startSines_ = {};
    startCosines_ = {1, 1, 1};
    startColor_ = endColor_ = {};
    startFloat_ = endFloat_ = 0;
    path_.clear();
    shakeTargets_.clear();
    shakeTimes_.clear();
    getVector_ = nullptr;
    setVector_ = nullptr;
    getFloat_ = nullptr;
    setFloat_ = nullptr;
    getColor_ = nullptr;
    setColor_ = nullptr;
}

}  // namespace rl
