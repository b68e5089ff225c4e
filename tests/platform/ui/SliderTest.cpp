#include <gtest/gtest.h>

#include "platform/ui/Slider.h"
#include "platform/ui/UiTestScene.h"

using namespace rl;
using test::UiTestScene;

namespace {
struct SliderFixture : testing::Test {
    UiTestScene w;
    GameObject* canvas = w.canvas("Canvas");
    GameObject* track = w.image(canvas, "Track", {0, 0}, {1000, 50});  // x 40..1040 on screen
    Slider* slider = track->addComponent<Slider>();
    int changes = 0;
    void SetUp() override {
        slider->minValue = 0;
        slider->maxValue = 2;
        slider->onValueChanged.addListener([this] { ++changes; });
    }
};
}  // namespace

TEST_F(SliderFixture, TheValueStaysWithinTheBoundsAndOnlyAChangeNotifies) {
    struct Step {
        float set;
        float value;
        int changes;
    };
    const Step steps[] = {{5, 2, 1}, {2, 2, 1}, {-1, 0, 2}, {0.5f, 0.5f, 3}, {0.5f, 0.5f, 3}};
    for (const Step& s : steps) {
        slider->setValue(s.set);
        EXPECT_FLOAT_EQ(slider->value(), s.value) << "set " << s.set;
        EXPECT_EQ(changes, s.changes) << "set " << s.set;
    }
    slider->maxValue = 0.25f;  // bounds that move keep the value inside
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
    slider->minValue = 1;
    slider->maxValue = -1;  // the wrong way round
    slider->setValue(3);
    EXPECT_FLOAT_EQ(slider->value(), 1);
    slider->setValueWithoutNotify(-3);
    EXPECT_FLOAT_EQ(slider->value(), -1);
    EXPECT_EQ(changes, 4);
}

TEST_F(SliderFixture, PressingAndDraggingAlongItSetsTheValueAndMovesItsFill) {
    GameObject* fill = w.image(track, "Fill", {0, 0}, {0, 0});
    auto* fillRect = fill->getComponent<RectTransform>();
    fillRect->anchorMin = {0, 0};
    slider->fillRect = fillRect;

    w.input.touchDown(0, {290, 960});  // a quarter along
    w.frame();
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);
    EXPECT_FLOAT_EQ(fillRect->anchorMax.x, 0.25f);
    w.input.touchMove(0, {2000, 900});  // past the end
    w.frame();
    EXPECT_FLOAT_EQ(slider->value(), 2);
    w.input.touchUp(0, {2000, 900});
    w.frame();
    EXPECT_EQ(changes, 2);

    slider->interactable = false;
    w.tap({540, 960});
    EXPECT_FLOAT_EQ(slider->value(), 2);
}
