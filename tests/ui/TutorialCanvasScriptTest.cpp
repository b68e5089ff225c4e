#include <gtest/gtest.h>

#include "ui/TutorialCanvasScript.h"
#include "ui/UiWorld.h"

using namespace rl;

namespace {

class TutorialBanner : public test::UiWorld {
protected:
    TutorialBanner() {
        GameObject* c = canvas("TutorialCanvas");
        text = element(c, "TextImage", {0, -500}, {800, 200});
        sign = element(c, "Sign", {-300, -300}, {200, 200});
        banner = c->addComponent<TutorialCanvasScript>();
        banner->textImageobject = text;
        banner->signObject = sign;
        banner->awake();  // as the loader runs it once the fields are set
    }

    GameObject* text = nullptr;
    GameObject* sign = nullptr;
    TutorialCanvasScript* banner = nullptr;
};

TEST_F(TutorialBanner, TheTextAndTheSignSlideUpIntoPlaceFromBelowTheText) {
    banner->activate();
    EXPECT_EQ(anchored(text), Vector2(0, -1000));
    EXPECT_EQ(anchored(sign), Vector2(-300, -1000)) << "the sign starts below the text image";
    run(2.45);
    EXPECT_NE(anchored(sign), Vector2(-300, -300));
    run(0.1);
    EXPECT_NEAR(anchored(sign).y, -300, 1e-3f);
    EXPECT_NE(anchored(text), Vector2(0, -500));
    run(0.2);
    EXPECT_NEAR(anchored(text).y, -500, 1e-3f);
}

TEST_F(TutorialBanner, CompletingTheTutorialHidesTheBannerOnlyAfterItsSlideOut) {
    banner->activate();
    run(3);
    banner->deactivate();
    run(1.45);
    EXPECT_TRUE(banner->gameObject()->activeSelf());
    run(0.1);
    EXPECT_FALSE(banner->gameObject()->activeSelf());
    EXPECT_NEAR(anchored(text).y, -1000, 1e-3f);
    EXPECT_NEAR(anchored(sign).y, -1000, 1e-3f);
    EXPECT_EQ(anchored(sign).x, -300);
}

TEST_F(TutorialBanner, ShownAgainItReturnsToItsAuthoredPlace) {
    banner->activate();
    run(3);
    banner->deactivate();
    run(0.5);  // shown again mid slide-out: it must not be hidden by it
    banner->gameObject()->setActive(true);
    banner->activate();
    EXPECT_EQ(anchored(text), Vector2(0, -1000)) << "starts 500 below its place, not below where it was";
    EXPECT_EQ(anchored(sign), Vector2(-300, -1000));
    run(3);
    EXPECT_TRUE(banner->gameObject()->activeSelf());
    EXPECT_NEAR(anchored(text).y, -500, 1e-3f);
    EXPECT_NEAR(anchored(sign).y, -300, 1e-3f);
}

}  // namespace
