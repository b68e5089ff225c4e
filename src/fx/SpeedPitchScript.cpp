#include "fx/SpeedPitchScript.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/AudioSource.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"

namespace rl {

RL_REGISTER_COMPONENT(SpeedPitchScript)

void SpeedPitchScript::describe(TypeBuilder<SpeedPitchScript>& t) {
    t.field("source", &SpeedPitchScript::source)
        .field("basePitch", &SpeedPitchScript::basePitch)
        .field("pitchPerSpeed", &SpeedPitchScript::pitchPerSpeed)
        .field("maxPitch", &SpeedPitchScript::maxPitch)
        .field("baseVolume", &SpeedPitchScript::baseVolume)
        .field("volumePerSpeed", &SpeedPitchScript::volumePerSpeed)
        .field("response", &SpeedPitchScript::response);
}

void SpeedPitchScript::start() {
    state_.lastPosition = transform().position();
    state_.pitch = basePitch;
    state_.volume = baseVolume;
    state_.started = true;
}

void SpeedPitchScript::update() {
    AudioSource* s = source.get();
    const float dt = Time::deltaTime();
    if (!s || dt <= 0) return;
    const Vector3 p = transform().position();
    const float speed = (p - state_.lastPosition).magnitude() / dt;
    state_.lastPosition = p;
    // A level switch moves the rig in one frame; that jump is not speed.
    if (speed > 200) return;
    const float k = 1 - std::exp(-response * dt);
    state_.pitch += (returnPitch(speed) - state_.pitch) * k;
    state_.volume += (returnVolume(speed) - state_.volume) * k;
    s->pitch = state_.pitch;
    s->volume = state_.volume;
}

float SpeedPitchScript::returnPitch(float speed) const {
    return std::clamp(basePitch + speed * pitchPerSpeed, basePitch, std::max(basePitch, maxPitch));
}

float SpeedPitchScript::returnVolume(float speed) const {
    return std::clamp(baseVolume + speed * volumePerSpeed, 0.0f, 1.0f);
}

}  // namespace rl
