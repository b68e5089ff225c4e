#include <gtest/gtest.h>

#include <memory>

#include "platform/graphics/Model.h"
#include "platform/graphics/ModelRenderer.h"
#include "render/RenderScenes.h"
#include "render/RenderTestClient.h"
#include "render/WorldPicture.h"

namespace rl {
namespace {

using testclient::bytes;
using testclient::logicalPixel;
using testclient::near;
using namespace testscenes;

// One node "Panel" placed 5 m ahead, holding a 2 × 2 m square that faces -Z, in a brown material.
std::shared_ptr<Model> panelModel() {
    auto model = std::make_shared<Model>();
    ModelMesh mesh;
    ModelPrimitive p;
    p.vertices = {
        {-1, -1, 0, 0, 0, -1, 0, 0}, {-1, 1, 0, 0, 0, -1, 0, 1}, {1, 1, 0, 0, 0, -1, 1, 1}, {1, -1, 0, 0, 0, -1, 1, 0}};
    p.indices = {0, 1, 2, 0, 2, 3};
    p.material = 0;
    p.bounds = Bounds{{}, {2, 2, 0}};
    mesh.primitives.push_back(p);
    model->meshes.push_back(mesh);
    ModelMaterial m;
    m.baseColor = Color{0.5f, 0.25f, 0.1f, 1};
    model->materials.push_back(m);
    ModelNode n;
    n.name = "Panel";
    n.mesh = 0;
    n.translation = {0, 0, 5};
    model->nodes.push_back(n);
    model->roots = {0};
    model->finish();
    return model;
}

ModelRenderer* addModel(Scene& scene, const std::shared_ptr<Model>& model, int node, Vector3 position) {
    GameObject* o = scene.createObject("Model");
    o->transform().setPosition(position);
    auto* r = o->addComponent<ModelRenderer>();
    r->model.model = model;
    r->model.node = node;
    return r;
}

TEST_F(WorldPicture, AModelDrawsInItsMaterialsColourWhereItsNodesPlaceIt) {
    lookAlongZ();
    // The whole model from the origin: the node's own pose puts the panel 5 m ahead.
    addModel(engine.scene(), panelModel(), -1, {0, 0, 0});
    Screenshot shot = testclient::renderFrame(engine);
    EXPECT_TRUE(near(logicalPixel(shot, 540, 960), bytes(0.4f, 0.2f, 0.08f)));  // (0.5, 0.25, 0.1) × 0.8
    EXPECT_TRUE(near(logicalPixel(shot, 100, 1800), bytes(0, 0, 1)));
}

TEST_F(WorldPicture, ANodeDrawsInItsObjectsPlaceAndTheRenderersColourTintsIt) {
    lookAlongZ();
    // The node alone leaves its pose out: the object stands in for it, 6 m ahead and 1.2 m to the left.
    ModelRenderer* r = addModel(engine.scene(), panelModel(), 0, {-1.2f, 0, 6});
    r->material().color = Color{0.5f, 1, 1, 1};
    Screenshot shot = testclient::renderFrame(engine);
    EXPECT_TRUE(near(logicalPixel(shot, 540 + 200, 960), bytes(0, 0, 1)));
    // x = −1.2 at depth 6: 1.2 / (6 tan 30°) of the half height (960 logical px) left of the centre.
    const float x = 540 - 1.2f / (6 * 0.57735f) * 960;
    EXPECT_TRUE(near(logicalPixel(shot, x, 960), bytes(0.2f, 0.2f, 0.08f)));
}

TEST_F(WorldPicture, TheSunsShadowDarkensTheGroundUnderACasterToAmbientOnly) {
    // Looking down at the origin from 45 degrees; the sun straight down; a cube floats 3 m above the origin.
    addCamera(engine.scene(), {0, 10, -10}, {45, 0, 0});
    addSun(engine.scene(), {90, 0, 0}, Color::white(), 0.6f);
    addMesh(engine.scene(), MeshKind::Plane, {0, 0, 0}, {4, 1, 4}, Color{0.5f, 0.5f, 0.5f, 1});
    addMesh(engine.scene(), MeshKind::Cube, {0, 3, 0}, {1.5f, 1.5f, 1.5f}, Color::red());
    Screenshot shot = testclient::renderFrame(engine);
    // Under the cube: ambient only (0.5 × 0.2); beside it the full light (0.5 × 0.8).
    EXPECT_TRUE(near(logicalPixel(shot, 540, 960), bytes(0.1f, 0.1f, 0.1f)));
    EXPECT_TRUE(near(logicalPixel(shot, 540 + 300, 960), bytes(0.4f, 0.4f, 0.4f)));
    EXPECT_TRUE(near(logicalPixel(shot, 540 - 300, 960), bytes(0.4f, 0.4f, 0.4f)));
}

TEST_F(WorldPicture, ACasterOutOfViewShadowsTheGroundInViewAndOneWhoseShadowFallsOutOfViewIsNotDrawn) {
    // Looking down at the origin from 45 degrees; the sun comes down at 45 degrees from +X.
    addCamera(engine.scene(), {0, 10, -10}, {45, 0, 0});
    addSun(engine.scene(), {45, -90, 0}, Color::white(), 0.6f);
    addMesh(engine.scene(), MeshKind::Plane, {0, 0, 0}, {4, 1, 4}, Color{0.5f, 0.5f, 0.5f, 1});
    // 8 m to the right and 8 m up, well out of the portrait view: its shadow lands on the origin.
    addMesh(engine.scene(), MeshKind::Cube, {8, 8, 0}, {1.5f, 1.5f, 1.5f}, Color::red());
    Screenshot shot = testclient::renderFrame(engine);
    EXPECT_TRUE(near(logicalPixel(shot, 540, 960), bytes(0.1f, 0.1f, 0.1f)));
    const int withShadow = testclient::shared()->stats().instances;

    // A caster the map reaches but whose shadow falls behind the camera costs nothing.
    addMesh(engine.scene(), MeshKind::Cube, {0, 2, -14}, {1.5f, 1.5f, 1.5f}, Color::red());
    testclient::renderFrame(engine);
    EXPECT_EQ(testclient::shared()->stats().instances, withShadow);
}

}  // namespace
}  // namespace rl

namespace rl {
namespace {

TEST_F(WorldPicture, WithTheAmbientGradientUpFacingGroundTakesTheSkysAmbientAndDownFacingTheGrounds) {
    // No sun: only ambient light. Looking straight down at a white plane, then straight up at one facing down.
    RenderSettings::ambientLight = Color{0.2f, 0.2f, 0.2f, 1};
    RenderSettings::ambientSky = Color{0.1f, 0.3f, 0.5f, 1};
    RenderSettings::ambientGround = Color{0.4f, 0.3f, 0.1f, 1};
    const struct {
        bool gradient;
        float pitch;  // camera: 90 looks down, -90 up
        float planeRoll;
        testclient::Rgb want;
    } cases[] = {{false, 90, 0, bytes(0.2f, 0.2f, 0.2f)},
                 {true, 90, 0, bytes(0.1f, 0.3f, 0.5f)},
                 {true, -90, 180, bytes(0.4f, 0.3f, 0.1f)}};
    for (const auto& c : cases) {
        Engine e;
        RenderSettings::ambientGradient = c.gradient;
        addCamera(e.scene(), {0, c.pitch > 0 ? 10.0f : -10.0f, 0}, {c.pitch, 0, 0});
        addMesh(e.scene(), MeshKind::Plane, {0, 0, 0}, {10, 1, 10}, Color::white(), {0, 0, c.planeRoll});
        Screenshot shot = testclient::renderFrame(e);
        EXPECT_TRUE(near(logicalPixel(shot, 540, 960), c.want)) << c.gradient << " " << c.pitch;
    }
}

}  // namespace
}  // namespace rl
