#pragma once
// Moves its object along a spline at a constant rate of the spline parameter, from the start of the scene; the
// object's rotation is left alone. With the default speed a whole spline takes 100 seconds.
#include "platform/content/TypeBuilder.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/spline/Spline.h"

namespace rl {

class SplineFollowingObjectScript : public Component {
    RL_COMPONENT(SplineFollowingObjectScript, Component)
public:
    bool isActive = false;
    Ref<Spline> followingSpline;
    bool isLooped = false;  // kept for the content; the follower stops at nothing and never loops
    float speed = 0.01f;    // spline parameter per second
    float ts = 0;           // current spline parameter

    void start() override;
    void update() override;

private:
    void place();
};

}  // namespace rl
