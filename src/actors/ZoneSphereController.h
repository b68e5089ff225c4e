#pragma once
// A damage zone on a soldier's or a prop's body: hits within `radius` of the zone's centre are multiplied by
// `scaler` (a head zone of 2 doubles the damage).
#include <vector>

#include "platform/content/TypeBuilder.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"

namespace rl {

class ZoneSphereController : public Component {
    RL_COMPONENT(ZoneSphereController, Component)
public:
    float scaler = 1;  // damage multiplier
    float radius = 1;  // world units

    // The multiplier of the first zone (in order) that holds `pos`; 1 when none does.
    static float scalerAt(const std::vector<Ref<ZoneSphereController>>& zones, const Vector3& pos);
};

}  // namespace rl
