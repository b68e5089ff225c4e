#pragma once
// Makes a looping engine sound follow how fast its object moves: the rotor's beat quickens and rises as the
// copter speeds along its path and settles back when it hovers.
#include "platform/content/TypeBuilder.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"

namespace rl {

class AudioSource;

class SpeedPitchScript : public Component {
    RL_COMPONENT(SpeedPitchScript, Component)
public:
    Ref<AudioSource> source;
    float basePitch = 0.9f;       // at rest
    float pitchPerSpeed = 0.01f;  // added per metre per second
    float maxPitch = 1.35f;
    float baseVolume = 0.8f;       // at rest
    float volumePerSpeed = 0.01f;  // added per metre per second, up to 1
    float response = 3;            // how fast the sound catches up, per second

    void start() override;
    void update() override;

    // The pitch and volume the sound settles to at `speed` metres per second.
    float returnPitch(float speed) const;
    float returnVolume(float speed) const;

private:
    struct State {
        Vector3 lastPosition;
        float pitch = 0, volume = 0;
        bool started = false;
        State() = default;
        State(const State&) {}
        State& operator=(const State&) { return *this; }
    } state_;
};

}  // namespace rl
