#include "platform/render/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace rl {

namespace {

constexpr float kTwoPi = 6.28318530718f;

class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed) {}
    float next() {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<float>(state_ >> 8) / 8388608.0f - 1.0f;
    }

private:
    uint32_t state_;
};

// One-pole low-pass, cutoff in Hz.
class LowPass {
public:
    LowPass(float cutoff, int rate) { setCutoff(cutoff, rate); }
    void setCutoff(float cutoff, int rate) { k_ = 1 - std::exp(-kTwoPi * cutoff / static_cast<float>(rate)); }
    float operator()(float x) { return y_ += k_ * (x - y_); }

private:
    float k_ = 1, y_ = 0;
};

std::vector<float> buffer(float seconds, int rate) {
    return std::vector<float>(static_cast<size_t>(seconds * static_cast<float>(rate)), 0.0f);
}

void normalise(std::vector<float>& s, float peak) {
    float m = 0;
    for (float x : s)
        m = std::max(m, std::fabs(x));
    if (m > 0)
        for (float& x : s)
            x *= peak / m;
}

// A gunshot: a crack of bright noise over a low thump whose pitch falls.
std::vector<float> shot(int rate, float seconds, float thumpHz, float brightness, float decay, uint32_t seed) {
    auto s = buffer(seconds, rate);
    Noise noise(seed);
    LowPass lp(brightness, rate);
    float phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / static_cast<float>(rate);
        float env = std::exp(-t / decay);
        float crack = lp(noise.next()) * std::exp(-t / (decay * 0.35f));
        float f = thumpHz * (1.0f + 1.5f * std::exp(-t / 0.02f));
        phase += kTwoPi * f / static_cast<float>(rate);
        s[i] = (crack * 0.9f + std::sin(phase) * 0.7f) * env;
    }
    normalise(s, 0.9f);
    return s;
}

std::vector<float> laser(int rate) {
    auto s = buffer(0.28f, rate);
    float phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / static_cast<float>(rate);
        float f = 300 + 1500 * std::exp(-t / 0.06f) + 40 * std::sin(kTwoPi * 35 * t);
        phase += kTwoPi * f / static_cast<float>(rate);
        // Two detuned partials give the buzz.
        float x = std::sin(phase) + 0.5f * std::sin(phase * 2.01f) + 0.25f * std::sin(phase * 3.02f);
        s[i] = x * std::exp(-t / 0.09f);
    }
    normalise(s, 0.7f);
    return s;
}

// Rumbling noise that falls in brightness as it dies away, with an optional low boom.
std::vector<float> explosion(int rate, float seconds, float boomHz, float decay, uint32_t seed) {
    auto s = buffer(seconds, rate);
    Noise noise(seed);
    LowPass lp(3000, rate), lp2(3000, rate);
    float phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / static_cast<float>(rate);
        float cutoff = 150 + 3500 * std::exp(-t / (decay * 0.3f));
        lp.setCutoff(cutoff, rate);
        lp2.setCutoff(cutoff, rate);
        float rumble = lp2(lp(noise.next()));
        phase += kTwoPi * boomHz * (1.0f + std::exp(-t / 0.05f)) / static_cast<float>(rate);
        float attack = std::min(1.0f, t / 0.004f);
        s[i] = (rumble * 2.5f + std::sin(phase) * 0.8f * std::exp(-t / (decay * 0.5f))) * std::exp(-t / decay) * attack;
    }
    normalise(s, 0.95f);
    return s;
}

std::vector<float> rocketLaunch(int rate) {
    auto s = buffer(1.3f, rate);
    Noise noise(77);
    LowPass lp(800, rate), hp(200, rate);
    for (size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / static_cast<float>(rate);
        lp.setCutoff(900 + 2500 * std::min(1.0f, t / 0.25f) * std::exp(-t / 0.8f), rate);
        float n = noise.next();
        float band = lp(n) - hp(n) * 0.3f;
        float env = std::min(1.0f, t / 0.05f) * std::exp(-t / 0.5f);
        s[i] = band * env;
    }
    normalise(s, 0.8f);
    return s;
}

// One second holding a whole number of blade passes and hum periods, so the loop has no seam.
std::vector<float> rotorLoop(int rate) {
    auto s = buffer(1.0f, rate);
    Noise noise(5);
    LowPass lp(400, rate);
    const int blades = 18;
    // Warm the filter up with the loop's tail so the start matches the end.
    for (int i = 0; i < rate / 10; ++i)
        lp(noise.next());
    for (size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / static_cast<float>(rate);
        float bladePhase = std::fmod(t * blades, 1.0f);
        float chop = std::exp(-bladePhase / 0.18f);
        float hum = std::sin(kTwoPi * 36 * t) * 0.35f + std::sin(kTwoPi * 72 * t) * 0.15f;
        float whine = std::sin(kTwoPi * 1150 * t) * 0.03f;
        s[i] = lp(noise.next()) * 3.0f * chop + hum * (0.6f + 0.4f * chop) + whine;
    }
    // Fade the first and last few milliseconds into each other.
    const size_t fade = static_cast<size_t>(rate / 200);
    for (size_t i = 0; i < fade; ++i) {
        float w = static_cast<float>(i) / static_cast<float>(fade);
        float a = s[i], b = s[s.size() - fade + i];
        s[s.size() - fade + i] = b * (1 - w) + a * w;
    }
    normalise(s, 0.6f);
    return s;
}

std::vector<float> alarm(int rate) {
    auto s = buffer(1.0f, rate);
    for (size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / static_cast<float>(rate);
        float f = t < 0.5f ? 880.0f : 660.0f;
        float local = std::fmod(t, 0.5f);
        float env = std::min(1.0f, local / 0.01f) * std::min(1.0f, (0.5f - local) / 0.02f);
        // Soft square: odd harmonics.
        float x = std::sin(kTwoPi * f * t) + std::sin(3 * kTwoPi * f * t) / 3 + std::sin(5 * kTwoPi * f * t) / 5;
        s[i] = x * env;
    }
    normalise(s, 0.5f);
    return s;
}

std::vector<float> click(int rate) {
    auto s = buffer(0.05f, rate);
    for (size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / static_cast<float>(rate);
        s[i] = (std::sin(kTwoPi * 1900 * t) * 0.7f + std::sin(kTwoPi * 3100 * t) * 0.3f) * std::exp(-t / 0.008f);
    }
    normalise(s, 0.6f);
    return s;
}

std::vector<float> confirm(int rate) {
    auto s = buffer(0.3f, rate);
    for (size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / static_cast<float>(rate);
        float f = t < 0.1f ? 784.0f : 1175.0f;
        float local = t < 0.1f ? t : t - 0.1f;
        s[i] = std::sin(kTwoPi * f * t) * std::min(1.0f, local / 0.005f) * std::exp(-local / 0.08f);
    }
    normalise(s, 0.55f);
    return s;
}

// A round landing: a short dull thud of filtered noise (ground), a ringing ping (metal) or a hiss (water).
std::vector<float> impact(int rate, float cutoff, float ringHz, float decay, uint32_t seed) {
    auto s = buffer(decay * 5, rate);
    Noise noise(seed);
    LowPass lp(cutoff, rate);
    for (size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / static_cast<float>(rate);
        float ring = ringHz > 0 ? std::sin(kTwoPi * ringHz * t) * std::exp(-t / (decay * 2.5f)) * 0.5f : 0;
        s[i] = (lp(noise.next()) * 2 + ring) * std::exp(-t / decay) * std::min(1.0f, t / 0.001f);
    }
    normalise(s, 0.5f);
    return s;
}

// Eight seconds of the menu's tune: a bass line, soft chords and a light beat on a loop of two bars at 120 bpm,
// every voice a whole number of cycles so the loop has no seam.
std::vector<float> menuMusic(int rate) {
    auto s = buffer(8.0f, rate);
    const float beat = 0.5f;
    // A minor progression (Am, F, C, G), one chord per bar of two seconds; roots in Hz.
    const float roots[4] = {110.0f, 87.31f, 130.81f, 98.0f};
    const float thirds[4] = {1.1892f, 1.2599f, 1.2599f, 1.2599f};  // minor third on A, major on the others
    Noise noise(11);
    LowPass hat(6000, rate);
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rate);
        const int bar = std::min(3, static_cast<int>(t / 2));
        const float inBeat = std::fmod(t, beat);
        const float root = roots[bar];
        // Bass on every beat, an octave jump on the off-beats.
        const float bassHz = (static_cast<int>(t / beat) % 2) ? root : root * 0.5f;
        const float bass = std::sin(kTwoPi * bassHz * t) * std::exp(-inBeat / 0.25f) * 0.5f;
        const float inBar = std::fmod(t, 2.0f);
        const float pad = (std::sin(kTwoPi * root * 2 * t) + std::sin(kTwoPi * root * 2 * thirds[bar] * t) +
                           std::sin(kTwoPi * root * 3 * t)) *
                          0.08f * std::min(1.0f, inBar / 0.05f) * std::min(1.0f, (2 - inBar) / 0.05f);
        const float kick = (static_cast<int>(t / beat) % 2 == 0)
                               ? std::sin(kTwoPi * 55 * (1 + 2 * std::exp(-inBeat / 0.02f)) * inBeat) *
                                     std::exp(-inBeat / 0.08f) * 0.6f
                               : 0;
        const float inHalf = std::fmod(t, beat / 2);
        const float hiHat = hat(noise.next()) * std::exp(-inHalf / 0.015f) * 0.15f;
        s[i] = bass + pad + kick + hiHat;
    }
    normalise(s, 0.45f);
    return s;
}

}  // namespace

std::vector<SoundSynth::Clip> SoundSynth::synthesizeAll(int rate) {
    std::vector<Clip> clips;
    clips.emplace_back("shot_gatling", shot(rate, 0.09f, 140, 4500, 0.03f, 1));
    clips.emplace_back("shot_cannon22", shot(rate, 0.16f, 95, 3200, 0.05f, 2));
    clips.emplace_back("shot_cannon", shot(rate, 0.45f, 70, 2200, 0.12f, 3));
    clips.emplace_back("shot_laser", laser(rate));
    clips.emplace_back("cannon_boom", explosion(rate, 1.3f, 45, 0.35f, 4));
    clips.emplace_back("explosion_small", explosion(rate, 0.9f, 60, 0.2f, 5));
    clips.emplace_back("explosion_big", explosion(rate, 2.2f, 38, 0.6f, 6));
    clips.emplace_back("rocket_launch", rocketLaunch(rate));
    clips.emplace_back("rotor_loop", rotorLoop(rate));
    clips.emplace_back("alarm", alarm(rate));
    clips.emplace_back("ui_click", click(rate));
    clips.emplace_back("ui_confirm", confirm(rate));
    clips.emplace_back("impact_ground", impact(rate, 900, 0, 0.03f, 21));
    clips.emplace_back("impact_metal", impact(rate, 5000, 2400, 0.025f, 22));
    clips.emplace_back("impact_water", impact(rate, 2500, 0, 0.06f, 23));
    clips.emplace_back("menu_music", menuMusic(rate));
    return clips;
}

}  // namespace rl
