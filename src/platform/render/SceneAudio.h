#pragma once
#include <string>
#include <vector>

#include "platform/graphics/AudioMixerModel.h"
#include "platform/render/AudioMixer.h"

namespace rl {

class AudioSource;

// Makes the mixer play what the scene's audio model says is playing: a voice per playing source, restarted
// when the source starts its clip again, stopped when the source stops; the listener's global volume becomes
// the mixer's master volume at every sync. Clip lengths of the synthesized sounds are told to the model so
// that its idea of when a one-shot ends matches what is heard.
class SceneAudio {
public:
    explicit SceneAudio(AudioMixer& mixer);

    // Synthesizes the sounds into the mixer and registers their lengths with the model.
    void loadSounds();
    // Once per frame, after the frame ticks.
    void sync();
    int trackedCount() const { return static_cast<int>(tracked_.size()); }

private:
    struct Tracked {
        const AudioSource* source;
        int clip;
        AudioMixer::Voice voice;
        float lastTime;
        bool seen;
    };

    AudioMixer& mixer_;
    std::vector<Tracked> tracked_;
    std::vector<AudioMixerModel::Voice> playing_;
    std::vector<std::string> unknownClips_;  // reported once each
};

}  // namespace rl
