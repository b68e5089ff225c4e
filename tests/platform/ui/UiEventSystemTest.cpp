#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTestComponents.h"
#include "platform/ui/UiTestScene.h"

using namespace rl;
using test::PointerRecorder;
using test::UiTestScene;
using testing::ElementsAre;

namespace {
// Two canvases over the screen centre: "Back" (order 0) holds a big button with a smaller one drawn over it;
// "Front" (order 5) holds a small button with a label.
struct HitWorld {
    UiTestScene w;
    GameObject* back = w.canvas("Back", 0);
    GameObject* front = w.canvas("Front", 5);
    Button* big = w.button(back, "Big", {0, 0}, {800, 800});
    Button* over = w.button(back, "Over", {0, 300}, {200, 200});  // later sibling: on top of Big
    Button* top = w.button(front, "Top", {0, 0}, {200, 200});
    GameObject* label = nullptr;

    HitWorld() {
        label = w.scene.createObject("Label", &top->transform());
        label->addComponent<RectTransform>()->sizeDelta = {150, 50};
        label->addComponent<Text>()->text = "GO";
    }
    std::string handlerAt(Vector2 p) {
        GameObject* o = w.ui.handlerObjectAt(p);
        return o ? o->name() : "none";
    }
};
constexpr Vector2 centre{540, 960};
constexpr Vector2 overSpot{540, 1260};
}  // namespace

TEST(UiHitTesting, ThePointerGoesToTheTopmostElementThatTakesIt) {
    struct Case {
        const char* name;
        void (*change)(HitWorld&);
        Vector2 at;
        const char* handler;
    };
    const Case cases[] = {
        {"the higher canvas wins", [](HitWorld&) {}, centre, "Top"},
        {"a label inside a button presses the button", [](HitWorld&) {}, {540 + 70, 960 + 20}, "Top"},
        {"a later sibling is on top", [](HitWorld&) {}, overSpot, "Over"},
        {"outside the top button the one below gets it", [](HitWorld&) {}, {540 + 300, 960}, "Big"},
        {"nothing there", [](HitWorld&) {}, {10, 10}, "none"},
        {"an inactive button is skipped", [](HitWorld& h) { h.top->gameObject()->setActive(false); }, centre, "Big"},
        {"an inactive parent hides the button", [](HitWorld& h) { h.front->setActive(false); }, centre, "Big"},
        {"a disabled canvas takes no pointer", [](HitWorld& h) { h.front->getComponent<Canvas>()->setEnabled(false); },
         centre, "Big"},
        {"a graphic that is no raycast target lets it through",
         [](HitWorld& h) { h.top->gameObject()->getComponent<Image>()->raycastTarget = false; },
         {540 + 90, 960 + 90},
         "Big"},
        {"a disabled image lets it through",
         [](HitWorld& h) { h.top->gameObject()->getComponent<Image>()->setEnabled(false); },
         {540 + 90, 960 + 90},
         "Big"},
        {"a canvas group that does not block lets it through",
         [](HitWorld& h) { h.front->addComponent<CanvasGroup>()->blocksRaycasts = false; }, centre, "Big"},
        {"a disabled canvas group has no say",
         [](HitWorld& h) {
             h.front->addComponent<CanvasGroup>()->blocksRaycasts = false,
             h.front->getComponent<CanvasGroup>()->setEnabled(false);
         },
         centre, "Top"},
        {"a button scaled to zero is not there",
         [](HitWorld& h) {
             h.top->transform().setLocalScale({0, 0, 1});
         },
         centre, "Big"},
        {"equal orders: the later canvas is on top",
         [](HitWorld& h) { h.front->getComponent<Canvas>()->sortingOrder = 0; }, centre, "Top"},
        {"equal orders after reordering the roots",
         [](HitWorld& h) {
             h.front->getComponent<Canvas>()->sortingOrder = 0;
             h.front->transform().setAsFirstSibling();
         },
         overSpot, "Over"},
        {"a lower order puts the canvas below", [](HitWorld& h) { h.front->getComponent<Canvas>()->sortingOrder = -1; },
         centre, "Big"},
        {"a plain image on top takes the pointer without a handler",
         [](HitWorld& h) {
             h.w.image(h.front, "Shade", {0, 0}, {1080, 1920});
         },
         centre, "none"},
        {"a raycast-free shade does not",
         [](HitWorld& h) {
             h.w.image(h.front, "Shade", {0, 0}, {1080, 1920})->getComponent<Image>()->raycastTarget = false;
         },
         centre, "Top"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HitWorld h;
        c.change(h);
        EXPECT_EQ(h.handlerAt(c.at), c.handler);
    }
}

TEST(UiHitTesting, PointerOverUiAndClickPointsFollowWhatIsDrawn) {
    HitWorld h;
    EXPECT_TRUE(h.w.ui.isPointerOverUi(centre));
    EXPECT_FALSE(h.w.ui.isPointerOverUi({10, 10}));

    // Big is covered in its middle by Top and Over; a point to press it must avoid both.
    Vector2 p;
    ASSERT_TRUE(h.w.ui.clickPointOf(*h.big->gameObject(), p));
    EXPECT_EQ(h.handlerAt(p), "Big");
    int clicks = 0;
    h.big->onClick.addListener([&] { ++clicks; });
    h.w.tap(p);
    EXPECT_EQ(clicks, 1);

    // Fully covered, or moved off the screen: nowhere to press.
    h.w.image(h.front, "Shade", {0, 0}, {1080, 1920});
    EXPECT_FALSE(h.w.ui.clickPointOf(*h.big->gameObject(), p));
    GameObject* away = h.w.button(h.back, "Away", {1080, 0}, {100, 100})->gameObject();
    EXPECT_FALSE(h.w.ui.clickPointOf(*away, p));
}

namespace {
struct PointerFixture : testing::Test {
    UiTestScene w;
    GameObject* canvas = w.canvas("Canvas");
    GameObject* pad = w.image(canvas, "Pad", {0, 0}, {400, 400});
    PointerRecorder* rec = pad->addComponent<PointerRecorder>();
};
}  // namespace

TEST_F(PointerFixture, DownDragUpAndClickReachTheElementThatWasPressed) {
    w.input.touchDown(4, {540, 960});
    w.frame();
    w.input.touchMove(4, {900, 100});  // off the pad: the drag still goes to it
    w.frame();
    w.frame();  // held still: no drag
    w.input.touchUp(4, {900, 100});
    w.frame();
    EXPECT_THAT(rec->events, ElementsAre("down#4", "drag", "up"));  // lifted elsewhere: no click
    EXPECT_EQ(rec->last.pressPosition, Vector2(540, 960));

    rec->events.clear();
    w.input.touchDown(5, {600, 1000});
    w.frame();
    w.input.touchMove(5, {610, 1000});
    w.frame();
    w.input.touchUp(5, {620, 1000});
    w.frame();
    EXPECT_THAT(rec->events, ElementsAre("down#5", "drag", "up", "click"));
    EXPECT_EQ(rec->last.delta, Vector2(10, 0));

    rec->events.clear();
    w.input.touchDown(6, {600, 1000});
    w.input.touchCancel(6);
    w.frame();
    w.frame();
    EXPECT_THAT(rec->events, ElementsAre("down#6", "up"));  // a cancel never clicks
}

TEST_F(PointerFixture, TheUpArrivesEvenWhenThePressedElementWasHiddenMeanwhile) {
    w.input.touchDown(0, {540, 960});
    w.frame();
    pad->setActive(false);
    w.input.touchUp(0, {540, 960});
    w.frame();
    EXPECT_THAT(rec->events, ElementsAre("down#0", "up"));

    rec->events.clear();
    pad->setActive(true);
    w.input.touchDown(0, {540, 960});
    w.frame();
    rec->setEnabled(false);
    w.input.touchUp(0, {540, 960});
    w.frame();
    EXPECT_THAT(rec->events, ElementsAre("down#0", "up"));
}

TEST_F(PointerFixture, TheMouseIsPointerMinusOneAndIsIgnoredWhileFingersAreDown) {
    w.input.mouseMove({540, 960});
    w.input.mouseButton(true);
    w.input.mouseButton(false);
    w.frame();
    w.frame();
    EXPECT_THAT(rec->events, ElementsAre("down#-1", "up", "click"));

    // The same press arriving as a touch and as the mouse counts once.
    rec->events.clear();
    w.input.touchDown(0, {540, 960});
    w.input.mouseButton(true);
    w.frame();
    w.input.touchUp(0, {540, 960});
    w.input.mouseButton(false);
    w.frame();
    w.frame();
    w.frame();
    EXPECT_THAT(rec->events, ElementsAre("down#0", "up", "click"));

    // Two fingers on two pads each get their own press.
    GameObject* other = w.image(canvas, "Other", {0, 600}, {200, 200});
    auto* rec2 = other->addComponent<PointerRecorder>();
    rec->events.clear();
    w.input.touchDown(1, {540, 960});
    w.input.touchDown(2, {540, 1560});
    w.frame();
    w.input.touchUp(1, {540, 960});
    w.frame();
    w.input.touchUp(2, {540, 1560});
    w.frame();
    EXPECT_THAT(rec->events, ElementsAre("down#1", "up", "click"));
    EXPECT_THAT(rec2->events, ElementsAre("down#2", "up", "click"));
}
