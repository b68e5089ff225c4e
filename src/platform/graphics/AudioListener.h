#pragma once
#include "platform/content/TypeBuilder.h"
#include "platform/scene/Component.h"

namespace rl {

// The ears of the scene (on the camera) and the global volume that every source is scaled by.
class AudioListener : public Component {
    RL_COMPONENT(AudioListener, Component)
public:
    // 0..1; values outside are clamped, non-numbers ignored.
    static float volume();
    static void setVolume(float v);
};

}  // namespace rl
