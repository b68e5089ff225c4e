#include "platform/graphics/AudioMixerModel.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/AudioListener.h"
#include "platform/graphics/AudioSource.h"

namespace rl {
namespace {
struct Model {
    std::vector<AudioSource*> sources;
    std::vector<std::pair<std::string, float>> lengths;
    Model() { sources.reserve(256); }
};
Model& model() {
    static Model m;
    return m;
}
}  // namespace

void AudioMixerModel::setClipLength(std::string_view clip, float seconds) {
    if (!(seconds >= 0) || !std::isfinite(seconds)) return;
    for (auto& [name, length] : model().lengths)
        if (name == clip) {
            length = seconds;
            return;
        }
    model().lengths.emplace_back(std::string(clip), seconds);
}

float AudioMixerModel::clipLength(std::string_view clip) {
    for (const auto& [name, length] : model().lengths)
        if (name == clip) return length;
    return defaultClipLength;
}

void AudioMixerModel::clearClipLengths() {
    model().lengths.clear();
}

float AudioMixerModel::effectiveVolume(const AudioSource& s) {
    if (s.mute) return 0;
    return std::clamp(s.volume, 0.0f, 1.0f) * AudioListener::volume();
}

void AudioMixerModel::collectPlaying(std::vector<Voice>& out) {
    out.clear();
    for (const AudioSource* s : model().sources)
        if (s->isPlaying()) out.push_back({s, &s->clip, effectiveVolume(*s), s->time(), s->loop});
}

int AudioMixerModel::playingCount() {
    int n = 0;
    for (const AudioSource* s : model().sources)
        n += s->isPlaying() ? 1 : 0;
    return n;
}

const std::vector<AudioSource*>& AudioMixerModel::sources() {
    return model().sources;
}

void AudioMixerModel::add(AudioSource& s) {
    model().sources.push_back(&s);
}

void AudioMixerModel::remove(AudioSource& s) {
    auto& v = model().sources;
    v.erase(std::remove(v.begin(), v.end(), &s), v.end());
}

}  // namespace rl
