#include "platform/render/SceneAudio.h"

#include <algorithm>
#include <chrono>

#include "platform/core/Log.h"
#include "platform/graphics/AudioListener.h"
#include "platform/graphics/AudioSource.h"
#include "platform/render/SoundSynth.h"

namespace rl {

SceneAudio::SceneAudio(AudioMixer& mixer) : mixer_(mixer) {
    tracked_.reserve(64);
    playing_.reserve(64);
}

void SceneAudio::loadSounds() {
    for (auto& [name, samples] : SoundSynth::synthesizeAll(mixer_.sampleRate())) {
        const float seconds = static_cast<float>(samples.size()) / static_cast<float>(mixer_.sampleRate());
        AudioMixerModel::setClipLength(name, seconds);
        mixer_.addClip(name, std::move(samples));
    }
}

float SceneAudio::duckGain(double since) {
    if (since < 0 || since >= duckRecovery) return 1;
    return duckDepth + (1 - duckDepth) * static_cast<float>(since / duckRecovery);
}

void SceneAudio::playUi(const char* clip) {
    if (int c = mixer_.findClip(clip); c >= 0) mixer_.play(c, 0.6f);
}

void SceneAudio::sync() {
    sync(std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count());
}

void SceneAudio::sync(double now) {
    if (rotorClip_ < 0 && explosionClips_.empty()) {
        rotorClip_ = mixer_.findClip("rotor_loop");
        for (const char* name : {"explosion_small", "explosion_big", "cannon_boom"})
            if (int c = mixer_.findClip(name); c >= 0) explosionClips_.push_back(c);
    }
    auto isExplosion = [this](int clip) {
        return std::find(explosionClips_.begin(), explosionClips_.end(), clip) != explosionClips_.end();
    };
    mixer_.setMasterVolume(AudioListener::volume());
    AudioMixerModel::collectPlaying(playing_);
    for (Tracked& t : tracked_)
        t.seen = false;
    for (const AudioMixerModel::Voice& v : playing_) {
        const int clip = mixer_.findClip(*v.clip);
        if (clip < 0 && std::find(unknownClips_.begin(), unknownClips_.end(), *v.clip) == unknownClips_.end()) {
            unknownClips_.push_back(*v.clip);
            Log::warning("audio: no sound named \"" + *v.clip + "\"");
        }
        auto it =
            std::find_if(tracked_.begin(), tracked_.end(), [&](const Tracked& t) { return t.source == v.source; });
        // The listener's volume is the master volume; here only the source's own.
        float volume = v.source->mute ? 0.0f : std::clamp(v.source->volume, 0.0f, 1.0f);
        const bool starts = it == tracked_.end() || it->clip != clip || v.time + 1e-4f < it->lastTime;
        if (starts && isExplosion(clip)) lastExplosion_ = now;
        if (clip >= 0 && clip == rotorClip_) volume *= duckGain(now - lastExplosion_);
        if (it == tracked_.end()) {
            tracked_.push_back({v.source, clip, mixer_.play(clip, volume, v.source->pitch, v.loop), v.time, true});
            continue;
        }
        // Started again from the beginning, or switched to another clip.
        if (it->clip != clip || v.time + 1e-4f < it->lastTime) {
            mixer_.stop(it->voice);
            it->clip = clip;
            it->voice = mixer_.play(clip, volume, v.source->pitch, v.loop);
        } else {
            mixer_.setVolume(it->voice, volume);
            mixer_.setPitch(it->voice, v.source->pitch);
        }
        it->lastTime = v.time;
        it->seen = true;
    }
    for (const Tracked& t : tracked_)
        if (!t.seen) mixer_.stop(t.voice);
    tracked_.erase(std::remove_if(tracked_.begin(), tracked_.end(), [](const Tracked& t) { return !t.seen; }),
                   tracked_.end());
}

}  // namespace rl
