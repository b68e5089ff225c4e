// Counts heap allocations made by this thread while a flag is up, to show that drawing a steady scene allocates
// nothing. Replacing the global allocation functions is allowed once per program; these forward to malloc and free.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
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

namespace {
thread_local bool gCounting = false;
thread_local long gAllocations = 0;

void* allocate(std::size_t size) {
    if (gCounting) ++gAllocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
// The nothrow forms as well (libraries use them): their memory comes back through the delete above, so a
// nothrow new left to the runtime would not match it.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (gCounting) ++gAllocations;
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    if (gCounting) ++gAllocations;
    return std::malloc(size ? size : 1);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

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
    long allocations = 0;
    for (int frame = 0; frame < 8; ++frame) {
        client->pollEvents(Input::state());
        engine.frame(1.0 / 60);
        // The first frames grow the buffers; after that the same picture must cost nothing.
        gCounting = frame >= 4;
        client->render();
        gCounting = false;
        if (frame >= 4) allocations += gAllocations;
        gAllocations = 0;
        client->present();
    }
    EXPECT_GT(client->stats().drawCalls, 2);
    EXPECT_EQ(allocations, 0);
}

}  // namespace
}  // namespace rl
