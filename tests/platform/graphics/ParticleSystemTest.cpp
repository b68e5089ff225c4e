#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/graphics/ParticleSystem.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Scene.h"

using namespace rl;

namespace {
class ParticleSystemTest : public testing::Test {
protected:
    void SetUp() override {
        scene = std::make_unique<Scene>();
        scene->makeCurrent();
    }
    // Added inactive so the fields are set before it can play on awake; then shown.
    ParticleSystem* effect(bool playOnAwake, const std::function<void(ParticleSystem&)>& setup = {}) {
        GameObject* o = scene->createObject("FX");
        o->setActive(false);
        auto* ps = o->addComponent<ParticleSystem>();
        ps->playOnAwake = playOnAwake;
        if (setup) setup(*ps);
        o->setActive(true);
        return ps;
    }
    static void run(ParticleSystem& ps, float seconds, float dt = 0.1f) {
        for (float t = 0; t < seconds - 1e-4f; t += dt)
            ps.simulate(dt);
    }
    std::unique_ptr<Scene> scene;
};
}  // namespace

TEST_F(ParticleSystemTest, EmitsWhilePlayingAndStopsEmittingWhenStopped) {
    ParticleSystem* ps = effect(false, [](ParticleSystem& p) {
        p.emissionRate = 100;
        p.startLifetime = 0.45f;  // a batch dies on its fifth step
    });
    run(*ps, 0.5f);
    EXPECT_EQ(ps->particleCount(), 0);  // not playing: nothing
    EXPECT_TRUE(ps->isStopped());

    ps->play();
    EXPECT_TRUE(ps->isPlaying());
    run(*ps, 0.3f);
    EXPECT_EQ(ps->particleCount(), 30);
    run(*ps, 1.0f);
    EXPECT_EQ(ps->particleCount(), 50);  // as many are born as die: rate x lifetime

    ps->stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isAlive());  // the emitted ones live on
    run(*ps, 0.2f);
    EXPECT_GT(ps->particleCount(), 0);
    EXPECT_LT(ps->particleCount(), 50);
    run(*ps, 0.5f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isAlive());
    EXPECT_TRUE(ps->isStopped());

    // Stop then play restarts the cycle; stop-and-clear drops everything at once.
    ps->play();
    run(*ps, 0.2f);
    EXPECT_NEAR(ps->time(), 0.2f, 1e-5f);
    EXPECT_GT(ps->particleCount(), 0);
    ps->stop(true, ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, BurstsFireOnceAtTheirTimeEachCycle) {
    ParticleSystem* ps = effect(true, [](ParticleSystem& p) {
        p.emissionRate = 0;
        p.duration = 1;
        p.startLifetime = 10;
        p.bursts = {{0, 5}, {0.5f, 3}};
    });
    ps->simulate(0.25f);
    EXPECT_EQ(ps->particleCount(), 5);
    ps->simulate(0.3f);
    EXPECT_EQ(ps->particleCount(), 8);  // 0.5 passed
    ps->simulate(0.2f);
    EXPECT_EQ(ps->particleCount(), 8);
    ps->simulate(0.5f);  // wraps into the next cycle past 0.0 (and stops short of 0.5)
    EXPECT_EQ(ps->particleCount(), 13);
    EXPECT_NEAR(ps->time(), 0.25f, 1e-5f);
}

TEST_F(ParticleSystemTest, NonLoopingEffectEndsAndRunsItsStopAction) {
    ParticleSystem* ps = effect(true, [](ParticleSystem& p) {
        p.looping = false;
        p.duration = 0.5f;
        p.emissionRate = 20;
        p.startLifetime = 0.3f;
        p.stopAction = ParticleStopAction::Destroy;
    });
    GameObject* object = ps->gameObject();
    Ref<GameObject> ref(object);
    run(*ps, 0.5f);
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying());  // until the last particle dies
    EXPECT_GT(ps->particleCount(), 0);
    run(*ps, 0.4f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    scene->flushDestroys(0);
    EXPECT_FALSE(ref);

    ParticleSystem* hidden = effect(true, [](ParticleSystem& p) {
        p.looping = false;
        p.duration = 0.1f;
        p.startLifetime = 0.1f;
        p.stopAction = ParticleStopAction::Disable;
    });
    run(*hidden, 0.5f);
    EXPECT_FALSE(hidden->gameObject()->activeSelf());
}

TEST_F(ParticleSystemTest, ParticlesMoveWithTheirSpeedAndGravity) {
    ParticleSystem* ps = effect(true, [](ParticleSystem& p) {
        p.emissionRate = 0;
        p.shapeAngle = 0;
        p.shapeRadius = 0;
        p.startSpeed = 5;
        p.gravityModifier = 1;
    });
    ps->transform().setPosition({0, 10, 0});
    ps->emit(1);
    run(*ps, 1.0f, 0.01f);
    ASSERT_EQ(ps->particleCount(), 1);
    const Particle& p = ps->particles()[0];
    EXPECT_NEAR(p.position.z, 5, 1e-3f);  // along local +Z
    EXPECT_NEAR(p.position.y, -0.5f * 9.81f, 0.06f);
    EXPECT_NEAR(ps->worldPosition(p).y, 10 - 0.5f * 9.81f, 0.06f);
}

TEST_F(ParticleSystemTest, WorldSpaceParticlesStayBehindAMovingEmitter) {
    auto setup = [](ParticleSimulationSpace space) {
        return [space](ParticleSystem& p) {
            p.emissionRate = 0;
            p.startSpeed = 0;
            p.shapeRadius = 0;
            p.simulationSpace = space;
        };
    };
    ParticleSystem* world = effect(true, setup(ParticleSimulationSpace::World));
    ParticleSystem* local = effect(true, setup(ParticleSimulationSpace::Local));
    world->emit(1);
    local->emit(1);
    world->transform().setPosition({10, 0, 0});
    local->transform().setPosition({10, 0, 0});
    run(*world, 0.1f);
    run(*local, 0.1f);
    EXPECT_NEAR(world->worldPosition(world->particles()[0]).x, 0, 1e-5f);
    EXPECT_NEAR(local->worldPosition(local->particles()[0]).x, 10, 1e-5f);
}

TEST_F(ParticleSystemTest, PlayStopAndClearReachChildEffects) {
    ParticleSystem* parent = effect(false);
    GameObject* child = scene->createObject("Sparks", &parent->transform());
    child->setActive(false);
    auto* sparks = child->addComponent<ParticleSystem>();
    sparks->playOnAwake = false;
    child->setActive(true);
    EXPECT_FALSE(sparks->isPlaying());
    parent->play();
    EXPECT_TRUE(sparks->isPlaying());
    run(*sparks, 0.5f);
    EXPECT_GT(sparks->particleCount(), 0);
    parent->clear();
    EXPECT_EQ(sparks->particleCount(), 0);
    parent->stop(false);
    EXPECT_TRUE(sparks->isPlaying());
    parent->stop();
    EXPECT_FALSE(sparks->isPlaying());
}

TEST_F(ParticleSystemTest, HiddenEffectsDoNotPlayAndShowingOnePlaysItOnAwake) {
    ParticleSystem* ps = effect(true);
    EXPECT_TRUE(ps->isPlaying());
    run(*ps, 0.5f);
    ps->gameObject()->setActive(false);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 0);
    ps->play();
    EXPECT_FALSE(ps->isPlaying());
    ps->gameObject()->setActive(true);
    EXPECT_TRUE(ps->isPlaying());
}

TEST_F(ParticleSystemTest, AClonedEffectStartsFreshAndPlaysOnItsOwn) {
    ParticleSystem* flash = effect(true, [](ParticleSystem& p) { p.emissionRate = 50; });
    run(*flash, 0.5f);
    ASSERT_GT(flash->particleCount(), 0);
    GameObject* copy = scene->clone(*flash->gameObject());
    auto* copyFlash = copy->getComponent<ParticleSystem>();
    EXPECT_EQ(copyFlash->emissionRate, 50);
    EXPECT_EQ(copyFlash->particleCount(), 0);
    EXPECT_TRUE(copyFlash->isPlaying());  // played on awake
    flash->stop(true, ParticleStopBehavior::StopEmittingAndClear);
    run(*copyFlash, 0.2f);
    EXPECT_EQ(copyFlash->particleCount(), 10);
    EXPECT_EQ(flash->particleCount(), 0);
}

TEST_F(ParticleSystemTest, ParticleCountNeverExceedsTheMaximum) {
    ParticleSystem* ps = effect(true, [](ParticleSystem& p) {
        p.maxParticles = 20;
        p.emissionRate = 1000;
    });
    size_t capacity = ps->particles().capacity();
    run(*ps, 1.0f);
    EXPECT_EQ(ps->particleCount(), 20);
    EXPECT_EQ(ps->particles().capacity(), capacity);  // no growth while playing
}

namespace rl {

TEST(ParticleBursts, ShortBrightOneOffEffectsCountAsFlashesAndSmokeDustAndLoopsDoNot) {
    // Values as the shipped effects have them.
    struct Case {
        const char* what;
        float lifetime;
        Color color;
        bool looping;
        bool flash;
    };
    const Case cases[] = {
        {"gatling muzzle flash", 0.06f, {1, 0.85f, 0.4f, 1}, false, true},
        {"impact sparks", 0.25f, {1, 0.8f, 0.3f, 1}, false, true},
        {"copter hit", 0.15f, {1, 0.788f, 0.29f, 1}, false, true},
        {"prop explosion", 0.9f, {1, 0.561f, 0.165f, 1}, false, true},
        {"airstrike blast", 0.7f, {1, 0.5f, 0.15f, 0.9f}, false, true},
        {"tracer trail, looping", 0.12f, {1, 0.9f, 0.6f, 0.7f}, true, false},
        {"smoke", 3, {0.18f, 0.17f, 0.16f, 0.7f}, false, false},
        {"dust", 0.5f, {0.62f, 0.55f, 0.45f, 0.8f}, false, false},
        {"water splash", 0.6f, {0.85f, 0.93f, 1, 0.8f}, false, false},
        {"long burning fire", 2.5f, {1, 0.6f, 0.2f, 1}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ParticleSystem system;
        system.startLifetime = c.lifetime;
        system.startColor = c.color;
        system.looping = c.looping;
        EXPECT_EQ(system.isBrightBurst(), c.flash);
    }
}

}  // namespace rl
