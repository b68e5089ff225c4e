#pragma once
#include <string>

#include "platform/content/TypeBuilder.h"
#include "platform/scene/Component.h"

namespace rl {

// A sound player. Plays its clip from the start; a non-looping clip ends after its length (see
// AudioMixerModel::clipLength). Playback runs in real time, unaffected by the time scale. Disabling the source
// stops it; enabling it plays again when playOnAwake is set.
class AudioSource : public Component {
    RL_COMPONENT(AudioSource, Component)
public:
    std::string clip;
    bool playOnAwake = true;
    bool loop = false;
    float volume = 1;
    float pitch = 1;  // playback speed
    bool mute = false;

    void onEnable() override;
    void onDisable() override;
    void update() override;

    // Ignored on a disabled source or inactive object, and without a clip.
    void play();
    void stop();
    void pause();
    void unPause();
    bool isPlaying() const { return state_.playing && !state_.paused; }
    float time() const { return state_.time; }
    // Advances playback by dt real seconds (the frame tick passes the frame's unscaled delta time).
    void advance(float dt);

private:
    struct State {
        bool playing = false;
        bool paused = false;
        float time = 0;
        State() = default;
        State(const State&) {}
        State& operator=(const State&) { return *this; }
    } state_;
};

}  // namespace rl
