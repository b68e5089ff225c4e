#pragma once
#include <cstdint>
#include <string>

namespace rl {

class AudioMixer;

// The sound card as SDL opens it (48 kHz stereo float, small buffers so the sound switch is heard at once).
// Headless and CI runs use SDL's dummy driver; without any device the game runs silent.
class AudioDevice {
public:
    AudioDevice() = default;
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // False with a reason when no output could be opened; the mixer still works, nothing is heard.
    bool open(AudioMixer& mixer, std::string& error);
    void close();
    bool isOpen() const { return device_ != 0; }
    int sampleRate() const { return sampleRate_; }
    std::string driverName() const;

private:
    bool openDevice(AudioMixer& mixer, std::string& error);
    static void callback(void* user, uint8_t* stream, int bytes);
    uint32_t device_ = 0;
    int sampleRate_ = 0;
    bool ownsAudio_ = false;
};

}  // namespace rl
