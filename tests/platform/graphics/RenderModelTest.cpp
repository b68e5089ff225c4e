#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/graphics/Light.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/RenderModel.h"
#include "platform/physics/LayerMask.h"
#include "platform/scene/Scene.h"
#include "support/ExpectNear.h"

using namespace rl;

namespace {
using rl::test::expectNear;

class RenderModelTest : public testing::Test {
protected:
    void SetUp() override {
        Screen::reset();
        scene = std::make_unique<Scene>();
        scene->makeCurrent();
    }
    MeshRenderer* mesh(const Vector3& position, MeshKind kind = MeshKind::Cube) {
        GameObject* o = scene->createObject("Mesh");
        o->transform().setPosition(position);
        auto* r = o->addComponent<MeshRenderer>();
        r->mesh = kind;
        return r;
    }
    Camera* camera() {
        GameObject* o = scene->createObject("Camera");
        o->setTag("MainCamera");
        return o->addComponent<Camera>();
    }
    std::unique_ptr<Scene> scene;
};
}  // namespace

TEST_F(RenderModelTest, RenderersAreVisibleWhenTheirBoundsMeetAnEnabledCamerasView) {
    Camera* cam = camera();  // at the origin looking along +Z, 60 degrees tall, portrait
    struct Case {
        const char* name;
        Vector3 position;
        Vector3 scale;
        bool visible;
    } cases[] = {
        {"straight ahead", {0, 0, 10}, {1, 1, 1}, true},
        {"behind", {0, 0, -10}, {1, 1, 1}, false},
        {"beyond the far plane", {0, 0, 1002}, {1, 1, 1}, false},
        {"just inside the far plane", {0, 0, 999}, {1, 1, 1}, true},
        {"closer than the near plane", {0, 0, 0.1f}, {0.1f, 0.1f, 0.1f}, false},
        {"above the top edge", {0, 10, 10}, {1, 1, 1}, false},
        {"off the side (narrow portrait view)", {5, 0, 10}, {1, 1, 1}, false},
        {"off the side but big enough to reach in", {5, 0, 10}, {4, 1, 1}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeshRenderer* r = mesh(c.position);
        r->transform().setLocalScale(c.scale);
        RenderModel::updateVisibility();
        EXPECT_EQ(r->isVisible(), c.visible);
        scene->destroy(r->gameObject());
        scene->flushDestroys(0);
    }

    MeshRenderer* r = mesh({0, 0, 10});
    RenderModel::updateVisibility();
    ASSERT_TRUE(r->isVisible());
    // Visibility is what the last pass saw.
    r->transform().setPosition({0, 0, -10});
    EXPECT_TRUE(r->isVisible());
    RenderModel::updateVisibility();
    EXPECT_FALSE(r->isVisible());
    r->transform().setPosition({0, 0, 10});

    struct Off {
        const char* name;
        std::function<void(bool)> set;
    } offs[] = {
        {"camera disabled", [&](bool off) { cam->setEnabled(!off); }},
        {"camera object inactive", [&](bool off) { cam->gameObject()->setActive(!off); }},
        {"renderer disabled", [&](bool off) { r->setEnabled(!off); }},
        {"layer culled by the camera",
         [&](bool off) {
             r->gameObject()->setLayer(LayerMask::UI);
             cam->cullingMask = off ? ~LayerMask::maskOf(LayerMask::UI) : -1;
         }},
    };
    for (const Off& o : offs) {
        SCOPED_TRACE(o.name);
        o.set(true);
        RenderModel::updateVisibility();
        EXPECT_FALSE(r->isVisible());
        o.set(false);
        RenderModel::updateVisibility();
        EXPECT_TRUE(r->isVisible());
    }
}

TEST_F(RenderModelTest, AnyEnabledCameraMakesARendererVisible) {
    Camera* front = camera();
    GameObject* backObject = scene->createObject("Back");
    backObject->transform().setEulerAngles({0, 180, 0});
    backObject->addComponent<Camera>();
    MeshRenderer* behind = mesh({0, 0, -20});
    RenderModel::updateVisibility();
    EXPECT_TRUE(behind->isVisible());
    backObject->setActive(false);
    RenderModel::updateVisibility();
    EXPECT_FALSE(behind->isVisible());
    EXPECT_TRUE(front->isActiveAndEnabled());
}

TEST_F(RenderModelTest, WorldBoundsFollowTheMeshKindAndTheTransform) {
    struct Case {
        MeshKind kind;
        Vector3 extents;
    } kinds[] = {{MeshKind::Cube, {0.5f, 0.5f, 0.5f}},  {MeshKind::Sphere, {0.5f, 0.5f, 0.5f}},
                 {MeshKind::Cylinder, {0.5f, 1, 0.5f}}, {MeshKind::Capsule, {0.5f, 1, 0.5f}},
                 {MeshKind::Cone, {0.5f, 0.5f, 0.5f}},  {MeshKind::Plane, {5, 0, 5}},
                 {MeshKind::Quad, {0.5f, 0.5f, 0}}};
    for (const Case& c : kinds) {
        SCOPED_TRACE(enumName(c.kind));
        MeshRenderer* r = mesh({1, 2, 3}, c.kind);
        Bounds b = r->bounds();
        expectNear(b.center, {1, 2, 3});
        expectNear(b.extents, c.extents);
    }
    // Long along local x, turned a quarter about y under a scaled parent: long along world z.
    GameObject* parent = scene->createObject("Parent");
    parent->transform().setLocalScale({2, 2, 2});
    parent->transform().setPosition({10, 0, 0});
    MeshRenderer* r = mesh({}, MeshKind::Cube);
    r->transform().setParent(&parent->transform(), false);
    r->transform().setLocalPosition({0, 1, 0});
    r->transform().setLocalScale({3, 1, 1});
    r->transform().setLocalEulerAngles({0, 90, 0});
    Bounds b = r->bounds();
    expectNear(b.center, {10, 2, 0});
    expectNear(b.extents, {1, 1, 3});
}

TEST_F(RenderModelTest, MaterialsBelongToTheirRenderer) {
    MeshRenderer* r = mesh({});
    EXPECT_TRUE(r->materials.empty());
    r->material().color = {0.65f, 0.2f, 0, 1};
    ASSERT_EQ(r->materials.size(), 1u);
    r->material().mainTextureOffset = {1, r->material().mainTextureOffset.y + 0.15f};
    EXPECT_EQ(r->material().mainTextureOffset, (Vector2{1, 0.15f}));

    // The copy has its own materials; a shared catalogue material is copied, not aliased.
    GameObject* copy = scene->clone(*r->gameObject());
    auto* copyRenderer = copy->getComponent<MeshRenderer>();
    Material decal;
    decal.mainTexture = "decal_3";
    r->materials.push_back(Material{});
    r->setMaterial(decal);
    EXPECT_EQ(r->materials[0].mainTexture, "decal_3");
    EXPECT_EQ(r->materials.size(), 2u);  // the others are kept
    EXPECT_EQ(copyRenderer->material().color, (Color{0.65f, 0.2f, 0, 1}));
    EXPECT_TRUE(copyRenderer->material().mainTexture.empty());
    decal.color = Color::red();
    EXPECT_EQ(r->material().color, Color::white());
}

TEST_F(RenderModelTest, TheModelListsWhatIsEnabledOnActiveObjects) {
    MeshRenderer* r = mesh({});
    GameObject* sun = scene->createObject("Directional Light");
    auto* light = sun->addComponent<Light>();
    auto has = [](const auto& list, const auto* item) {
        return std::find(list.begin(), list.end(), item) != list.end();
    };
    EXPECT_TRUE(has(RenderModel::renderers(), r));
    EXPECT_TRUE(has(RenderModel::lights(), light));
    sun->setActive(false);
    r->setEnabled(false);
    EXPECT_FALSE(has(RenderModel::renderers(), r));
    EXPECT_FALSE(has(RenderModel::lights(), light));
    scene->clear();
    EXPECT_TRUE(RenderModel::renderers().empty());
}
