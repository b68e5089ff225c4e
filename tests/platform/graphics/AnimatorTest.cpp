#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/graphics/Animator.h"
#include "platform/scene/Scene.h"

using namespace rl;

namespace {
// A soldier's state machine: idle by default, running while "isRunning", shooting while "isShooting", and a
// "die" trigger from any state.
class AnimatorTest : public testing::Test {
protected:
    void SetUp() override {
        scene = std::make_unique<Scene>();
        scene->makeCurrent();
        GameObject* o = scene->createObject("Soldier");
        o->setActive(false);
        animator = o->addComponent<Animator>();
        animator->states = {
            {"Idle", 2, true, {}}, {"Run", 0.5f, true, {}}, {"Shoot", 1, true, {}}, {"Die", 1.5f, false, {}}};
        animator->transitions = {{"Idle", "Run", "isRunning", true},
                                 {"Run", "Idle", "isRunning", false},
                                 {"Idle", "Shoot", "isShooting", true},
                                 {"Shoot", "Idle", "isShooting", false},
                                 {"", "Die", "die", true}};
        o->setActive(true);
        animator->rebind();
    }
    std::unique_ptr<Scene> scene;
    Animator* animator = nullptr;
};
}  // namespace

TEST_F(AnimatorTest, BoolParametersDriveTheTransitions) {
    EXPECT_EQ(animator->currentStateName(), "Idle");
    animator->setBool("isRunning", true);
    EXPECT_TRUE(animator->getBool("isRunning"));
    EXPECT_FALSE(animator->getBool("isShooting"));  // never set reads false
    animator->advance(0.1f);
    EXPECT_EQ(animator->currentStateName(), "Run");
    // Shooting is only reachable from Idle.
    animator->setBool("isShooting", true);
    animator->advance(0.1f);
    EXPECT_EQ(animator->currentStateName(), "Run");
    animator->setBool("isRunning", false);
    animator->advance(0.1f);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    animator->advance(0.1f);
    EXPECT_EQ(animator->currentStateName(), "Shoot");
}

TEST_F(AnimatorTest, TriggersFireOnceAndAreConsumed) {
    animator->setTrigger("die");
    animator->advance(0.1f);
    EXPECT_TRUE(animator->isInState("Die"));
    EXPECT_FALSE(animator->getBool("die"));
    animator->advance(3);
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 1);  // a one-shot state holds its last frame
    animator->setTrigger("die");
    animator->resetTrigger("die");
    animator->play("Idle");
    animator->advance(0.1f);
    EXPECT_TRUE(animator->isInState("Idle"));
}

TEST_F(AnimatorTest, PlayJumpsToANamedStateAndRebindResets) {
    animator->play("Shoot", 0.25f);
    EXPECT_EQ(animator->currentStateName(), "Shoot");
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.25f);
    std::string logged;
    Log::setSink([&](LogLevel, std::string_view line) { logged = line; });
    animator->play("newCopterPropellers");
    Log::setSink({});
    EXPECT_EQ(animator->currentStateName(), "Shoot");  // unknown names are refused and reported
    EXPECT_NE(logged.find("newCopterPropellers"), std::string::npos);

    animator->setBool("isRunning", true);
    animator->rebind();
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_FALSE(animator->getBool("isRunning"));
}

TEST_F(AnimatorTest, SpeedScalesTimeAndADisabledAnimatorFreezes) {
    scene.reset();
    Engine engine;
    GameObject* rotor = engine.scene().createObject("Rotor");
    auto* spin = rotor->addComponent<Animator>();
    spin->states = {{"Spin", 1, true, {0, 360, 0}}};
    spin->rebind();
    spin->speed = 0.25f;
    // Half a second at a quarter speed: 45 degrees about the local up axis.
    for (int i = 0; i < 30; ++i)
        engine.frame(1.0 / 60);
    EXPECT_NEAR(rotor->transform().localEulerAngles().y, 45, 0.5f);
    EXPECT_NEAR(spin->normalizedTime(), 0.125f, 0.01f);

    spin->setEnabled(false);
    for (int i = 0; i < 30; ++i)
        engine.frame(1.0 / 60);
    EXPECT_NEAR(rotor->transform().localEulerAngles().y, 45, 0.5f);
    EXPECT_NEAR(spin->normalizedTime(), 0.125f, 0.01f);
}

TEST(AnimatorFreeStates, WithoutAuthoredStatesAnyNameIsTaken) {
    Scene scene;
    scene.makeCurrent();
    auto* a = scene.createObject("Propeller")->addComponent<Animator>();
    EXPECT_EQ(a->currentStateName(), "");
    a->play("newCopterRarePropellerRotation");
    EXPECT_EQ(a->currentStateName(), "newCopterRarePropellerRotation");
    // A clone starts over in its default state.
    GameObject* copy = scene.clone(*a->gameObject());
    EXPECT_EQ(copy->getComponent<Animator>()->currentStateName(), "");
}
