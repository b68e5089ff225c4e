#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/graphics/AudioListener.h"
#include "platform/graphics/AudioMixerModel.h"
#include "platform/graphics/AudioSource.h"
#include "platform/render/AudioMixer.h"
#include "platform/render/SceneAudio.h"
#include "platform/render/SoundSynth.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace rl {
namespace {

float peak(const std::vector<float>& buffer) {
    float m = 0;
    for (float x : buffer)
        m = std::max(m, std::fabs(x));
    return m;
}

std::vector<float> mixFrames(AudioMixer& mixer, int frames) {
    std::vector<float> out(static_cast<size_t>(frames) * 2, 0.5f);  // garbage the mixer must overwrite
    mixer.mix(out.data(), frames);
    return out;
}

// A steady tone, so any buffer of it is loud.
std::vector<float> tone(int samples) {
    std::vector<float> s(static_cast<size_t>(samples));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = 0.5f * std::sin(static_cast<float>(i) * 0.1f);
    return s;
}

TEST(AudioMixerVolume, MasterVolumeZeroSilencesTheNextBufferAndTheVoicesPlayOn) {
    AudioMixer mixer(48000);
    const int clip = mixer.addClip("tone", tone(48000));
    AudioMixer::Voice v = mixer.play(clip, 1, 1, true);
    EXPECT_GT(peak(mixFrames(mixer, 512)), 0.2f);

    mixer.setMasterVolume(0);
    const std::vector<float> silent = mixFrames(mixer, 512);
    EXPECT_TRUE(std::all_of(silent.begin(), silent.end(), [](float x) { return x == 0.0f; }));
    EXPECT_TRUE(mixer.isPlaying(v));

    mixer.setMasterVolume(1);
    EXPECT_GT(peak(mixFrames(mixer, 512)), 0.2f);
}

TEST(AudioMixerVoices, OneShotsEndAfterTheirLengthAndLoopsGoOn) {
    AudioMixer mixer(48000);
    const int clip = mixer.addClip("short", tone(1000));
    AudioMixer::Voice once = mixer.play(clip);
    AudioMixer::Voice looped = mixer.play(clip, 1, 1, true);
    mixFrames(mixer, 1200);
    EXPECT_FALSE(mixer.isPlaying(once));
    EXPECT_TRUE(mixer.isPlaying(looped));
    mixer.stop(looped);
    EXPECT_FALSE(mixer.isPlaying(looped));
    EXPECT_EQ(peak(mixFrames(mixer, 256)), 0.0f);
}

TEST(AudioMixerVoices, WithEveryVoiceBusyTheOldestOneShotGivesWayNeverALoop) {
    AudioMixer mixer(48000);
    const int clip = mixer.addClip("long", tone(48000));
    AudioMixer::Voice engine = mixer.play(clip, 1, 1, true);
    std::vector<AudioMixer::Voice> shots;
    for (int i = 1; i < AudioMixer::voiceCount; ++i)
        shots.push_back(mixer.play(clip));
    AudioMixer::Voice extra = mixer.play(clip);
    EXPECT_TRUE(extra.valid());
    EXPECT_TRUE(mixer.isPlaying(engine));
    EXPECT_FALSE(mixer.isPlaying(shots.front()));  // the oldest shot
    EXPECT_TRUE(mixer.isPlaying(shots.back()));
    EXPECT_EQ(mixer.playingCount(), AudioMixer::voiceCount);
}

TEST(AudioMixerVoices, AStaleVoiceHandleCannotTouchTheVoiceThatReplacedIt) {
    AudioMixer mixer(48000);
    const int clip = mixer.addClip("short", tone(100));
    AudioMixer::Voice first = mixer.play(clip);
    mixFrames(mixer, 200);  // ends, its slot is free again
    AudioMixer::Voice second = mixer.play(clip, 1, 1, true);
    mixer.stop(first);
    EXPECT_TRUE(mixer.isPlaying(second));
}

TEST(AudioMixerOutput, ManyLoudVoicesStayWithinFullScale) {
    AudioMixer mixer(48000);
    const int clip = mixer.addClip("tone", tone(48000));
    for (int i = 0; i < 20; ++i)
        mixer.play(clip, 1, 1, true);
    EXPECT_LE(peak(mixFrames(mixer, 2048)), 1.0f);
}

TEST(SynthesizedSounds, EverySoundExistsIsAudibleAndInRange) {
    const char* names[] = {"shot_gatling",  "shot_cannon22",   "shot_cannon",   "shot_laser",
                           "cannon_boom",   "explosion_small", "explosion_big", "rocket_launch",
                           "rotor_loop",    "alarm",           "ui_click",      "ui_confirm",
                           "impact_ground", "impact_metal",    "impact_water",  "menu_music"};
    auto clips = SoundSynth::synthesizeAll(48000);
    for (const char* name : names) {
        auto it = std::find_if(clips.begin(), clips.end(), [&](const auto& c) { return c.first == name; });
        ASSERT_NE(it, clips.end()) << name;
        EXPECT_GT(it->second.size(), 1000u) << name;
        const float p = peak(it->second);
        EXPECT_GT(p, 0.3f) << name;
        EXPECT_LE(p, 1.0f) << name;
        EXPECT_TRUE(std::all_of(it->second.begin(), it->second.end(), [](float x) { return std::isfinite(x); }))
            << name;
    }
}

TEST(SynthesizedSounds, LoopsJoinWithoutAClick) {
    auto clips = SoundSynth::synthesizeAll(48000);
    for (const char* name : {"rotor_loop", "alarm", "menu_music"}) {
        auto it = std::find_if(clips.begin(), clips.end(), [&](const auto& c) { return c.first == name; });
        ASSERT_NE(it, clips.end());
        const std::vector<float>& s = it->second;
        // The jump from the last sample back to the first is no bigger than a typical step inside the clip.
        float typical = 0;
        for (size_t i = 1; i < s.size(); ++i)
            typical = std::max(typical, std::fabs(s[i] - s[i - 1]));
        EXPECT_LE(std::fabs(s.front() - s.back()), typical) << name;
    }
}

class SceneSound : public ::testing::Test {
protected:
    void SetUp() override {
        AudioListener::setVolume(1);
        audio.loadSounds();
    }
    void TearDown() override { AudioListener::setVolume(1); }

    AudioSource* addSource(const char* clip, bool loop) {
        GameObject* o = engine.scene().createObject("Sound");
        AudioSource* s = o->addComponent<AudioSource>();
        s->clip = clip;
        s->loop = loop;
        s->play();
        return s;
    }

    Engine engine;
    AudioMixer mixer{48000};
    SceneAudio audio{mixer};
};

TEST_F(SceneSound, TheSoundSwitchSilencesTheMixerAtTheNextSync) {
    addSource("rotor_loop", true);
    audio.sync();
    EXPECT_GT(peak(mixFrames(mixer, 1024)), 0.05f);

    AudioListener::setVolume(0);
    audio.sync();
    const std::vector<float> out = mixFrames(mixer, 1024);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float x) { return x == 0.0f; }));

    AudioListener::setVolume(1);
    audio.sync();
    EXPECT_GT(peak(mixFrames(mixer, 1024)), 0.05f);
}

TEST_F(SceneSound, StoppingOrMutingASourceIsHeard) {
    AudioSource* s = addSource("rotor_loop", true);
    audio.sync();
    EXPECT_EQ(mixer.playingCount(), 1);
    s->mute = true;
    audio.sync();
    EXPECT_EQ(peak(mixFrames(mixer, 512)), 0.0f);
    s->mute = false;
    s->stop();
    audio.sync();
    EXPECT_EQ(mixer.playingCount(), 0);
    EXPECT_EQ(audio.trackedCount(), 0);
}

TEST_F(SceneSound, TheModelLearnsTheLengthsOfTheSynthesizedSounds) {
    const float length = AudioMixerModel::clipLength("shot_cannon");
    const int clip = mixer.findClip("shot_cannon");
    ASSERT_GE(clip, 0);
    EXPECT_NEAR(length, mixer.clipSeconds(clip), 1e-3);
    EXPECT_NE(length, AudioMixerModel::defaultClipLength);
}

TEST_F(SceneSound, ADestroyedSourceStopsItsVoice) {
    AudioSource* s = addSource("alarm", true);
    audio.sync();
    ASSERT_EQ(mixer.playingCount(), 1);
    engine.scene().destroy(s->gameObject());
    engine.frame(1.0 / 60);
    audio.sync();
    EXPECT_EQ(mixer.playingCount(), 0);
}

}  // namespace
}  // namespace rl

namespace rl {
namespace {

float rms(const std::vector<float>& s) {
    double sum = 0;
    for (float x : s)
        sum += static_cast<double>(x) * x;
    return s.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())));
}

TEST(SoundMixing, TheDuckDropsAtOnceAndComesBackOverItsRecovery) {
    const struct {
        double since;
        float gain;
    } cases[] = {{-1, 1},
                 {0, SceneAudio::duckDepth},
                 {SceneAudio::duckRecovery / 2, (1 + SceneAudio::duckDepth) / 2},
                 {SceneAudio::duckRecovery, 1},
                 {60, 1}};
    for (const auto& c : cases)
        EXPECT_NEAR(SceneAudio::duckGain(c.since), c.gain, 1e-5) << c.since;
}

TEST_F(SceneSound, AnExplosionDucksTheRotorAndItComesBack) {
    addSource("rotor_loop", true);
    audio.sync(100.0);
    const float full = rms(mixFrames(mixer, 4800));
    ASSERT_GT(full, 0.01f);
    // A silent explosion, so only the rotor is heard.
    AudioSource* boom = addSource("explosion_big", false);
    boom->volume = 0;
    audio.sync(100.1);
    audio.sync(100.1);
    EXPECT_LT(rms(mixFrames(mixer, 4800)), full * 0.6f);
    audio.sync(100.1 + SceneAudio::duckRecovery + 0.1);
    EXPECT_GT(rms(mixFrames(mixer, 4800)), full * 0.8f);
}

}  // namespace
}  // namespace rl
