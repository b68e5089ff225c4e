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

}  // namespace
}  // namespace rl
