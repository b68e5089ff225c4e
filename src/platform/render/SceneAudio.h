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
    // Once per frame, after the frame ticks; `now` in seconds of real time (the clock's when left out).
    void sync();
    void sync(double now);
    int trackedCount() const { return static_cast<int>(tracked_.size()); }

    // Explosions duck the rotor: its volume drops to this share the moment one starts and comes back over
    // duckRecovery seconds, so the blast is heard over the engine.
    static constexpr float duckDepth = 0.35f;
    static constexpr float duckRecovery = 0.9f;
    static float duckGain(double secondsSinceExplosion);

    // A sound of the interface (a button's click), not tied to a scene object; under the master volume too.
    void playUi(const char* clip);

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
    std::vector<int> explosionClips_;
    int rotorClip_ = -1;
    double lastExplosion_ = -1e9;
};

}  // namespace rl
