#include "actors/SplineFollowingObjectScript.h"

#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"

namespace rl {

RL_REGISTER_COMPONENT(SplineFollowingObjectScript)

void SplineFollowingObjectScript::describe(TypeBuilder<SplineFollowingObjectScript>& t) {
    using S = SplineFollowingObjectScript;
    t.field("isActive", &S::isActive)
        .field("followingSpline", &S::followingSpline)
        .field("isLooped", &S::isLooped)
        .field("speed", &S::speed)
        .field("ts", &S::ts);
}

void SplineFollowingObjectScript::start() {
    if (!followingSpline) return;
    ts = 0;
    place();
    isActive = true;
}

void SplineFollowingObjectScript::update() {
    if (!isActive || !followingSpline) return;
    ts += speed * Time::deltaTime();
    place();
}

void SplineFollowingObjectScript::place() {
    // Lookups clamp the parameter, so an object past the end waits there.
    transform().setPosition(followingSpline->interpolate(ts, Space::World));
}

}  // namespace rl
