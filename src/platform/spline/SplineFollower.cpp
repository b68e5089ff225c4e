#include "platform/spline/SplineFollower.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"

namespace rl {

RL_REGISTER_COMPONENT(SplineFollower)

void SplineFollower::describe(TypeBuilder<SplineFollower>& t) {
    t.field("spline", &SplineFollower::spline)
        .field("positionMode", &SplineFollower::positionMode)
        .field("speed", &SplineFollower::speed)
        .field("position", &SplineFollower::position)
        .field("endMode", &SplineFollower::endMode)
        .field("playOnStart", &SplineFollower::playOnStart)
        .field("orientToPath", &SplineFollower::orientToPath)
        .field("onEndReached", &SplineFollower::onEndReached)
        .method("play", &SplineFollower::play)
        .method("pause", &SplineFollower::pause);
}

// Lifecycle ---------------------------------------------------------------------------------------------------------

void SplineFollower::start() {
    if (playOnStart) playing_ = true;
    if (!spline) Log::warning(gameObject()->name() + ": SplineFollower.spline: no spline, the object stays put");
    onEndReached.reportProblems(*this, "onEndReached");
}

void SplineFollower::update() {
    const Spline* s = spline.get();
    if (!s || !s->isInitialized()) return;
    const bool arrived = playing_ && advance(*s, Time::deltaTime());
    if (playing_ || !placed_ || position != placedAt_) placeObject();
    // Last: a listener may pause, rewind or destroy this follower.
    if (arrived) onEndReached.invoke(*this, "onEndReached");
}

// Operations --------------------------------------------------------------------------------------------------------

float SplineFollower::relativePosition() const {
    if (positionMode == SplinePositionMode::Relative) return position;
    const Spline* s = spline.get();
    return s ? s->distanceToTF(position) : 0.0f;
}

float SplineFollower::absolutePosition() const {
    if (positionMode == SplinePositionMode::Absolute) return position;
    const Spline* s = spline.get();
    return s ? s->tfToDistance(position) : 0.0f;
}

void SplineFollower::placeObject() {
    const Spline* s = spline.get();
    if (!s) return;
    const bool relative = positionMode == SplinePositionMode::Relative;
    transform().setPosition(relative ? s->interpolate(position, Space::World)
                                     : s->interpolateByDistance(position, Space::World));
    if (orientToPath) {
        Vector3 direction = s->getTangent(relativePosition());
        const float travel = speed * (endMode == SplineEndMode::PingPong ? direction_ : 1.0f);
        if (travel < 0) direction = -direction;
        if (direction.sqrMagnitude() > 0) transform().setRotation(Quaternion::lookRotation(direction));
    }
    placed_ = true;
    placedAt_ = position;
}

bool SplineFollower::advance(const Spline& s, float deltaTime) {
    const float range = positionMode == SplinePositionMode::Relative ? 1.0f : s.length();
    if (!(range > 0)) {
        position = 0;
        return false;
    }
    const bool pingPong = endMode == SplineEndMode::PingPong;
    const float step = speed * (pingPong ? direction_ : 1.0f) * deltaTime;
    if (endMode == SplineEndMode::Clamp) {
        const float clamped = Mathf::clamp(position + step, 0.0f, range);
        const bool arrived = clamped != position && (clamped == range || clamped == 0);
        position = clamped;
        return arrived;
    }
    // Worked forwards in mirrored coordinates when running back, so that touching either end counts the same.
    const bool back = step < 0;
    const float raw = (back ? range - position : position) + std::fabs(step);
    const float crossings = std::floor(raw / range);
    float rest = Mathf::clamp(raw - crossings * range, 0.0f, range);
    if (rest == range) rest = 0;  // rounding just below a whole range
    float q = rest;
    if (pingPong && std::fmod(std::fabs(crossings), 2.0f) == 1.0f) {
        q = range - rest;
        direction_ = -direction_;
    }
    position = back ? range - q : q;
    return crossings != 0;
}

}  // namespace rl
