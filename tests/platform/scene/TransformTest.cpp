#include <gtest/gtest.h>

#include "platform/scene/Scene.h"
#include "support/ExpectNear.h"

using namespace rl;

namespace {
using rl::test::expectNear;

struct TransformFixture : testing::Test {
    Scene scene;
    GameObject* parent = scene.createObject("parent");
    GameObject* child = scene.createObject("child", &parent->transform());
    void SetUp() override {
        scene.makeCurrent();
        parent->transform().setPosition({10, 0, 0});
        parent->transform().setEulerAngles({0, 90, 0});
        parent->transform().setLocalScale({2, 2, 2});
        child->transform().setLocalPosition({0, 0, 1});
    }
};
}  // namespace

TEST_F(TransformFixture, WorldPoseComposesParentRotationScaleAndPosition) {
    expectNear(child->transform().position(), {12, 0, 0});
    expectNear(child->transform().forward(), {1, 0, 0});
    expectNear(child->transform().lossyScale(), {2, 2, 2});
    expectNear(parent->transform().inverseTransformPoint({12, 0, 0}), {0, 0, 1});
    child->transform().setPosition({10, 4, 0});
    expectNear(child->transform().localPosition(), {0, 2, 0});
}

TEST_F(TransformFixture, ReparentingKeepsTheWorldPoseUnlessToldToKeepLocalValues) {
    child->transform().setParent(nullptr);
    expectNear(child->transform().position(), {12, 0, 0});
    expectNear(child->transform().eulerAngles(), {0, 90, 0}, 1e-3f);
    expectNear(child->transform().localScale(), {2, 2, 2});
    EXPECT_EQ(parent->transform().childCount(), 0u);

    child->transform().setParent(&parent->transform(), false);
    expectNear(child->transform().localPosition(), {12, 0, 0});
    expectNear(child->transform().position(), {10, 0, -24});
}

TEST_F(TransformFixture, LookAtTurnsForwardTowardsTheTargetAndRotateUsesTheRequestedSpace) {
    GameObject* eye = scene.createObject("eye");
    eye->transform().setPosition({0, 0, 0});
    eye->transform().lookAt(Vector3{0, 10, 10});
    expectNear(eye->transform().forward(), Vector3{0, 1, 1}.normalized());
    expectNear(eye->transform().eulerAngles(), {315, 0, 0}, 1e-3f);

    eye->transform().setEulerAngles({0, 90, 0});
    eye->transform().rotate({90, 0, 0}, Space::Self);  // pitch about its own right axis (world -Z)
    expectNear(eye->transform().forward(), {0, -1, 0});
    eye->transform().setEulerAngles({0, 90, 0});
    eye->transform().rotate({90, 0, 0}, Space::World);  // about world X: forward (+X) stays put
    expectNear(eye->transform().forward(), {1, 0, 0});
}

TEST_F(TransformFixture, FindsChildrenByPathAndKeepsSiblingOrder) {
    GameObject* second = scene.createObject("second", &parent->transform());
    scene.createObject("leaf", &second->transform());
    EXPECT_EQ(parent->transform().find("second/leaf")->gameObject()->name(), "leaf");
    EXPECT_EQ(parent->transform().find("second/none"), nullptr);
    EXPECT_EQ(second->transform().siblingIndex(), 1);
    second->transform().setAsFirstSibling();
    EXPECT_EQ(&parent->transform().getChild(0), &second->transform());
}
