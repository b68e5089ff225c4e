#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace rl {

// Plays mono clips on a fixed set of voices into an interleaved stereo float stream. The game thread starts,
// changes and stops voices; the audio thread calls mix(). The master volume (the game's sound switch) is read
// at every mix, so a change is heard from the next buffer on.
class AudioMixer {
public:
    static constexpr int voiceCount = 32;

    struct Voice {
        int slot = -1;
        uint32_t generation = 0;
        bool valid() const { return slot >= 0; }
    };

    explicit AudioMixer(int sampleRate = 48000) : sampleRate_(sampleRate) {}

    int sampleRate() const { return sampleRate_; }
    // Clips are registered at start, before the audio thread runs; returns the clip's index.
    int addClip(std::string name, std::vector<float> samples);
    // −1 for an unknown name.
    int findClip(std::string_view name) const;
    int clipCount() const { return static_cast<int>(clips_.size()); }
    const std::string& clipName(int clip) const { return clips_[clip].name; }
    double clipSeconds(int clip) const;

    // Starts a clip; with every voice busy the oldest one-shot gives way. An invalid voice when the clip is unknown.
    Voice play(int clip, float volume = 1, float pitch = 1, bool loop = false, float pan = 0);
    void stop(Voice voice);
    void stopAll();
    // Does nothing for a voice that has ended.
    void setVolume(Voice voice, float volume);
    void setPitch(Voice voice, float pitch);
    void setPan(Voice voice, float pan);
    bool isPlaying(Voice voice) const;
    int playingCount() const;

    void setMasterVolume(float volume);
    float masterVolume() const { return master_.load(std::memory_order_relaxed); }

    // Writes frames × 2 samples (left, right) in [−1, 1].
    void mix(float* stereo, int frames);

private:
    struct Clip {
        std::string name;
        std::vector<float> samples;
    };
    struct VoiceState {
        int clip = -1;  // −1: free
        uint32_t generation = 0;
        double position = 0;  // in samples
        float volume = 1, pitch = 1, pan = 0;
        bool loop = false;
        uint64_t startedAt = 0;
    };
    VoiceState* lookUp(Voice voice);
    const VoiceState* lookUp(Voice voice) const;

    int sampleRate_;
    std::vector<Clip> clips_;
    VoiceState voices_[voiceCount];
    uint64_t startCounter_ = 0;
    mutable std::mutex mutex_;
    std::atomic<float> master_{1.0f};
};

}  // namespace rl
