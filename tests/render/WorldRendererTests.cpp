#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/graphics/RenderSettings.h"
#include "render/RenderScenes.h"
#include "render/RenderTestClient.h"
#include "render/WorldPicture.h"

namespace rl {
namespace {

using testclient::bytes;
using testclient::logicalPixel;
using testclient::near;
using testclient::Rgb;
using namespace testscenes;

TEST_F(WorldPicture, ACubeFacingTheLightShowsItsColourTimesAmbientPlusLight) {
    lookAlongZ();
    addMesh(engine.scene(), MeshKind::Cube, {0, 0, 5}, {1, 1, 1}, Color{0.5f, 0.25f, 0.1f, 1});
    Screenshot shot = testclient::renderFrame(engine);
    // (0.5, 0.25, 0.1) × (0.2 + 0.6)
    EXPECT_TRUE(near(logicalPixel(shot, 540, 960), bytes(0.4f, 0.2f, 0.08f)));
    // Outside the cube the sky shows.
    EXPECT_TRUE(near(logicalPixel(shot, 100, 1800), bytes(0, 0, 1)));
}

TEST_F(WorldPicture, AFaceTurnedAwayFromTheLightGetsAmbientOnly) {
    addCamera(engine.scene(), {0, 0, 0}, {0, 0, 0});
    // The light shines towards the camera: the cube's front face is in its own shadow.
    addSun(engine.scene(), {0, 180, 0}, Color::white(), 0.6f);
    addMesh(engine.scene(), MeshKind::Cube, {0, 0, 5}, {1, 1, 1}, Color{0.5f, 0.25f, 0.1f, 1});
    Screenshot shot = testclient::renderFrame(engine);
    EXPECT_TRUE(near(logicalPixel(shot, 540, 960), bytes(0.1f, 0.05f, 0.02f)));
}

TEST_F(WorldPicture, FarGeometryTakesTheFogColourAndNearGeometryKeepsItsOwn) {
    lookAlongZ();
    RenderSettings::fog = true;
    RenderSettings::fogStartDistance = 10;
    RenderSettings::fogEndDistance = 50;
    RenderSettings::fogColor = Color{0.9f, 0.1f, 0.6f, 1};
    addMesh(engine.scene(), MeshKind::Cube, {0, 0, 5}, {1, 1, 1}, Color{0.5f, 0.25f, 0.1f, 1});
    // A red wall far beyond the fog's end fills the rest of the view.
    addMesh(engine.scene(), MeshKind::Cube, {0, 0, 300}, {3000, 3000, 1}, Color::red());
    // Halfway through the fog a white cube shows an even mix.
    addMesh(engine.scene(), MeshKind::Cube, {-8, 8, 30}, {4, 4, 1}, Color{1, 1, 1, 1});
    Screenshot shot = testclient::renderFrame(engine);
    EXPECT_TRUE(near(logicalPixel(shot, 40, 40), bytes(0.9f, 0.1f, 0.6f)));
    EXPECT_TRUE(near(logicalPixel(shot, 1040, 1880), bytes(0.9f, 0.1f, 0.6f)));
    EXPECT_TRUE(near(logicalPixel(shot, 540, 960), bytes(0.4f, 0.2f, 0.08f)));
    // The white cube at depth 29.5: (50 − 29.5) / 40 of its lit white 0.8, the rest fog.
    const float f = (50 - 29.5f) / 40;
    const Rgb want = bytes(0.8f * f + 0.9f * (1 - f), 0.8f * f + 0.1f * (1 - f), 0.8f * f + 0.6f * (1 - f));
    // The cube's centre projects to x = 540 − 8/29.5 · 960 / tan 30° · (1080/1920)…, found by projection:
    const float t = std::tan(30.0f * 3.14159265f / 180.0f);
    const float sx = 540 + (-8 / 29.5f) / (t * 1080.0f / 1920.0f) * 540;
    const float sy = 960 + (8 / 29.5f) / t * 960;
    EXPECT_TRUE(near(logicalPixel(shot, sx, sy), want, 6));
}

TEST_F(WorldPicture, EmptySpaceShowsTheSkyOrTheCamerasOwnBackground) {
    Camera* camera = addCamera(engine.scene(), {0, 0, 0}, {0, 0, 0});
    Screenshot sky = testclient::renderFrame(engine);
    EXPECT_TRUE(near(logicalPixel(sky, 540, 960), bytes(0, 0, 1)));

    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = Color{0.2f, 0.8f, 0.4f, 1};
    Screenshot solid = testclient::renderFrame(engine);
    EXPECT_TRUE(near(logicalPixel(solid, 540, 960), bytes(0.2f, 0.8f, 0.4f)));
}

TEST_F(WorldPicture, CamerasDrawInIncreasingDepthSoTheDeepestIsOnTop) {
    Camera* front = addCamera(engine.scene(), {0, 0, 0}, {0, 0, 0});
    front->depth = 1;
    front->clearFlags = CameraClearFlags::SolidColor;
    front->backgroundColor = Color{0, 1, 0, 1};
    Camera* back = addCamera(engine.scene(), {0, 0, 0}, {0, 0, 0});
    back->depth = 0;
    back->clearFlags = CameraClearFlags::SolidColor;
    back->backgroundColor = Color{1, 0, 0, 1};
    EXPECT_TRUE(near(logicalPixel(testclient::renderFrame(engine), 540, 960), bytes(0, 1, 0)));

    // A depth-only camera on top keeps what the one below drew and adds its own geometry.
    front->clearFlags = CameraClearFlags::Depth;
    addSun(engine.scene(), {0, 0, 0}, Color::white(), 0.6f);
    addMesh(engine.scene(), MeshKind::Cube, {0, 0, 5}, {1, 1, 1}, Color{0.5f, 0.25f, 0.1f, 1});
    Screenshot shot = testclient::renderFrame(engine);
    EXPECT_TRUE(near(logicalPixel(shot, 540, 960), bytes(0.4f, 0.2f, 0.08f)));
    EXPECT_TRUE(near(logicalPixel(shot, 100, 100), bytes(1, 0, 0)));
}

TEST_F(WorldPicture, TransparentSurfacesBlendOverWhatIsBehindThem) {
    lookAlongZ();
    // Added before the cube behind it: drawn in the model's order, the cube would cover it.
    MeshRenderer* glass = addMesh(engine.scene(), MeshKind::Quad, {0, 0, 4}, {1, 1, 1}, Color{1, 1, 1, 0.5f});
    glass->material().transparent = true;
    addMesh(engine.scene(), MeshKind::Cube, {0, 0, 8}, {2, 2, 1}, Color{1, 0, 0, 1});
    Screenshot shot = testclient::renderFrame(engine);
    // Half the glass (white × 0.8 light) over half the lit red (0.8, 0, 0).
    EXPECT_TRUE(near(logicalPixel(shot, 540, 960), bytes(0.8f, 0.4f, 0.4f), 5));
}

TEST_F(WorldPicture, TransparentSurfacesDrawFarToNear) {
    lookAlongZ();
    // The near one is added first: in the model's order it would be drawn first and the far one over it.
    MeshRenderer* nearGlass = addMesh(engine.scene(), MeshKind::Quad, {0, 0, 3}, {1, 1, 1}, Color{1, 0, 0, 0.5f});
    MeshRenderer* farGlass = addMesh(engine.scene(), MeshKind::Quad, {0, 0, 5}, {3, 3, 1}, Color{0, 0, 1, 0.5f});
    nearGlass->material().transparent = true;
    farGlass->material().transparent = true;
    // Far blue (lit 0.8) over the blue sky, then near red (lit 0.8) over that.
    EXPECT_TRUE(near(logicalPixel(testclient::renderFrame(engine), 540, 960), bytes(0.4f, 0, 0.45f), 5));
}

TEST_F(WorldPicture, AHiddenOrDisabledRendererDrawsNothing) {
    lookAlongZ();
    MeshRenderer* cube = addMesh(engine.scene(), MeshKind::Cube, {0, 0, 5}, {1, 1, 1}, Color{0.5f, 0.25f, 0.1f, 1});
    cube->setEnabled(false);
    EXPECT_TRUE(near(logicalPixel(testclient::renderFrame(engine), 540, 960), bytes(0, 0, 1)));
    cube->setEnabled(true);
    cube->gameObject()->setActive(false);
    EXPECT_TRUE(near(logicalPixel(testclient::renderFrame(engine), 540, 960), bytes(0, 0, 1)));
}

TEST_F(WorldPicture, ScrollingTheTextureOffsetShiftsThePicture) {
    lookAlongZ();
    // A quad exactly as wide as the view at depth 2, textured with stripes that change along u.
    const float t = std::tan(30.0f * 3.14159265f / 180.0f);
    const float width = 2 * 2 * t * 1080.0f / 1920.0f;
    MeshRenderer* quad = addMesh(engine.scene(), MeshKind::Quad, {0, 0, 2}, {width, width, 1}, Color::white());
    quad->material().mainTexture = "decal_1";
    Screenshot still = testclient::renderFrame(engine);
    quad->material().mainTextureOffset = Vector2{0.5f, 0};
    Screenshot scrolled = testclient::renderFrame(engine);
    // Half a turn of offset: what was at u = 0.75 is now at u = 0.25 (the picture repeats).
    int changed = 0;
    for (float u : {0.1f, 0.2f, 0.3f, 0.4f}) {
        for (float v : {0.3f, 0.5f, 0.7f}) {
            const float y = 960 + (v - 0.5f) * width / (2 * 2 * t) * 1920;
            EXPECT_TRUE(near(logicalPixel(scrolled, u * 1080, y), logicalPixel(still, (u + 0.5f) * 1080, y), 8))
                << "u " << u << " v " << v;
            const Rgb a = logicalPixel(scrolled, u * 1080, y), b = logicalPixel(still, u * 1080, y);
            changed += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 30 ? 1 : 0;
        }
    }
    EXPECT_GT(changed, 0) << "the offset moved nothing";
}

TEST_F(WorldPicture, ParticlesDrawAsCameraFacingSpritesInTheirColour) {
    lookAlongZ();
    GameObject* fx = engine.scene().createObject("Sparks");
    fx->transform().setPosition({0, 0, 5});
    ParticleSystem* ps = fx->addComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->startSpeed = 0;
    ps->startSize = 2;
    ps->startLifetime = 10;
    ps->startColor = Color{1, 1, 0, 1};
    ps->shapeRadius = 0;
    ps->emit(1);
    ASSERT_EQ(ps->particleCount(), 1);
    Screenshot shot = testclient::renderFrame(engine);
    // The soft particle sprite is opaque in its middle and fades out; it is not lit.
    EXPECT_TRUE(near(logicalPixel(shot, 540, 960), bytes(1, 1, 0), 6));
    EXPECT_TRUE(near(logicalPixel(shot, 100, 1800), bytes(0, 0, 1)));

    // Turned a quarter round, a flat quad would be seen edge on; the sprite still faces the camera.
    Camera::main()->transform().setEulerAngles({0, 90, 0});
    fx->transform().setPosition({5, 0, 0});
    EXPECT_TRUE(near(logicalPixel(testclient::renderFrame(engine), 540, 960), bytes(1, 1, 0), 6));
}

struct StretchCase {
    const char* name;
    Vector3 parentScale;
    float childYaw;
};

TEST_F(WorldPicture, AStretchedBoxIsLitByItsFacesTrueSlopeLikeAnUnstretchedOne) {
    // A turned box under a stretched parent: its front face tilts less (or more) than the box's own turn says,
    // and must light as an unstretched box whose face has that tilt.
    const StretchCase cases[] = {
        {"wide and flat", {2, 1, 0.5f}, 45},
        {"narrow and deep", {0.5f, 1, 2}, 30},
        {"mirrored and flat", {-2, 1, 0.5f}, 45},
    };
    lookAlongZ();
    const Color colour{0.9f, 0.6f, 0.3f, 1};
    for (const StretchCase& c : cases) {
        GameObject* parent = engine.scene().createObject("Stretched");
        parent->transform().setLocalScale(c.parentScale);
        MeshRenderer* box = addMesh(engine.scene(), MeshKind::Cube, {}, {1, 1, 1}, colour, {0, c.childYaw, 0});
        box->transform().setParent(&parent->transform(), false);
        // Move the front face's centre onto the view's axis.
        const Vector3 face = box->transform().transformPoint({0, 0, -0.5f});
        parent->transform().setPosition(Vector3{0, 0, 5} - face);
        // The face's true normal: the turned normal divided by the stretch.
        const Vector3 turned = Quaternion::euler(0, c.childYaw, 0) * Vector3{0, 0, -1};
        const Vector3 normal =
            Vector3{turned.x / c.parentScale.x, turned.y / c.parentScale.y, turned.z / c.parentScale.z}.normalized();
        const Rgb stretched = logicalPixel(testclient::renderFrame(engine), 540, 960);
        engine.scene().destroy(parent);

        // An unstretched box whose front face has that normal, its face centre in the same place.
        MeshRenderer* plain = addMesh(engine.scene(), MeshKind::Cube, {}, {1, 1, 1}, colour);
        plain->transform().setRotation(Quaternion::lookRotation(-normal));
        plain->transform().setPosition(Vector3{0, 0, 5} - plain->transform().transformPoint({0, 0, -0.5f}));
        const Rgb reference = logicalPixel(testclient::renderFrame(engine), 540, 960);
        engine.scene().destroy(plain->gameObject());

        EXPECT_TRUE(near(stretched, reference)) << c.name;
        // The light comes from behind the camera (along +Z): ambient 0.2 plus 0.6 of the cosine.
        const float light = 0.2f + 0.6f * std::max(0.0f, -normal.z);
        EXPECT_TRUE(near(stretched, bytes(colour.r * light, colour.g * light, colour.b * light))) << c.name;
    }
}

}  // namespace
}  // namespace rl
