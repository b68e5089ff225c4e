#include "platform/graphics/AudioListener.h"

#include <algorithm>
#include <cmath>

namespace rl {
namespace {
float gVolume = 1;
}  // namespace

RL_REGISTER_COMPONENT(AudioListener)

void AudioListener::describe(TypeBuilder<AudioListener>&) {}

float AudioListener::volume() {
    return gVolume;
}

void AudioListener::setVolume(float v) {
    if (std::isnan(v)) return;
    gVolume = std::clamp(v, 0.0f, 1.0f);
}

}  // namespace rl
