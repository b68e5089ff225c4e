#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/graphics/RenderSettings.h"
#include "platform/input/InputState.h"
#include "platform/render/AtlasTexture.h"
#include "platform/render/TextLayout.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/UiFocusNavigator.h"
#include "render/RenderScenes.h"
#include "render/RenderTestClient.h"

namespace rl {
namespace {

using testclient::bytes;
using testclient::logicalPixel;
using testclient::near;
using testclient::Rgb;

// A dark blue sky behind one canvas.
class UiPicture : public ::testing::Test {
protected:
    void SetUp() override {
        RenderSettings::reset();
        RenderSettings::skyColor = Color{0, 0, 0.2f, 1};
        ASSERT_NE(testclient::shared(), nullptr);
        testscenes::addCamera(engine.scene(), {0, 0, 0}, {0, 0, 0});
        canvas = engine.scene().createObject("Canvas");
        canvas->addComponent<Canvas>();
    }
    void TearDown() override { RenderSettings::reset(); }

    // An element centred at (cx, cy) on the logical screen, w × h pixels.
    GameObject* element(float cx, float cy, float w, float h, GameObject* parent = nullptr) {
        GameObject* o = engine.scene().createObject("Element", &(parent ? parent : canvas)->transform());
        auto* rt = o->addComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = Vector2{0, 0};
        rt->anchoredPosition = Vector2{cx, cy};
        rt->sizeDelta = Vector2{w, h};
        return o;
    }
    Image* image(float cx, float cy, float w, float h, Color c) {
        Image* img = element(cx, cy, w, h)->addComponent<Image>();
        img->color = c;
        return img;
    }

    Engine engine;
    GameObject* canvas = nullptr;
    const Rgb sky = bytes(0, 0, 0.2f);
};

TEST_F(UiPicture, AnImageShowsItsColourInsideItsRectangleOnly) {
    image(540, 460, 400, 200, Color{0, 1, 0, 1});
    Screenshot shot = testclient::renderFrame(engine);
    EXPECT_TRUE(near(logicalPixel(shot, 540, 460), bytes(0, 1, 0)));
    EXPECT_TRUE(near(logicalPixel(shot, 350, 370), bytes(0, 1, 0)));
    EXPECT_TRUE(near(logicalPixel(shot, 320, 460), sky));
    EXPECT_TRUE(near(logicalPixel(shot, 540, 580), sky));
}

struct FillCase {
    const char* name;
    ImageFillMethod method;
    int origin;
    bool clockwise;
    float amount;
    Vector2 filled, empty;  // points as fractions of the rectangle (0..1 from its bottom-left)
};

TEST_F(UiPicture, PartlyFilledImagesCutAtTheRightEdge) {
    const FillCase cases[] = {
        {"horizontal from the left, half", ImageFillMethod::Horizontal, 0, true, 0.5f, {0.45f, 0.5f}, {0.55f, 0.5f}},
        {"horizontal from the right, a quarter",
         ImageFillMethod::Horizontal,
         1,
         true,
         0.25f,
         {0.8f, 0.5f},
         {0.7f, 0.5f}},
        {"vertical from the bottom, 0.3", ImageFillMethod::Vertical, 0, true, 0.3f, {0.5f, 0.25f}, {0.5f, 0.35f}},
        {"vertical from the top, 0.3", ImageFillMethod::Vertical, 1, true, 0.3f, {0.5f, 0.75f}, {0.5f, 0.65f}},
        // Clockwise from the bottom the first quarter turn sweeps the bottom-left quadrant.
        {"radial from the bottom, clockwise, a quarter",
         ImageFillMethod::Radial360,
         0,
         true,
         0.25f,
         {0.3f, 0.3f},
         {0.7f, 0.3f}},
        {"radial from the bottom, anticlockwise, a quarter",
         ImageFillMethod::Radial360,
         0,
         false,
         0.25f,
         {0.7f, 0.3f},
         {0.3f, 0.3f}},
        {"radial from the top, clockwise, three quarters",
         ImageFillMethod::Radial360,
         2,
         true,
         0.75f,
         {0.3f, 0.3f},
         {0.3f, 0.7f}},
        {"radial: the corners are filled, not cut off",
         ImageFillMethod::Radial360,
         0,
         true,
         0.5f,
         {0.03f, 0.97f},
         {0.97f, 0.97f}},
    };
    Image* img = image(540, 960, 600, 600, Color{1, 0.5f, 0, 1});
    const Rgb orange = bytes(1, 0.5f, 0);
    for (const FillCase& c : cases) {
        img->fillMethod = c.method;
        img->fillOrigin = c.origin;
        img->fillClockwise = c.clockwise;
        img->setFillAmount(c.amount);
        Screenshot shot = testclient::renderFrame(engine);
        EXPECT_TRUE(near(logicalPixel(shot, 240 + c.filled.x * 600, 660 + c.filled.y * 600), orange)) << c.name;
        EXPECT_TRUE(near(logicalPixel(shot, 240 + c.empty.x * 600, 660 + c.empty.y * 600), sky)) << c.name;
    }
}

TEST_F(UiPicture, ImageFillEdgeFallsWhereTheAmountSays) {
    Image* img = image(540, 960, 800, 100, Color{1, 1, 1, 1});
    img->fillMethod = ImageFillMethod::Horizontal;
    img->setFillAmount(0.3f);
    Screenshot shot = testclient::renderFrame(engine);
    // The rectangle spans x 140..940; 30 % ends at x = 380 (window pixel 190).
    int lastWhite = -1;
    for (int x = 60; x < 480; ++x) {
        Rgb p = testclient::pixelAt(shot, x, 480);
        if (p.r > 200 && p.g > 200) lastWhite = x;
    }
    EXPECT_NEAR(lastWhite, 189, 1);
}

TEST_F(UiPicture, CanvasGroupAlphaFadesEverythingBelowIt) {
    GameObject* group = element(540, 960, 600, 600);
    CanvasGroup* g = group->addComponent<CanvasGroup>();
    GameObject* child = element(300, 300, 200, 200, group);
    child->addComponent<Image>()->color = Color{1, 1, 1, 1};
    g->alpha = 0.5f;
    // Half white over the dark blue sky.
    EXPECT_TRUE(near(logicalPixel(testclient::renderFrame(engine), 540, 960), bytes(0.5f, 0.5f, 0.6f), 5));
    g->alpha = 0;
    EXPECT_TRUE(near(logicalPixel(testclient::renderFrame(engine), 540, 960), sky));
}

TEST_F(UiPicture, LaterSiblingsAndHigherSortingOrdersDrawOnTop) {
    image(540, 960, 300, 300, Color{1, 0, 0, 1});
    image(540, 960, 100, 100, Color{0, 1, 0, 1});
    Screenshot shot = testclient::renderFrame(engine);
    EXPECT_TRUE(near(logicalPixel(shot, 540, 960), bytes(0, 1, 0)));
    EXPECT_TRUE(near(logicalPixel(shot, 440, 960), bytes(1, 0, 0)));

    // A second canvas, enabled later but with a lower sorting order, stays underneath.
    GameObject* under = engine.scene().createObject("Under");
    under->addComponent<Canvas>()->sortingOrder = -1;
    GameObject* full = engine.scene().createObject("Full", &under->transform());
    auto* rt = full->addComponent<RectTransform>();
    rt->anchorMin = Vector2{0, 0};
    rt->anchorMax = Vector2{1, 1};
    rt->sizeDelta = Vector2{0, 0};
    full->addComponent<Image>()->color = Color{1, 1, 1, 1};
    Screenshot both = testclient::renderFrame(engine);
    EXPECT_TRUE(near(logicalPixel(both, 540, 960), bytes(0, 1, 0)));
    EXPECT_TRUE(near(logicalPixel(both, 100, 100), bytes(1, 1, 1)));
}

TEST_F(UiPicture, ASpriteNameDrawsThatShapeTinted) {
    Image* img = image(540, 960, 400, 400, Color{1, 0, 1, 1});
    img->sprite = "circle";
    Screenshot shot = testclient::renderFrame(engine);
    EXPECT_TRUE(near(logicalPixel(shot, 540, 960), bytes(1, 0, 1)));
    // The circle leaves the corners of its square empty.
    EXPECT_TRUE(near(logicalPixel(shot, 350, 770), sky));
}

TEST_F(UiPicture, ATextLabelInksInsideItsRectangle) {
    GameObject* o = element(540, 960, 800, 200);
    Text* text = o->addComponent<Text>();
    text->text = "Rotorline 123";
    text->fontSize = 80;
    text->alignment = TextAlignment::MiddleCenter;
    text->color = Color::white();
    Screenshot shot = testclient::renderFrame(engine);
    // The box around the inked pixels, in logical pixels.
    int minX = 100000, minY = 100000, maxX = -1, maxY = -1, inked = 0;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            Rgb p = testclient::pixelAt(shot, x, y);
            if (p.r < 128) continue;
            ++inked;
            minX = std::min(minX, x * 2);
            maxX = std::max(maxX, x * 2);
            minY = std::min(minY, y * 2);
            maxY = std::max(maxY, y * 2);
        }
    ASSERT_GT(inked, 200);
    EXPECT_GE(minX, 140);
    EXPECT_LE(maxX, 940);
    EXPECT_GE(minY, 860);
    EXPECT_LE(maxY, 1060);
    // Thirteen characters at 80 px make a line several hundred pixels wide, centred, about a cap height tall.
    EXPECT_GT(maxX - minX, 400);
    EXPECT_NEAR((minX + maxX) / 2, 540, 12);
    EXPECT_GT(maxY - minY, 40);
}

TEST_F(UiPicture, PadPromptBadgesSitOnTheirButtonsOnlyWhileThePadIsInUse) {
    GameObject* o = element(540, 960, 400, 200);
    o->addComponent<Image>()->color = Color{0, 0, 1, 1};
    o->addComponent<Button>();
    InputState input;
    UiEventSystem events(engine.scene(), input);
    UiFocusNavigator navigator(engine.scene(), input, events);
    navigator.makeCurrent();
    auto step = [&] {
        input.beginFrame();
        navigator.step();
        events.step();
    };
    // Just below the confirm glyph, inside its badge over the button's top-right corner (740, 1060).
    const Vector2 badge{734, 1031};
    const Rgb confirmGreen = bytes(0.18f, 0.6f, 0.22f), buttonBlue = bytes(0, 0, 1);

    step();
    EXPECT_TRUE(near(logicalPixel(testclient::renderFrame(engine), badge.x, badge.y), buttonBlue, 12));
    input.padStick({0.5f, 0});
    step();
    ASSERT_EQ(navigator.prompts().size(), 1u);
    EXPECT_TRUE(near(logicalPixel(testclient::renderFrame(engine), badge.x, badge.y), confirmGreen, 12));
    input.touchDown(0, {100, 100});
    input.touchUp(0, {100, 100});
    step();
    step();
    EXPECT_TRUE(near(logicalPixel(testclient::renderFrame(engine), badge.x, badge.y), buttonBlue, 12));
}

}  // namespace
}  // namespace rl
