#pragma once
// Whether hits on this actor show a floating damage number, and how large. Read by the level's damage routine.
#include "platform/content/TypeBuilder.h"
#include "platform/scene/Component.h"

namespace rl {

class ShowHealthAndDamage : public Component {
    RL_COMPONENT(ShowHealthAndDamage, Component)
public:
    bool showDamageAnim = false;
    float damageScaler = 1;  // size factor of the number
};

}  // namespace rl
