#include <gtest/gtest.h>

#include "fx/SpeedPitchScript.h"
#include "platform/core/Engine.h"
#include "platform/graphics/AudioSource.h"
#include "platform/scene/Scene.h"

namespace rl {
namespace {

TEST(SpeedPitch, TheRotorRisesWithSpeedWithinItsLimitsAndSettlesBackAtRest) {
    Engine engine;
    GameObject* copter = engine.scene().createObject("Copter");
    AudioSource* source = copter->addComponent<AudioSource>();
    SpeedPitchScript* s = copter->addComponent<SpeedPitchScript>();
    s->source = source;
    const struct {
        float speed, pitch, volume;
    } cases[] = {{0, 0.9f, 0.8f}, {10, 1.0f, 0.9f}, {20, 1.1f, 1.0f}, {100, 1.35f, 1.0f}};
    for (const auto& c : cases) {
        EXPECT_NEAR(s->returnPitch(c.speed), c.pitch, 1e-5) << c.speed;
        EXPECT_NEAR(s->returnVolume(c.speed), c.volume, 1e-5) << c.speed;
    }

    engine.frame(1.0 / 60);
    // Flying at 20 m/s for two seconds: the sound has caught up with the speed.
    for (int i = 0; i < 120; ++i) {
        copter->transform().setPosition(copter->transform().position() + Vector3{0, 0, 20.0f / 60});
        engine.frame(1.0 / 60);
    }
    EXPECT_NEAR(source->pitch, 1.1f, 0.01f);
    // A jump (the rig placed at a new level) is not speed.
    copter->transform().setPosition({5000, 0, 0});
    engine.frame(1.0 / 60);
    EXPECT_NEAR(source->pitch, 1.1f, 0.01f);
    for (int i = 0; i < 180; ++i)
        engine.frame(1.0 / 60);
    EXPECT_NEAR(source->pitch, 0.9f, 0.01f);
    EXPECT_NEAR(source->volume, 0.8f, 0.01f);
}

}  // namespace
}  // namespace rl
