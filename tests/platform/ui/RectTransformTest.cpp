#include <gtest/gtest.h>

#include "platform/ui/UiTestScene.h"

using namespace rl;
using test::UiTestScene;

namespace {
void expectRect(const Rect& got, const Rect& want) {
    EXPECT_NEAR(got.x, want.x, 1e-3f);
    EXPECT_NEAR(got.y, want.y, 1e-3f);
    EXPECT_NEAR(got.width, want.width, 1e-3f);
    EXPECT_NEAR(got.height, want.height, 1e-3f);
}
}  // namespace

TEST(RectTransformLayout, AnchorsPivotAndSizeDeltaPlaceElementsInTheirParentsRectangle) {
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        Rect screen;
    };
    // Inside a root canvas covering 1080 x 1920.
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, -20}, {200, 100}, {450, 890, 200, 100}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {30, 40}, {100, 50}, {30, 40, 100, 50}},
        {"top-right corner, pivot top-right", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}, {970, 1860, 100, 50}},
        {"stretched over the middle half",
         {0.25f, 0},
         {0.75f, 1},
         {0.5f, 0.5f},
         {0, 50},
         {0, -100},
         {270, 100, 540, 1820}},
        {"stretched with a pivot off the centre", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {-80, 120}, {40, 0, 1000, 120}},
        {"stretched over all, shrunk towards a top-left pivot",
         {0, 0},
         {1, 1},
         {0, 1},
         {0, 0},
         {-100, -100},
         {0, 100, 980, 1820}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiTestScene w;
        GameObject* e = w.image(w.canvas("Canvas"), "e", {}, {});
        auto* rt = e->getComponent<RectTransform>();
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        rt->anchoredPosition = c.anchoredPosition;
        rt->sizeDelta = c.sizeDelta;
        expectRect(rt->screenRect(), c.screen);
        expectRect(UiEventSystem::screenRectOf(*e), c.screen);
    }
}

TEST(RectTransformLayout, ParentScaleAndRotationCarryDownToChildren) {
    UiTestScene w;
    GameObject* canvas = w.canvas("Canvas");
    GameObject* panel = w.image(canvas, "panel", {}, {});
    auto* prt = panel->getComponent<RectTransform>();
    prt->anchorMin = {0, 0};
    prt->anchorMax = {1, 1};
    prt->sizeDelta = {-80, -80};  // 1000 x 1840 around the screen centre
    panel->transform().setLocalScale({0.5f, 0.5f, 1});

    GameObject* child = w.image(panel, "child", {}, {});
    auto* crt = child->getComponent<RectTransform>();
    crt->anchorMin = crt->anchorMax = {1, 0};  // the panel's bottom-right corner
    crt->pivot = {1, 0};
    crt->anchoredPosition = {-10, 20};
    crt->sizeDelta = {200, 100};

    // In the panel's space the child spans x 290..490, y -900..-800; halved about the screen centre.
    expectRect(crt->screenRect(), {685, 510, 100, 50});
    EXPECT_NEAR(crt->rect().width, 200, 1e-3f);  // its own rectangle is unscaled

    // A quarter turn of the panel turns the child about the panel's pivot.
    panel->transform().setLocalEulerAngles({0, 0, 90});
    expectRect(crt->screenRect(), {540 + 400, 960 + 145, 50, 100});

    // An object without a rect transform passes its parent's rectangle on.
    panel->transform().setLocalEulerAngles({0, 0, 0});
    GameObject* group = w.scene.createObject("group", &panel->transform());
    child->transform().setParent(&group->transform(), false);
    expectRect(crt->screenRect(), {685, 510, 100, 50});
}

TEST(RectTransformLayout, HitsFollowTheTurnedShapeAndSetPositionPutsThePivotOnAScreenPoint) {
    UiTestScene w;
    GameObject* canvas = w.canvas("Canvas");
    GameObject* parent = w.image(canvas, "parent", {100, 0}, {400, 400});
    parent->transform().setLocalScale({2, 2, 1});
    GameObject* e = w.image(parent, "e", {0, 0}, {200, 20});
    e->transform().setLocalEulerAngles({0, 0, 90});  // now tall and thin: 40 x 400 on screen
    auto* rt = e->getComponent<RectTransform>();

    EXPECT_TRUE(rt->containsScreenPoint({640, 960 + 190}));
    EXPECT_FALSE(rt->containsScreenPoint({640 + 30, 960}));
    EXPECT_FALSE(rt->containsScreenPoint({640, 960 + 210}));

    rt->setPosition({300, 500});
    EXPECT_NEAR(rt->position().x, 300, 1e-3f);
    EXPECT_NEAR(rt->position().y, 500, 1e-3f);
    // 340 pixels left of and 460 below the parent's pivot at (640, 960), in the parent's space scaled by 2.
    EXPECT_NEAR(rt->anchoredPosition.x, -170, 1e-3f);
    EXPECT_NEAR(rt->anchoredPosition.y, -230, 1e-3f);

    // Scaled to zero, nothing hits it and it cannot be placed.
    e->transform().setLocalScale({0, 0, 1});
    EXPECT_FALSE(rt->containsScreenPoint(rt->position()));
}

TEST(RectTransformLayout, ARootCanvasCoversTheConfiguredScreen) {
    UiTestScene w;
    Canvas::setScreenSize({540, 960});
    GameObject* e = w.image(w.canvas("Canvas"), "e", {}, {});
    auto* rt = e->getComponent<RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {};
    Rect r = rt->screenRect();
    Canvas::setScreenSize({1080, 1920});
    expectRect(r, {0, 0, 540, 960});
}
