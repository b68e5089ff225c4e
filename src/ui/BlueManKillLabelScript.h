#pragma once
// The label over an ally the player let die: rises and fades when its object starts, then destroys the object.
#include "platform/content/TypeBuilder.h"
#include "platform/scene/Component.h"

namespace rl {

class BlueManKillLabelScript : public Component {
    RL_COMPONENT(BlueManKillLabelScript, Component)
public:
    static constexpr float riseUnits = 2;
    static constexpr float lifetimeSeconds = 3;

    void start() override;
};

}  // namespace rl
