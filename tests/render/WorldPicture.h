#pragma once
// The fixture of the 3D pictures' tests (several files share the suite, which the no-display run leaves out).
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/graphics/RenderSettings.h"
#include "render/RenderScenes.h"
#include "render/RenderTestClient.h"

namespace rl {

class WorldPicture : public ::testing::Test {
protected:
    void SetUp() override {
        RenderSettings::reset();
        RenderSettings::ambientLight = Color{0.2f, 0.2f, 0.2f, 1};
        RenderSettings::skyColor = Color{0.0f, 0.0f, 1.0f, 1};
        ASSERT_NE(testclient::shared(), nullptr);
    }
    void TearDown() override { RenderSettings::reset(); }

    // Camera at the origin looking along +Z; the sun shines the same way, so faces turned to the camera get
    // the full light.
    void lookAlongZ() {
        testscenes::addCamera(engine.scene(), {0, 0, 0}, {0, 0, 0});
        testscenes::addSun(engine.scene(), {0, 0, 0}, Color::white(), 0.6f);
    }

    Engine engine;
};

}  // namespace rl
