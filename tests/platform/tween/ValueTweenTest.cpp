#include <gtest/gtest.h>

#include <vector>

#include "platform/tween/TweenTestSupport.h"

using namespace rl;
using test::TweenFixture;

namespace {
// Stands in for a UI image or a material: something with a colour and a fill amount.
struct Swatch {
    Color color{0, 0, 0, 1};
    float fill = 0.5f;
};
struct ValueTween : TweenFixture {
    GameObject* owner = object("owner");
    Swatch swatch;
    std::function<Color()> getColor() {
        return [this] { return swatch.color; };
    }
    std::function<void(Color)> setColor() {
        return [this](Color c) { swatch.color = c; };
    }
};
void expectColor(const Color& a, const Color& b) {
    EXPECT_NEAR(a.r, b.r, 1e-4f);
    EXPECT_NEAR(a.g, b.g, 1e-4f);
    EXPECT_NEAR(a.b, b.b, 1e-4f);
    EXPECT_NEAR(a.a, b.a, 1e-4f);
}
}  // namespace

TEST_F(ValueTween, ColourMovesAllFourChannelsUnclamped) {
    Tweens::colorTo(owner, getColor(), setColor(), {2, -1, 0.5f, 0}, 1.0f)->setEase(Ease::Linear);
    frames(30);
    expectColor(swatch.color, {1, -0.5f, 0.25f, 0.5f});
    frames(30);
    expectColor(swatch.color, {2, -1, 0.5f, 0});
}

TEST_F(ValueTween, FadeMovesOnlyAlphaAndKeepsWhateverRgbTheColourHasNow) {
    swatch.color = {0.2f, 0.4f, 0.6f, 0};
    Tweens::fadeTo(owner, getColor(), setColor(), 1, 1.0f)->setEase(Ease::Linear);
    frames(15);
    swatch.color.r = 0.9f;  // a colour tween or the game changes the RGB meanwhile
    frames(15);
    expectColor(swatch.color, {0.9f, 0.4f, 0.6f, 0.5f});
}

TEST_F(ValueTween, FillClampsItsEndToZeroAndOne) {
    for (float end : {1.5f, -0.2f}) {
        SCOPED_TRACE(end);
        swatch.fill = 0.5f;
        Tweens::fillTo(
            owner, [this] { return swatch.fill; }, [this](float v) { swatch.fill = v; }, end, 0.5f);
        frames(30);
        EXPECT_EQ(swatch.fill, end > 1 ? 1.0f : 0.0f);
    }
}

TEST_F(ValueTween, FloatFromAFixedStartCallsTheSetterEveryUpdateWithOutQuadByDefault) {
    std::vector<float> seen;
    Tweens::floatTo(7.5f, 150, 3.0f, [&](float v) { seen.push_back(v); })->setEase(Ease::InQuad);
    frames(180);
    ASSERT_EQ(seen.size(), 180u);
    EXPECT_NEAR(seen.front(), 7.5f + 142.5f / (180.0f * 180.0f), 1e-4f);
    EXPECT_EQ(seen.back(), 150.0f);

    float value = 0;
    Tweens::floatTo(0, 1, 1.0f, [&](float v) { value = v; });
    frames(30);
    EXPECT_NEAR(value, 0.75f, 1e-4f);
}

TEST_F(ValueTween, GetterTweensReadTheirStartWhenTheyBegin) {
    Vector3 anchored{0, 0, 0};
    float width = 100;
    Tweens::to(
        owner, [&] { return anchored; }, [&](Vector3 v) { anchored = v; }, Vector3{0, 200, 0}, 1.0f)
        ->setDelay(0.5f)
        ->setEase(Ease::Linear);
    Tweens::to(
        owner, [&] { return width; }, [&](float v) { width = v; }, 300, 2.0f)
        ->setEase(Ease::Linear);
    frames(15);
    anchored = {0, 100, 0};
    frames(15 + 30);
    EXPECT_NEAR(anchored.y, 150.0f, 1e-3f);
    EXPECT_NEAR(width, 200.0f, 1e-3f);
}
