#include <gtest/gtest.h>

#include "platform/content/TemplateLoader.h"
#include "platform/graphics/RenderSettings.h"
#include "platform/json/Json.h"
#include "platform/scene/Scene.h"

using namespace rl;

TEST(SceneLook, AScenesAuthoredLookReachesTheRenderSettingsWhenItLoads) {
    RenderSettings::reset();
    Scene scene;
    scene.makeCurrent();
    auto json = Json::parse(R"({"name": "World", "components": [{"type": "SceneLook", "fog": true,
        "fogMode": "ExponentialSquared", "fogColor": [0.1, 0.2, 0.3, 1], "fogStartDistance": 12,
        "fogEndDistance": 90, "skyColor": [0.9, 0.8, 0.7, 1]}]})");
    ASSERT_TRUE(json);
    TemplateLoader loader;
    ASSERT_TRUE(loader.instantiateFromJson(scene, *json, "tests/look", nullptr).ok());
    EXPECT_TRUE(RenderSettings::fog);
    EXPECT_EQ(RenderSettings::fogMode, FogMode::ExponentialSquared);
    EXPECT_EQ(RenderSettings::fogColor, (Color{0.1f, 0.2f, 0.3f, 1}));
    EXPECT_FLOAT_EQ(RenderSettings::fogStartDistance, 12);
    EXPECT_FLOAT_EQ(RenderSettings::fogEndDistance, 90);
    EXPECT_EQ(RenderSettings::skyColor, (Color{0.9f, 0.8f, 0.7f, 1}));
    RenderSettings::reset();
}
