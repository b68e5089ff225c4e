// Images and text labels with no canvas above them, drawn as cards facing the camera in the 3D view.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/camera/Camera.h"
#include "platform/graphics/RenderSettings.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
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

const Rgb kSky = bytes(0, 0, 1);

// Logical screen pixels per metre of a card at view depth z, for the tests' 60° cameras.
float pixelsPerMetre(float z) {
    return 1920.0f * 0.5f / (z * std::tan(30.0f * 3.14159265f / 180.0f));
}

GameObject* addCard(Scene& scene, Vector3 at, Vector2 size, Transform* parent = nullptr) {
    GameObject* o = scene.createObject("Card", parent);
    o->transform().setPosition(at);
    o->addComponent<RectTransform>()->sizeDelta = size;
    return o;
}

Image* addImage(Scene& scene, Vector3 at, Vector2 size, Color c, Transform* parent = nullptr) {
    Image* img = addCard(scene, at, size, parent)->addComponent<Image>();
    img->color = c;
    return img;
}

// A child element laid out in its parent's rectangle.
GameObject* addElement(Scene& scene, GameObject* parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 anchored,
                       Vector2 size) {
    GameObject* o = scene.createObject("Element", &parent->transform());
    auto* rt = o->addComponent<RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->anchoredPosition = anchored;
    rt->sizeDelta = size;
    return o;
}

Camera* addPlainCamera(Scene& scene) {
    return addCamera(scene, {0, 0, 0}, {0, 0, 0});
}

// Where a card lands on the logical screen: its centre and half sizes.
struct ScreenBox {
    float cx, cy, halfWidth, halfHeight;
};

ScreenBox projectCard(const Camera& camera, Vector3 at, Vector2 metres) {
    const Vector3 s = camera.worldToScreenPoint(at);
    const float ppm = pixelsPerMetre(s.z);
    return {s.x, s.y, metres.x * ppm * 0.5f, metres.y * ppm * 0.5f};
}

struct PlaceCase {
    const char* name;
    Vector3 cameraEuler;
    Vector3 cardEuler;       // a card's own turn does not matter: it always faces the camera
    float ahead, right, up;  // where the card sits, in the camera's axes
    float scale;
    Vector2 size;  // reference pixels
};

TEST_F(WorldPicture, AnImageFacesTheCameraAtItsPositionSizedAHundredPixelsToTheMetre) {
    Camera* camera = addPlainCamera(engine.scene());
    const PlaceCase cases[] = {
        {"straight ahead, off centre", {0, 0, 0}, {0, 0, 0}, 5, 0.8f, 0.4f, 1, {100, 60}},
        {"scaled twice", {0, 0, 0}, {0, 0, 0}, 6, -0.5f, -0.3f, 2, {50, 40}},
        // A quad fixed in the world facing -Z would be seen edge on from here.
        {"camera turned and tilted", {20, 90, 0}, {0, 0, 0}, 5, 0.3f, 0.2f, 1, {120, 50}},
        // A card kept upright in the world would stand tall on a rolled picture; it follows the camera's up.
        {"camera rolled", {0, 0, 90}, {0, 0, 0}, 5, 0, 0, 1, {200, 40}},
        {"card turned on its own", {0, 0, 0}, {40, 60, 30}, 5, 0, 0, 1, {150, 80}},
    };
    Image* img = addImage(engine.scene(), {0, 0, 5}, {100, 100}, Color{1, 0.5f, 0, 1});
    const Rgb orange = bytes(1, 0.5f, 0);
    for (const PlaceCase& c : cases) {
        camera->transform().setEulerAngles(c.cameraEuler);
        const Transform& eye = camera->transform();
        const Vector3 at = eye.position() + eye.forward() * c.ahead + eye.right() * c.right + eye.up() * c.up;
        Transform& t = img->transform();
        t.setPosition(at);
        t.setEulerAngles(c.cardEuler);
        t.setLocalScale({c.scale, c.scale, c.scale});
        img->gameObject()->getComponent<RectTransform>()->sizeDelta = c.size;
        Screenshot shot = testclient::renderFrame(engine);
        const ScreenBox b = projectCard(*camera, at, c.size * (0.01f * c.scale));
        // Screen x and y follow the camera's right and up, so the box is upright on the picture.
        EXPECT_TRUE(near(logicalPixel(shot, b.cx, b.cy), orange)) << c.name;
        for (float fx : {-0.8f, 0.8f})
            for (float fy : {-0.8f, 0.8f})
                EXPECT_TRUE(near(logicalPixel(shot, b.cx + fx * b.halfWidth, b.cy + fy * b.halfHeight), orange))
                    << c.name << " inside at " << fx << ", " << fy;
        for (float f : {-1.25f, 1.25f}) {
            EXPECT_TRUE(near(logicalPixel(shot, b.cx + f * b.halfWidth, b.cy), kSky)) << c.name << " beside " << f;
            EXPECT_TRUE(near(logicalPixel(shot, b.cx, b.cy + f * b.halfHeight), kSky)) << c.name << " above " << f;
        }
    }
}

struct FillCase {
    const char* name;
    ImageFillMethod method;
    int origin;
    Vector2 filled, empty;  // fractions of the card from its bottom-left
};

TEST_F(WorldPicture, PartlyFilledImagesLeaveTheRestOfTheCardEmpty) {
    Camera* camera = addPlainCamera(engine.scene());
    const FillCase cases[] = {
        {"horizontal from the left", ImageFillMethod::Horizontal, 0, {0.3f, 0.5f}, {0.7f, 0.5f}},
        {"vertical from the top", ImageFillMethod::Vertical, 1, {0.5f, 0.7f}, {0.5f, 0.3f}},
        // Clockwise from the bottom, half a turn sweeps the left half.
        {"radial from the bottom", ImageFillMethod::Radial360, 0, {0.25f, 0.5f}, {0.75f, 0.5f}},
        {"radial from the top", ImageFillMethod::Radial360, 2, {0.75f, 0.5f}, {0.25f, 0.5f}},
    };
    const Vector3 at{0.4f, -0.3f, 5};
    Image* gauge = addImage(engine.scene(), at, {170, 170}, Color{0.9f, 0.1f, 0.08f, 1});
    gauge->sprite = "";
    gauge->fillClockwise = true;
    const Rgb red = bytes(0.9f, 0.1f, 0.08f);
    const ScreenBox b = projectCard(*camera, at, {1.7f, 1.7f});
    auto redPixels = [&](const Screenshot& shot) {
        int n = 0;
        for (float y = b.cy - b.halfHeight; y < b.cy + b.halfHeight; y += 4)
            for (float x = b.cx - b.halfWidth; x < b.cx + b.halfWidth; x += 4)
                n += near(logicalPixel(shot, x, y), red, 10) ? 1 : 0;
        return n;
    };
    gauge->setFillAmount(1);
    const int full = redPixels(testclient::renderFrame(engine));
    ASSERT_GT(full, 1000);
    gauge->setFillAmount(0.5f);
    for (const FillCase& c : cases) {
        gauge->fillMethod = c.method;
        gauge->fillOrigin = c.origin;
        Screenshot shot = testclient::renderFrame(engine);
        auto at01 = [&](Vector2 f) {
            return logicalPixel(shot, b.cx + (2 * f.x - 1) * b.halfWidth, b.cy + (2 * f.y - 1) * b.halfHeight);
        };
        EXPECT_TRUE(near(at01(c.filled), red)) << c.name;
        EXPECT_TRUE(near(at01(c.empty), kSky)) << c.name;
        EXPECT_NEAR(static_cast<double>(redPixels(shot)) / full, 0.5, 0.03) << c.name;
    }
}

struct TextCase {
    const char* name;
    TextAlignment alignment;
    int fontSize;
    float scale;
};

TEST_F(WorldPicture, ATextLabelInksAroundItsPositionAtItsFontSizeAndAlignment) {
    Camera* camera = addPlainCamera(engine.scene());
    const TextCase cases[] = {
        {"centred", TextAlignment::MiddleCenter, 48, 1},
        {"twice the font", TextAlignment::MiddleCenter, 96, 1},
        {"half the scale", TextAlignment::MiddleCenter, 96, 0.5f},
        {"left aligned: starts at the point", TextAlignment::MiddleLeft, 48, 1},
        {"right aligned: ends at the point", TextAlignment::MiddleRight, 48, 1},
    };
    // No rect transform, as the damage numbers: laid out on one line around the object.
    const Vector3 at{0.6f, -0.4f, 4};
    GameObject* o = engine.scene().createObject("DamageValue");
    o->transform().setPosition(at);
    Text* text = o->addComponent<Text>();
    text->text = "88";
    text->color = Color{1, 1, 0, 1};
    const Vector3 s = camera->worldToScreenPoint(at);
    for (const TextCase& c : cases) {
        text->alignment = c.alignment;
        text->fontSize = c.fontSize;
        o->transform().setLocalScale({c.scale, c.scale, c.scale});
        Screenshot shot = testclient::renderFrame(engine);
        int minX = 100000, minY = 100000, maxX = -1, maxY = -1, yellow = 0;
        for (int y = 0; y < shot.height; ++y)
            for (int x = 0; x < shot.width; ++x) {
                const Rgb p = testclient::pixelAt(shot, x, y);
                if (p.r < 128) continue;
                yellow += near(p, bytes(1, 1, 0), 8) ? 1 : 0;
                minX = std::min(minX, x * 2);
                maxX = std::max(maxX, x * 2);
                minY = std::min(minY, y * 2);
                maxY = std::max(maxY, y * 2);
            }
        ASSERT_GT(yellow, 50) << c.name;
        // The font size in screen pixels: reference pixels to metres to the picture.
        const float em = static_cast<float>(c.fontSize) * 0.01f * c.scale * pixelsPerMetre(s.z);
        // Digits stand about 0.7 em tall; two of them are over an em wide.
        EXPECT_GT(maxY - minY, 0.5f * em) << c.name;
        EXPECT_LT(maxY - minY, 0.9f * em) << c.name;
        EXPECT_GT(maxX - minX, 0.8f * em) << c.name;
        EXPECT_LT(maxX - minX, 1.5f * em) << c.name;
        EXPECT_NEAR((minY + maxY) * 0.5f, s.y, 0.15f * em) << c.name;
        // Where the point falls in the ink: its middle, its left end or its right end.
        const float expectedX = c.alignment == TextAlignment::MiddleLeft    ? static_cast<float>(minX)
                                : c.alignment == TextAlignment::MiddleRight ? static_cast<float>(maxX)
                                                                            : (minX + maxX) * 0.5f;
        EXPECT_NEAR(expectedX, s.x, 0.15f * em) << c.name;
    }
}

TEST_F(WorldPicture, OpaqueGeometryHidesACardBehindItButNotOneInFront) {
    addPlainCamera(engine.scene());
    addSun(engine.scene(), {0, 0, 0}, Color::white(), 0.6f);
    addMesh(engine.scene(), MeshKind::Cube, {0, 0, 5}, {1, 1, 1}, Color{0.5f, 0.25f, 0.1f, 1});
    Image* img = addImage(engine.scene(), {0, 0, 8}, {300, 300}, Color{0, 1, 0, 1});
    Screenshot behind = testclient::renderFrame(engine);
    // The lit cube (0.8 of its colour) covers the card's middle; the card shows around it.
    EXPECT_TRUE(near(logicalPixel(behind, 540, 960), bytes(0.4f, 0.2f, 0.08f)));
    const float edge = 1.3f * pixelsPerMetre(8);
    EXPECT_TRUE(near(logicalPixel(behind, 540 + edge, 960), bytes(0, 1, 0)));

    img->transform().setPosition({0, 0, 3});
    img->gameObject()->getComponent<RectTransform>()->sizeDelta = {20, 20};
    EXPECT_TRUE(near(logicalPixel(testclient::renderFrame(engine), 540, 960), bytes(0, 1, 0)));
}

TEST_F(WorldPicture, NearerCardsBlendOverFartherOnesWhateverTheSceneOrder) {
    addPlainCamera(engine.scene());
    // The near one comes first in the scene: drawn in that order (or hiding by depth) the far one would win.
    addImage(engine.scene(), {0, 0, 4}, {60, 60}, Color{1, 1, 1, 0.5f});
    addImage(engine.scene(), {0, 0, 8}, {300, 300}, Color{1, 0, 0, 1});
    // Half white over the red card.
    EXPECT_TRUE(near(logicalPixel(testclient::renderFrame(engine), 540, 960), bytes(1, 0.5f, 0.5f), 5));
}

TEST_F(WorldPicture, ChildrenLayOutInTheirParentsRectangleOnTheSameCard) {
    Camera* camera = addPlainCamera(engine.scene());
    // A health bar as the soldiers carry it: a dark back, an inset fill, and a mark beside it.
    const Vector3 at{0, 0.5f, 12};
    GameObject* back = addImage(engine.scene(), at, {300, 40}, Color{0.1f, 0.1f, 0.1f, 1})->gameObject();
    GameObject* fill = addElement(engine.scene(), back, {0, 0}, {1, 1}, {0, 0}, {-10, -10});
    Image* fillImage = fill->addComponent<Image>();
    fillImage->color = Color{1, 0, 0, 1};
    fillImage->fillMethod = ImageFillMethod::Horizontal;
    fillImage->setFillAmount(0.5f);
    GameObject* mark = addElement(engine.scene(), back, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 0}, {40, 40});
    mark->addComponent<Image>()->color = Color{0, 1, 0, 1};
    // A child placed by its own transform instead: a card of its own, a metre below.
    GameObject* label = engine.scene().createObject("Label", &back->transform());
    label->transform().setLocalPosition({0, -1, 0});
    label->addComponent<Image>()->color = Color{1, 1, 1, 1};
    // Stretching the parent's object scales everything on its card.
    back->transform().setLocalScale({1.5f, 1.5f, 1.5f});
    label->transform().setLocalScale({1 / 1.5f, 1 / 1.5f, 1 / 1.5f});

    Screenshot shot = testclient::renderFrame(engine);
    const Vector3 s = camera->worldToScreenPoint(at);
    const float px = 0.01f * 1.5f * pixelsPerMetre(s.z);  // screen pixels per reference pixel of the bar
    // The fill covers the left half of the inset, the back shows in the right half and in the 5 px margin.
    EXPECT_TRUE(near(logicalPixel(shot, s.x - 70 * px, s.y), bytes(1, 0, 0)));
    EXPECT_TRUE(near(logicalPixel(shot, s.x + 70 * px, s.y), bytes(0.1f, 0.1f, 0.1f)));
    EXPECT_TRUE(near(logicalPixel(shot, s.x - 70 * px, s.y + 18 * px), bytes(0.1f, 0.1f, 0.1f)));
    // The mark sits 200 px right of the bar's centre, outside the bar.
    EXPECT_TRUE(near(logicalPixel(shot, s.x + 200 * px, s.y), bytes(0, 1, 0)));
    EXPECT_TRUE(near(logicalPixel(shot, s.x + 175 * px, s.y), kSky));
    // The label: a default 100 px square (scale 1 after its own), centred a metre and a half below the bar.
    const Vector3 l = camera->worldToScreenPoint(at + Vector3{0, -1.5f, 0});
    EXPECT_TRUE(near(logicalPixel(shot, l.x, l.y), bytes(1, 1, 1)));
    EXPECT_TRUE(near(logicalPixel(shot, l.x + 0.4f * pixelsPerMetre(l.z), l.y), bytes(1, 1, 1)));
    EXPECT_TRUE(near(logicalPixel(shot, l.x + 0.6f * pixelsPerMetre(l.z), l.y), kSky));
}

struct HiddenCase {
    const char* name;
    std::function<void(Image&, Camera&, Scene&)> hide;
};

TEST_F(WorldPicture, InactiveDisabledFadedOrCanvasBoundImagesDrawNothingInTheWorld) {
    Camera* camera = addPlainCamera(engine.scene());
    const HiddenCase cases[] = {
        {"object inactive", [](Image& i, Camera&, Scene&) { i.gameObject()->setActive(false); }},
        {"image disabled", [](Image& i, Camera&, Scene&) { i.setEnabled(false); }},
        {"canvas group at zero",
         [](Image& i, Camera&, Scene&) { i.gameObject()->addComponent<CanvasGroup>()->alpha = 0; }},
        {"layer the camera leaves out",
         [](Image& i, Camera& eye, Scene&) {
             i.gameObject()->setLayer(5);
             eye.cullingMask = ~(1 << 5);
         }},
        {"behind the camera",
         [](Image& i, Camera&, Scene&) {
             i.transform().setPosition({0, 0, -3});
         }},
        {"under a disabled canvas",
         [](Image& i, Camera&, Scene& scene) {
             GameObject* c = scene.createObject("Canvas");
             c->transform().setPosition({0, 0, 5});
             c->addComponent<Canvas>()->setEnabled(false);
             i.transform().setParent(&c->transform());
         }},
    };
    for (const HiddenCase& c : cases) {
        Image* img = addImage(engine.scene(), {0, 0, 5}, {200, 200}, Color{0, 1, 0, 1});
        ASSERT_TRUE(near(logicalPixel(testclient::renderFrame(engine), 540, 960), bytes(0, 1, 0))) << c.name;
        c.hide(*img, *camera, engine.scene());
        EXPECT_TRUE(near(logicalPixel(testclient::renderFrame(engine), 540, 960), kSky)) << c.name;
        engine.scene().destroy(img->gameObject());
        camera->cullingMask = -1;
    }
}

TEST_F(WorldPicture, AnImageUnderACanvasDrawsOnTheScreenOnly) {
    addPlainCamera(engine.scene());
    GameObject* canvas = engine.scene().createObject("Canvas");
    canvas->transform().setPosition({0, 0, 5});
    canvas->addComponent<Canvas>();
    GameObject* o = addElement(engine.scene(), canvas, {0, 0}, {0, 0}, {150, 150}, {100, 100});
    o->transform().setPosition({0, 0, 5});
    o->addComponent<Image>()->color = Color{0, 1, 0, 1};
    Screenshot shot = testclient::renderFrame(engine);
    EXPECT_TRUE(near(logicalPixel(shot, 150, 150), bytes(0, 1, 0)));
    EXPECT_TRUE(near(logicalPixel(shot, 540, 960), kSky));
}

TEST_F(WorldPicture, FarCardsTakeTheFogColourAsGeometryDoes) {
    addPlainCamera(engine.scene());
    RenderSettings::fog = true;
    RenderSettings::fogStartDistance = 10;
    RenderSettings::fogEndDistance = 50;
    RenderSettings::fogColor = Color{0.9f, 0.1f, 0.6f, 1};
    addImage(engine.scene(), {-0.5f, 0, 5}, {50, 50}, Color{0, 1, 0, 1});
    addImage(engine.scene(), {10, 0, 60}, {600, 600}, Color{0, 1, 0, 1});
    addImage(engine.scene(), {0, 5, 30}, {200, 200}, Color{0, 1, 0, 1});
    Screenshot shot = testclient::renderFrame(engine);
    EXPECT_TRUE(near(logicalPixel(shot, 540 - 0.5f * pixelsPerMetre(5), 960), bytes(0, 1, 0)));
    EXPECT_TRUE(near(logicalPixel(shot, 540 + 10 * pixelsPerMetre(60), 960), bytes(0.9f, 0.1f, 0.6f)));
    // Halfway through the fog: an even mix.
    const float f = (50 - 30.0f) / 40;
    EXPECT_TRUE(near(logicalPixel(shot, 540, 960 + 5 * pixelsPerMetre(30)),
                     bytes(0.9f * (1 - f), 1 * f + 0.1f * (1 - f), 0.6f * (1 - f)), 5));
}

TEST_F(WorldPicture, ManyCardsAndLabelsShareOneDrawCall) {
    addPlainCamera(engine.scene());
    addSun(engine.scene(), {0, 0, 0}, Color::white(), 0.6f);
    addMesh(engine.scene(), MeshKind::Cube, {0, 0, 5}, {1, 1, 1}, Color{0.5f, 0.25f, 0.1f, 1});
    testclient::renderFrame(engine);
    const int without = testclient::shared()->stats().drawCalls;
    for (int i = 0; i < 12; ++i) {
        const float x = static_cast<float>(i % 4) - 1.5f, y = static_cast<float>(i / 4) - 1;
        Image* bar = addImage(engine.scene(), {x, y, 6 + static_cast<float>(i)}, {120, 20}, Color{0, 0, 0, 0.5f});
        Image* fill =
            addElement(engine.scene(), bar->gameObject(), {0, 0}, {1, 1}, {0, 0}, {-4, -4})->addComponent<Image>();
        fill->setFillAmount(0.3f);
        GameObject* label = engine.scene().createObject("Label");
        label->transform().setPosition({x, y + 0.3f, 6 + static_cast<float>(i)});
        label->addComponent<Text>()->text = "x" + std::to_string(i);
    }
    testclient::renderFrame(engine);
    EXPECT_EQ(testclient::shared()->stats().drawCalls, without + 1);
}

}  // namespace
}  // namespace rl
