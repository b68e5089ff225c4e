#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace rl {

class AudioSource;

// What is heard: the enabled sources and which of them play, at what volume. Headless runs only keep the
// model; the desktop client mixes from it. Clip lengths come from the loaded sound files (registered here);
// an unregistered clip counts as defaultClipLength seconds long.
class AudioMixerModel {
public:
    static constexpr float defaultClipLength = 1;

    struct Voice {
        const AudioSource* source = nullptr;
        const std::string* clip = nullptr;
        float volume = 0;  // the source's volume times the listener's, 0 when muted
        float time = 0;
        bool loop = false;
    };

    static void setClipLength(std::string_view clip, float seconds);
    static float clipLength(std::string_view clip);
    static void clearClipLengths();

    // Fills out with the playing sources (reusing its capacity).
    static void collectPlaying(std::vector<Voice>& out);
    static int playingCount();
    static float effectiveVolume(const AudioSource& source);
    static const std::vector<AudioSource*>& sources();

    // Registration, from the sources' onEnable and onDisable.
    static void add(AudioSource& s);
    static void remove(AudioSource& s);
};

}  // namespace rl
