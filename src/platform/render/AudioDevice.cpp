/*
 * Opens one SDL output, which pulls its sound from the mixer through callback on a thread of SDL's
 * own. SDL gets the mixer as a bare pointer, so the mixer must outlive the open device. close
 * undoes whichever steps openDevice completed, and serves both its failure path and the
 * destructor.
 */
#include "platform/render/AudioDevice.h"

#include <SDL.h>

#include "platform/core/Log.h"
#include "platform/render/AudioMixer.h"
#include "platform/render/StderrCapture.h"

namespace rl {

AudioDevice::~AudioDevice() {
    close();
}

bool AudioDevice::open(AudioMixer& mixer, std::string& error) {
    if (device_) return true;
    // The sound stack's probes print to standard error themselves; their lines belong in the debug log.
    StderrCapture probes;
    const bool opened = openDevice(mixer, error);
    for (const std::string& line : probes.release())
        Log::debug("audio: " + line);
    return opened;
}

bool AudioDevice::openDevice(AudioMixer& mixer, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no audio (") + SDL_GetError() + ")";
        return false;
    }
    // Set before a device is tried, so that close also gives back the audio subsystem when none
    // opens.
    ownsAudio_ = true;
    SDL_AudioSpec want{};
    want.freq = mixer.sampleRate();
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;
    want.callback = &AudioDevice::callback;
    want.userdata = &mixer;
    SDL_AudioSpec have{};
    // The mixer's rate and format are fixed; SDL converts for the hardware.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) {
        // The error text is taken before close, whose SDL calls could replace it.
        error = std::string("cannot open an audio device (") + SDL_GetError() + ")";
        close();
        return false;
    }
    sampleRate_ = have.freq;
    // SDL opens a device paused; the callback starts delivering sound after this.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void AudioDevice::close() {
    if (device_) SDL_CloseAudioDevice(device_);
    device_ = 0;
    if (ownsAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    ownsAudio_ = false;
}

std::string AudioDevice::driverName() const {
    const char* name = SDL_GetCurrentAudioDriver();
    return name ? name : "";
}

void AudioDevice::callback(void* user, uint8_t* stream, int bytes) {
    auto* mixer = static_cast<AudioMixer*>(user);
    // A stereo float frame is 8 bytes, so a buffer of 4096 bytes asks the mixer for 512 frames.
    mixer->mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

}  // namespace rl
