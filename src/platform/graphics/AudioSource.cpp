#include "platform/graphics/AudioSource.h"

#include <cmath>

#include "platform/graphics/AudioMixerModel.h"
#include "platform/time/Time.h"

namespace rl {

RL_REGISTER_COMPONENT(AudioSource)

void AudioSource::describe(TypeBuilder<AudioSource>& t) {
    t.field("clip", &AudioSource::clip)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("loop", &AudioSource::loop)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("mute", &AudioSource::mute)
        .method("play", &AudioSource::play)
        .method("stop", &AudioSource::stop);
}

void AudioSource::onEnable() {
    AudioMixerModel::add(*this);
    if (playOnAwake) play();
}

void AudioSource::onDisable() {
    stop();
    AudioMixerModel::remove(*this);
}

void AudioSource::update() {
    advance(Time::unscaledDeltaTime());
}

void AudioSource::play() {
    if (clip.empty() || !isActiveAndEnabled()) return;
    state_.playing = true;
    state_.paused = false;
    state_.time = 0;
}

void AudioSource::stop() {
    state_.playing = false;
    state_.paused = false;
    state_.time = 0;
}

void AudioSource::pause() {
    if (state_.playing) state_.paused = true;
}

void AudioSource::unPause() {
    state_.paused = false;
}

void AudioSource::advance(float dt) {
    if (!isPlaying() || !(dt > 0)) return;
    float length = AudioMixerModel::clipLength(clip);
    state_.time += dt * std::fabs(pitch);
    if (state_.time < length) return;
    if (loop && length > 0)
        state_.time = std::fmod(state_.time, length);
    else
        stop();
}

}  // namespace rl
