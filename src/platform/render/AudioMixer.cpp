#include "platform/render/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace rl {

int AudioMixer::addClip(std::string name, std::vector<float> samples) {
    std::lock_guard lock(mutex_);
    clips_.push_back({std::move(name), std::move(samples)});
    return static_cast<int>(clips_.size() - 1);
}

int AudioMixer::findClip(std::string_view name) const {
    for (size_t i = 0; i < clips_.size(); ++i)
        if (clips_[i].name == name) return static_cast<int>(i);
    return -1;
}

double AudioMixer::clipSeconds(int clip) const {
    if (clip < 0 || clip >= clipCount()) return 0;
    return static_cast<double>(clips_[clip].samples.size()) / sampleRate_;
}

AudioMixer::VoiceState* AudioMixer::lookUp(Voice voice) {
    if (voice.slot < 0 || voice.slot >= voiceCount) return nullptr;
    VoiceState& v = voices_[voice.slot];
    return v.clip >= 0 && v.generation == voice.generation ? &v : nullptr;
}

const AudioMixer::VoiceState* AudioMixer::lookUp(Voice voice) const {
    return const_cast<AudioMixer*>(this)->lookUp(voice);
}

AudioMixer::Voice AudioMixer::play(int clip, float volume, float pitch, bool loop, float pan) {
    if (clip < 0 || clip >= clipCount() || clips_[clip].samples.empty()) return {};
    std::lock_guard lock(mutex_);
    int slot = -1;
    for (int i = 0; i < voiceCount && slot < 0; ++i)
        if (voices_[i].clip < 0) slot = i;
    if (slot < 0) {
        // Steal the oldest one-shot; loops (engines, alarms) keep their voices.
        uint64_t oldest = UINT64_MAX;
        for (int i = 0; i < voiceCount; ++i)
            if (!voices_[i].loop && voices_[i].startedAt < oldest) {
                oldest = voices_[i].startedAt;
                slot = i;
            }
        if (slot < 0) return {};
    }
    VoiceState& v = voices_[slot];
    v.clip = clip;
    ++v.generation;
    v.position = 0;
    v.volume = std::max(0.0f, volume);
    v.pitch = std::clamp(pitch, 0.05f, 8.0f);
    v.pan = std::clamp(pan, -1.0f, 1.0f);
    v.loop = loop;
    v.startedAt = ++startCounter_;
    return {slot, v.generation};
}

void AudioMixer::stop(Voice voice) {
    std::lock_guard lock(mutex_);
    if (VoiceState* v = lookUp(voice)) v->clip = -1;
}

void AudioMixer::stopAll() {
    std::lock_guard lock(mutex_);
    for (VoiceState& v : voices_)
        v.clip = -1;
}

void AudioMixer::setVolume(Voice voice, float volume) {
    std::lock_guard lock(mutex_);
    if (VoiceState* v = lookUp(voice)) v->volume = std::max(0.0f, volume);
}

void AudioMixer::setPitch(Voice voice, float pitch) {
    std::lock_guard lock(mutex_);
    if (VoiceState* v = lookUp(voice)) v->pitch = std::clamp(pitch, 0.05f, 8.0f);
}

void AudioMixer::setPan(Voice voice, float pan) {
    std::lock_guard lock(mutex_);
    if (VoiceState* v = lookUp(voice)) v->pan = std::clamp(pan, -1.0f, 1.0f);
}

bool AudioMixer::isPlaying(Voice voice) const {
    std::lock_guard lock(mutex_);
    return lookUp(voice) != nullptr;
}

int AudioMixer::playingCount() const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (const VoiceState& v : voices_)
        n += v.clip >= 0 ? 1 : 0;
    return n;
}

void AudioMixer::setMasterVolume(float volume) {
    master_.store(std::clamp(volume, 0.0f, 1.0f), std::memory_order_relaxed);
}

void AudioMixer::mix(float* stereo, int frames) {
    std::fill(stereo, stereo + static_cast<size_t>(frames) * 2, 0.0f);
    const float master = masterVolume();
    std::lock_guard lock(mutex_);
    for (VoiceState& v : voices_) {
        if (v.clip < 0) continue;
        const std::vector<float>& s = clips_[v.clip].samples;
        const double length = static_cast<double>(s.size());
        // Equal-power pan.
        const float angle = (v.pan + 1) * 0.25f * 3.14159265f;
        const float gl = std::cos(angle) * 1.41421356f * v.volume * master;
        const float gr = std::sin(angle) * 1.41421356f * v.volume * master;
        for (int f = 0; f < frames; ++f) {
            if (v.position >= length) {
                if (!v.loop) {
                    v.clip = -1;
                    break;
                }
                v.position = std::fmod(v.position, length);
            }
            const size_t i = static_cast<size_t>(v.position);
            const float frac = static_cast<float>(v.position - static_cast<double>(i));
            const float a = s[i];
            const float b = i + 1 < s.size() ? s[i + 1] : (v.loop ? s[0] : 0.0f);
            const float x = a + (b - a) * frac;
            stereo[2 * f] += x * gl;
            stereo[2 * f + 1] += x * gr;
            v.position += v.pitch;
        }
    }
    for (int i = 0; i < frames * 2; ++i) {
        // Soft limit: many explosions at once must not wrap or clip hard.
        const float x = stereo[i], m = std::fabs(x);
        if (m > 0.7f) stereo[i] = std::copysign(0.7f + 0.3f * std::tanh((m - 0.7f) / 0.3f), x);
    }
}

}  // namespace rl
