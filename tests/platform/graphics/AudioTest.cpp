#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/graphics/AudioListener.h"
#include "platform/graphics/AudioMixerModel.h"
#include "platform/graphics/AudioSource.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"

using namespace rl;

namespace {
class AudioTest : public testing::Test {
protected:
    void SetUp() override {
        scene = std::make_unique<Scene>();
        scene->makeCurrent();
        AudioMixerModel::clearClipLengths();
        AudioMixerModel::setClipLength("shot", 0.5f);
        AudioListener::setVolume(1);
    }
    void TearDown() override {
        scene.reset();
        AudioMixerModel::clearClipLengths();
        AudioListener::setVolume(1);
    }
    AudioSource* source(const std::string& clip, bool playOnAwake, bool loop = false) {
        GameObject* o = scene->createObject("Sound");
        o->setActive(false);
        auto* s = o->addComponent<AudioSource>();
        s->clip = clip;
        s->playOnAwake = playOnAwake;
        s->loop = loop;
        o->setActive(true);
        return s;
    }
    std::unique_ptr<Scene> scene;
};
}  // namespace

TEST_F(AudioTest, AClipPlaysForItsLengthAndALoopingOneRepeats) {
    AudioSource* shot = source("shot", false);
    AudioSource* engineSound = source("shot", false, true);
    EXPECT_FALSE(shot->isPlaying());
    shot->play();
    engineSound->play();
    shot->advance(0.3f);
    engineSound->advance(0.3f);
    EXPECT_TRUE(shot->isPlaying());
    shot->advance(0.3f);
    engineSound->advance(0.3f);
    EXPECT_FALSE(shot->isPlaying());
    EXPECT_TRUE(engineSound->isPlaying());
    EXPECT_NEAR(engineSound->time(), 0.1f, 1e-5f);
    engineSound->stop();
    EXPECT_FALSE(engineSound->isPlaying());

    // An unregistered clip counts as the default length.
    AudioSource* other = source("alarm", false);
    other->play();
    other->advance(AudioMixerModel::defaultClipLength * 0.9f);
    EXPECT_TRUE(other->isPlaying());
    other->advance(AudioMixerModel::defaultClipLength * 0.2f);
    EXPECT_FALSE(other->isPlaying());
}

TEST_F(AudioTest, DisabledSourcesStayQuietAndEnablingPlaysOnAwake) {
    // The copter's engine sound is switched by enabling its source.
    AudioSource* engineSound = source("rotor", true, true);
    EXPECT_TRUE(engineSound->isPlaying());
    engineSound->setEnabled(false);
    EXPECT_FALSE(engineSound->isPlaying());
    engineSound->play();
    EXPECT_FALSE(engineSound->isPlaying());
    engineSound->setEnabled(true);
    EXPECT_TRUE(engineSound->isPlaying());

    AudioSource* silent = source("", false);
    silent->play();
    EXPECT_FALSE(silent->isPlaying());  // nothing to play
}

TEST_F(AudioTest, PlaybackRunsInRealTimeWhateverTheTimeScale) {
    scene.reset();
    Engine engine;
    GameObject* o = engine.scene().createObject("Music");
    auto* s = o->addComponent<AudioSource>();
    s->clip = "shot";
    s->playOnAwake = false;
    s->play();
    Time::setTimeScale(0);  // the settings screen pauses the game
    for (int i = 0; i < 40; ++i)
        engine.frame(1.0 / 60);
    EXPECT_FALSE(s->isPlaying());
    Time::setTimeScale(1);
}

TEST_F(AudioTest, TheMixerListsWhatPlaysAtTheGlobalVolume) {
    AudioSource* a = source("shot", true);
    AudioSource* b = source("rotor", true, true);
    source("alarm", false);
    b->volume = 0.5f;
    std::vector<AudioMixerModel::Voice> voices;
    AudioMixerModel::collectPlaying(voices);
    ASSERT_EQ(voices.size(), 2u);
    EXPECT_EQ(AudioMixerModel::playingCount(), 2);
    EXPECT_EQ(*voices[1].clip, "rotor");
    EXPECT_FLOAT_EQ(voices[1].volume, 0.5f);

    // The sound switch sets the global volume to 0 or 1.
    AudioListener::setVolume(0);
    AudioMixerModel::collectPlaying(voices);
    EXPECT_FLOAT_EQ(voices[0].volume, 0);
    EXPECT_FLOAT_EQ(voices[1].volume, 0);
    AudioListener::setVolume(1);
    a->mute = true;
    EXPECT_FLOAT_EQ(AudioMixerModel::effectiveVolume(*a), 0);

    AudioListener::setVolume(3);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1);
    AudioListener::setVolume(-1);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0);
    AudioListener::setVolume(std::nanf(""));
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0);

    scene->destroy(b->gameObject());
    scene->flushDestroys(0);
    EXPECT_EQ(AudioMixerModel::playingCount(), 1);
}
