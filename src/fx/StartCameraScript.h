#pragma once
// Marks the camera the game starts on. It holds nothing and does nothing; scenes carry it as a label.
#include "platform/content/TypeBuilder.h"
#include "platform/scene/Component.h"

namespace rl {

class StartCameraScript : public Component {
    RL_COMPONENT(StartCameraScript, Component)
};

}  // namespace rl
