#include <gtest/gtest.h>

#include <cmath>

#include "platform/input/InputState.h"
#include "platform/tween/Sequence.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiEventSystem.h"
#include "ui/FingerCanvasController.h"
#include "ui/UiWorld.h"

using namespace rl;

namespace {

constexpr Vector2 from{700, 500};
constexpr Vector2 to{400, 600};

// The hand on its own canvas, centre-anchored so anchored positions are screen offsets from the centre.
class PointingHand : public test::UiWorld {
protected:
    PointingHand() {
        GameObject* c = canvas("FingerCanvas");
        handImage = image(c, "Finger", {0, 0}, {120, 160});
        handImage->color = Color::white();  // as authored
        finger = c->addComponent<FingerCanvasController>();
        finger->fingerImage = handImage;
        finger->awake();  // as the loader runs it once the fields are set
    }

    Vector2 at() const { return handImage->gameObject()->getComponent<RectTransform>()->position(); }
    float turn() const {
        float z = handImage->transform().localEulerAngles().z;
        return z > 180 ? z - 360 : z;
    }
    bool near(Vector2 a, Vector2 b) const { return Vector2::distance(a, b) < 0.5f; }

    Image* handImage = nullptr;
    FingerCanvasController* finger = nullptr;
};

TEST_F(PointingHand, TheHandWaitsThenMovesTapsAndGoesBackInALoop) {
    EXPECT_EQ(handImage->color.a, 0) << "transparent while idle";
    finger->activateFinger(0.5f, to, from, 0, 0);  // move time 0 means 1 s
    EXPECT_TRUE(finger->isFingerActive);
    EXPECT_TRUE(near(at(), from));

    run(0.45);
    EXPECT_EQ(handImage->color.a, 0) << "shown before its delay";
    EXPECT_TRUE(near(at(), from));
    run(0.1);
    EXPECT_EQ(handImage->color, Color::white());

    // The move takes 1 s; the turn of 15 degrees 0.75 s.
    run(0.75);
    EXPECT_NEAR(turn(), 15, 0.01f);
    EXPECT_FALSE(near(at(), to));
    run(0.2);  // 1.5 s: at the point
    EXPECT_TRUE(near(at(), to));
    run(0.3);  // the tap: down to 0.95...
    EXPECT_NEAR(handImage->transform().localScale().x, 0.95f, 1e-3f);
    run(0.35);  // ...and back
    EXPECT_NEAR(handImage->transform().localScale().x, 1, 1e-3f);
    run(1.0);  // 3.15 s: back where it started, turned back
    EXPECT_TRUE(near(at(), from));
    EXPECT_NEAR(turn(), 0, 0.01f);

    // The next cycle waits again and points again.
    run(0.4);
    EXPECT_TRUE(near(at(), from));
    run(1.15);
    EXPECT_TRUE(near(at(), to));
}

TEST_F(PointingHand, StoppingWithTheFadeEndsTheLoopAQuarterSecondLater) {
    finger->activateFinger(0, to, from, 1, 0);
    run(0.5);
    finger->deactivateFinger(true);
    EXPECT_FALSE(finger->isFingerActive);
    run(0.1);
    EXPECT_GT(handImage->color.a, 0);
    EXPECT_LT(handImage->color.a, 1);
    EXPECT_TRUE(finger->fingerSeq.isActive());
    run(0.17);
    EXPECT_EQ(handImage->color.a, 0);
    EXPECT_FALSE(finger->fingerSeq.isActive());
    const Vector2 stopped = at();
    run(1);
    EXPECT_EQ(at(), stopped) << "still moving after the stop";
}

TEST_F(PointingHand, StoppingAtOnceLeavesItTransparentAndASecondStopChangesNothing) {
    finger->activateFinger(0, to, from, 1, 0);
    run(0.5);
    finger->deactivateFinger(false);
    EXPECT_FALSE(finger->isFingerActive);
    EXPECT_FALSE(finger->fingerSeq.isActive());
    EXPECT_EQ(handImage->color, Color(1, 1, 1, 0));

    // Now inactive: another stop, animated or not, does nothing.
    const Vector2 stopped = at();
    handImage->color = Color(0.2f, 0.3f, 0.4f, 0.5f);  // so a change would show
    finger->deactivateFinger(true);
    finger->deactivateFinger(false);
    run(0.5);
    EXPECT_EQ(handImage->color, Color(0.2f, 0.3f, 0.4f, 0.5f));
    EXPECT_EQ(at(), stopped);
}

TEST_F(PointingHand, WithoutATimeLimitTheHandLoopsUntilStoppedAndWithOneItStopsByItself) {
    finger->activateFinger(0, to, from, 1, 0);
    run(30);
    EXPECT_TRUE(finger->fingerSeq.isActive());
    EXPECT_TRUE(finger->isFingerActive);
    finger->deactivateFinger(false);

    finger->activateFinger(0, to, from, 1, 3);
    run(2.9);
    EXPECT_TRUE(finger->fingerSeq.isActive());
    run(0.2);
    EXPECT_FALSE(finger->fingerSeq.isActive());
    EXPECT_EQ(handImage->color, Color(1, 1, 1, 0));
    EXPECT_FALSE(finger->isFingerActive) << "no hand shows, so none may be reported";
}

TEST_F(PointingHand, ANewHandRightAfterAFadingStopKeepsLooping) {
    finger->activateFinger(0, to, from, 1, 0);
    run(0.5);
    finger->deactivateFinger(true);
    run(0.1);
    finger->activateFinger(0, from, to, 1, 0);
    run(0.5);
    EXPECT_TRUE(finger->isFingerActive);
    EXPECT_TRUE(finger->fingerSeq.isActive()) << "the old stop ended the new hand";
    EXPECT_EQ(handImage->color, Color::white()) << "the old fade hid the new hand";
    // An earlier time limit does not end a later hand either.
    finger->deactivateFinger(false);
    finger->activateFinger(0, to, from, 1, 1);
    run(0.5);
    finger->activateFinger(0, to, from, 1, 0);
    run(1.0);
    EXPECT_TRUE(finger->fingerSeq.isActive());
}

TEST_F(PointingHand, StartingFromTheCurrentPositionUsesNoDelayAndNoLimit) {
    finger->activateFinger(0, to, from, 1, 0);
    run(0.5);
    const Vector2 here = at();
    finger->activateFingerFormCurrentPosition({100, 100}, 2);
    EXPECT_TRUE(near(at(), here));
    frames(1);
    EXPECT_EQ(handImage->color, Color::white());
    run(2.0);
    EXPECT_TRUE(near(at(), {100, 100}));
    run(20);
    EXPECT_TRUE(finger->fingerSeq.isActive());
}

TEST_F(PointingHand, ATapOnTheButtonUnderTheHandReachesTheButton) {
    InputState input;
    UiEventSystem ui{scene(), input};
    GameObject* menu = canvas("Menu");
    auto* button = image(menu, "Button", {0, 0}, {300, 300})->gameObject()->addComponent<Button>();
    int clicks = 0;
    button->onClick.addListener([&] { ++clicks; });
    // The hand's canvas is above the menu and the hand rests on the button.
    handImage->gameObject()->transform().parent()->gameObject()->getComponent<Canvas>()->sortingOrder = 10;
    finger->activateFinger(0, {540, 960}, {540, 960}, 1, 0);
    frames(2);
    const Vector2 centre{540, 960};
    input.touchDown(0, centre);
    input.touchUp(0, centre);
    for (int i = 0; i < 2; ++i) {
        input.beginFrame();
        ui.step();
    }
    EXPECT_EQ(clicks, 1);
}

}  // namespace
