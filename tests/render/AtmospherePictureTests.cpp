// A place's sky palette and haze as drawn.
#include <gtest/gtest.h>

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

TEST_F(WorldPicture, ASkyPaletteShowsItsZenithOverheadAndItsHorizonAhead) {
    RenderSettings::skyGradient = true;
    RenderSettings::skyPalette = true;
    RenderSettings::skyZenith = Color{0.1f, 0.3f, 0.7f, 1};
    RenderSettings::skyHorizon = Color{0.9f, 0.7f, 0.5f, 1};
    RenderSettings::skySun = Color{1, 1, 1, 1};
    // The sun behind the camera and below the horizon: no glow where the pictures look.
    addSun(engine.scene(), {-30, 0, 0}, Color::white(), 1);

    Camera* camera = addCamera(engine.scene(), {0, 0, 0}, {0, 0, 0});
    EXPECT_TRUE(near(logicalPixel(testclient::renderFrame(engine), 540, 960), bytes(0.9f, 0.7f, 0.5f)));
    camera->transform().setEulerAngles({-90, 0, 0});
    EXPECT_TRUE(near(logicalPixel(testclient::renderFrame(engine), 540, 960), bytes(0.1f, 0.3f, 0.7f)));
}

TEST_F(WorldPicture, HazeDrawsTheFogsDistancesScaled) {
    lookAlongZ();
    RenderSettings::fog = true;
    RenderSettings::fogStartDistance = 40;
    RenderSettings::fogEndDistance = 80;
    RenderSettings::fogColor = Color{0.9f, 0.1f, 0.6f, 1};
    // A white wall at depth 29.5: inside the clear air as set, past the fog's end at a quarter of the distances.
    addMesh(engine.scene(), MeshKind::Cube, {0, 0, 30}, {3000, 3000, 1}, Color::white());
    EXPECT_TRUE(near(logicalPixel(testclient::renderFrame(engine), 540, 960), bytes(0.8f, 0.8f, 0.8f), 6));
    RenderSettings::fogDistanceScale = 0.25f;
    EXPECT_TRUE(near(logicalPixel(testclient::renderFrame(engine), 540, 960), bytes(0.9f, 0.1f, 0.6f)));
}

TEST_F(WorldPicture, ShoreFoamShowsItsSurfAndLetsTheSeaThroughAtItsEdges) {
    // Looking straight down at a dark sea with a foam strip across the middle of the view.
    addCamera(engine.scene(), {0, 20, 0}, {90, 0, 0});
    addSun(engine.scene(), {90, 0, 0}, Color::white(), 0.6f);
    addMesh(engine.scene(), MeshKind::Plane, {0, 0, 0}, {10, 1, 10}, Color{0.1f, 0.2f, 0.4f, 1});
    MeshRenderer* foam = addMesh(engine.scene(), MeshKind::Plane, {0, 0.05f, 0}, {0.8f, 1, 2}, Color::white());
    foam->gameObject()->setName("ShoreFoam");
    foam->material().transparent = true;
    const Screenshot shot = testclient::renderFrame(engine);
    const Rgb sea = logicalPixel(shot, 540, 1700);
    // The strip's sides (x of the view) fade out: the sea shows; its surf line, 0.3 of the way across, is bright.
    EXPECT_TRUE(near(logicalPixel(shot, 540 - 0.49f * 8 / 20 * 960 / 0.577f, 960), sea, 8));
    int brighter = 0;
    for (int y = 700; y < 1220; y += 40)
        brighter += logicalPixel(shot, 540 - 0.2f * 8 / 20 * 960 / 0.577f, static_cast<float>(y)).r > sea.r + 60;
    EXPECT_GE(brighter, 5);
}

}  // namespace
}  // namespace rl
