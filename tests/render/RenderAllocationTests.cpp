// Counts heap allocations made by this thread, to show that drawing a steady scene allocates nothing.
#include <gtest/gtest.h>

#include <string>

#include "platform/graphics/ParticleSystem.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "render/RenderScenes.h"
#include "render/RenderTestClient.h"
#include "render/WorldPicture.h"
#include "support/AllocationCounting.h"

namespace rl {
namespace {

using namespace testscenes;

TEST_F(WorldPicture, DrawingASteadySceneWithCardsAndLabelsAllocatesNothing) {
    lookAlongZ();
    RenderSettings::fog = true;
    fillField(engine.scene(), 60);
    // Health bars, damage numbers and a gauge in the world; a label on a canvas.
    for (int i = 0; i < 20; ++i) {
        GameObject* bar = engine.scene().createObject("Bar");
        bar->transform().setPosition({static_cast<float>(i % 5) - 2, static_cast<float>(i / 5) - 1, 6});
        bar->addComponent<RectTransform>()->sizeDelta = {120, 20};
        bar->addComponent<Image>()->sprite = "rounded_rect";
        GameObject* fill = engine.scene().createObject("Fill", &bar->transform());
        auto* rt = fill->addComponent<RectTransform>();
        rt->anchorMin = {0, 0};
        rt->anchorMax = {1, 1};
        rt->sizeDelta = {-4, -4};
        Image* image = fill->addComponent<Image>();
        image->fillMethod = i % 2 ? ImageFillMethod::Radial360 : ImageFillMethod::Horizontal;
        image->setFillAmount(0.4f);
        GameObject* number = engine.scene().createObject("Number", &bar->transform());
        number->transform().setLocalPosition({0, 0.3f, 0});
        Text* text = number->addComponent<Text>();
        text->text = "-" + std::to_string(10 + i);
        text->alignment = TextAlignment::MiddleCenter;
    }
    GameObject* canvas = engine.scene().createObject("Canvas");
    canvas->addComponent<Canvas>();
    GameObject* label = engine.scene().createObject("Label", &canvas->transform());
    label->addComponent<RectTransform>()->sizeDelta = {600, 100};
    label->addComponent<Text>()->text = "MISSION 1";

    DesktopClient* client = testclient::shared();
    ASSERT_NE(client, nullptr);
    uint64_t allocations = 0;
    for (int frame = 0; frame < 8; ++frame) {
        client->pollEvents(Input::state());
        engine.frame(1.0 / 60);
        // The first frames grow the buffers; after that the same picture must cost nothing.
        if (frame >= 4) {
            // Mesa mallocs inside the draw calls for itself; what our drawing allocates comes through new.
            test::AllocationCounting counting(AllocationCounter::Forms::OperatorNew);
            client->render();
            allocations += counting.stop();
        } else {
            client->render();
        }
        client->present();
    }
    EXPECT_GT(client->stats().drawCalls, 2);
    EXPECT_EQ(allocations, 0u);
}

}  // namespace
}  // namespace rl
