#include <gtest/gtest.h>

#include <cmath>

#include "actors/SoldierPoseScript.h"
#include "platform/core/Engine.h"
#include "platform/graphics/Animator.h"
#include "platform/math/Quaternion.h"
#include "platform/scene/Scene.h"

namespace rl {
namespace {

// A soldier as the prefabs build it: an animator and the pose script on the root, a standing figure and a
// ragdoll figure, each with the six parts.
class SoldierPose : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* root = engine.scene().createObject("Soldier");
        root->setActive(false);
        animator = root->addComponent<Animator>();
        GameObject* figure = engine.scene().createObject("Figure");
        GameObject* ragdoll = engine.scene().createObject("RagdollFigure");
        figure->transform().setParent(&root->transform(), false);
        ragdoll->transform().setParent(&root->transform(), false);
        for (const char* name : SoldierPoseScript::partNames) {
            engine.scene().createObject(name)->transform().setParent(&figure->transform(), false);
            engine.scene().createObject(name)->transform().setParent(&ragdoll->transform(), false);
        }
        pose = root->addComponent<SoldierPoseScript>();
        pose->animator = animator;
        pose->figure = figure;
        pose->ragdollFigure = ragdoll;
        root->setActive(true);
        this->figure = figure;
        this->ragdoll = ragdoll;
    }
    float pitch(GameObject* holder, const char* part) const {
        const float x = holder->transform().find(part)->localEulerAngles().x;
        return x > 180 ? x - 360 : x;
    }
    float roll(GameObject* holder, const char* part) const {
        const float z = holder->transform().find(part)->localEulerAngles().z;
        return z > 180 ? z - 360 : z;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.frame(1.0 / 60);
    }

    Engine engine;
    Animator* animator = nullptr;
    SoldierPoseScript* pose = nullptr;
    GameObject* figure = nullptr;
    GameObject* ragdoll = nullptr;
};

TEST_F(SoldierPose, TheAnimatorsParametersPickThePose) {
    struct Case {
        const char* parameter;
        bool throws;
        rl::SoldierPose want;
    };
    const Case cases[] = {
        {nullptr, false, rl::SoldierPose::Idle},      {"isIdle", false, rl::SoldierPose::Idle},
        {"isRunning", false, rl::SoldierPose::Run},   {"isShooting", false, rl::SoldierPose::Shoot},
        {"isShooting", true, rl::SoldierPose::Throw}, {"isWave", false, rl::SoldierPose::Wave},
    };
    for (const Case& c : cases) {
        animator->rebind();
        pose->throws = c.throws;
        if (c.parameter) animator->setBool(c.parameter, true);
        EXPECT_EQ(pose->returnPose(), c.want) << (c.parameter ? c.parameter : "no parameter");
    }
}

TEST_F(SoldierPose, ARunSwingsTheLegsOppositeWaysAndAShotRaisesBothArms) {
    pose->applyPose(rl::SoldierPose::Run, pose->runCycle / 4);  // a quarter stride: legs furthest apart
    EXPECT_GT(pitch(figure, "LegLeft"), 20);
    EXPECT_LT(pitch(figure, "LegRight"), -20);
    pose->applyPose(rl::SoldierPose::Run, pose->runCycle * 3 / 4);
    EXPECT_LT(pitch(figure, "LegLeft"), -20);

    pose->applyPose(rl::SoldierPose::Shoot, 0);
    EXPECT_LT(pitch(figure, "ArmLeft"), -60);
    EXPECT_LT(pitch(figure, "ArmRight"), -60);
    // The wave lifts the right arm above the shoulder.
    pose->applyPose(rl::SoldierPose::Wave, 0);
    EXPECT_GT(roll(figure, "ArmRight"), 120);
}

TEST_F(SoldierPose, WhenTheAnimatorStopsTheRagdollTakesTheLastPose) {
    animator->setBool("isRunning", true);
    frames(10);
    const Quaternion leg = figure->transform().find("LegLeft")->localRotation();
    EXPECT_GT(Quaternion::angle(leg, Quaternion::identity()), 5.0f);  // the figure is mid-stride
    EXPECT_LT(Quaternion::angle(ragdoll->transform().find("LegLeft")->localRotation(), Quaternion::identity()), 0.01f);

    animator->setEnabled(false);  // what a death does
    frames(1);
    EXPECT_LT(Quaternion::angle(ragdoll->transform().find("LegLeft")->localRotation(), leg), 0.01f);
    // The figure keeps still once the animator has stopped.
    frames(5);
    EXPECT_LT(Quaternion::angle(figure->transform().find("LegLeft")->localRotation(), leg), 0.01f);
}

}  // namespace
}  // namespace rl
