#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "support/ExpectNear.h"

namespace rl::test {

// A fresh scene and physics world per test.
class PhysicsFixture : public testing::Test {
protected:
    void SetUp() override {
        Time::reset();
        PhysicsWorld::instance().reset();
        scene = std::make_unique<Scene>();
        scene->makeCurrent();
    }
    void TearDown() override {
        scene.reset();
        PhysicsWorld::instance().reset();
    }

    GameObject* object(const std::string& name, const Vector3& position, const std::string& tag = "Untagged",
                       Transform* parent = nullptr) {
        GameObject* o = scene->createObject(name, parent);
        o->setTag(tag);
        o->transform().setPosition(position);
        return o;
    }
    BoxCollider* box(const std::string& name, const Vector3& position, const Vector3& size = {1, 1, 1},
                     const std::string& tag = "Untagged") {
        auto* c = object(name, position, tag)->addComponent<BoxCollider>();
        c->size = size;
        PhysicsWorld::instance().syncTransforms();
        return c;
    }
    SphereCollider* sphere(const std::string& name, const Vector3& position, float radius = 0.5f,
                           const std::string& tag = "Untagged") {
        auto* c = object(name, position, tag)->addComponent<SphereCollider>();
        c->radius = radius;
        PhysicsWorld::instance().syncTransforms();
        return c;
    }
    CapsuleCollider* capsule(const std::string& name, const Vector3& position, float radius, float height,
                             CapsuleDirection direction, const std::string& tag = "Untagged") {
        auto* c = object(name, position, tag)->addComponent<CapsuleCollider>();
        c->radius = radius;
        c->height = height;
        c->direction = direction;
        PhysicsWorld::instance().syncTransforms();
        return c;
    }

    std::unique_ptr<Scene> scene;
};

}  // namespace rl::test
