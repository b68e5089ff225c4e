#pragma once
// The intact body of a convoy vehicle. Its parts (wheels, a turning radar dish) spin once the vehicle drives; the
// spin is authored per vehicle as local degrees per turn and the seconds a turn takes.
#include <vector>

#include "platform/content/TypeBuilder.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace rl {

class ConvoyBaseGOScript : public Component {
    RL_COMPONENT(ConvoyBaseGOScript, Component)
public:
    std::vector<Ref<GameObject>> tweenParts;
    Vector3 partTurn{360, 0, 0};  // local Euler degrees each part turns per loop
    float partTurnSeconds = 0.6f;

    // Starts every part's endless turn; a second call does not stack turns.
    void activateTwins();
};

}  // namespace rl
