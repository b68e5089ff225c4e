#include <gtest/gtest.h>

#include <string>

#include "platform/core/Log.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTestScene.h"
#include "platform/ui/UiTweens.h"

using namespace rl;
using test::UiTestScene;

namespace {
struct UiTweenFixture : testing::Test {
    UiTestScene w;
    GameObject* canvas = w.canvas("Canvas");
    GameObject* panel = w.image(canvas, "Panel", {100, 0}, {400, 400});
    GameObject* badge = w.image(panel, "Badge", {0, 0}, {50, 50});

    void SetUp() override { TweenManager::instance().reset(); }
    void TearDown() override { TweenManager::instance().reset(); }
    void advance(float seconds) {
        for (int i = 0; i < 3; ++i)
            TweenManager::instance().update(seconds / 3, seconds / 3);
    }
};
}  // namespace

TEST_F(UiTweenFixture, ElementsMoveScaleFadeAndFillOverTheirDuration) {
    auto* rt = badge->getComponent<RectTransform>();
    auto* image = badge->getComponent<Image>();
    auto* label = w.scene.createObject("Label", &panel->transform())->addComponent<Text>();
    label->color = {1, 0, 0, 0.2f};
    auto* group = panel->addComponent<CanvasGroup>();
    panel->transform().setLocalScale({2, 2, 1});

    UiTweens::anchorPosTo(rt, {100, -50}, 1)->setEase(Ease::Linear);
    UiTweens::fillTo(image, 1.5f, 1)->setEase(Ease::Linear);  // clamped to 1
    image->setFillAmount(0);
    UiTweens::fadeTo(label, 1, 1)->setEase(Ease::Linear);
    UiTweens::fadeTo(group, 0, 1)->setEase(Ease::Linear);
    UiTweens::colorTo(image, {0, 0, 1, 0.5f}, 1)->setEase(Ease::Linear);
    UiTweens::scaleTo(panel->getComponent<RectTransform>(), 1, 1)->setEase(Ease::Linear);

    advance(0.5f);
    EXPECT_NEAR(rt->anchoredPosition.x, 50, 1e-3f);
    EXPECT_NEAR(rt->anchoredPosition.y, -25, 1e-3f);
    EXPECT_NEAR(image->fillAmount(), 0.5f, 1e-3f);
    EXPECT_NEAR(label->color.a, 0.6f, 1e-3f);
    EXPECT_EQ(label->color.r, 1);  // a fade leaves the colour alone
    EXPECT_NEAR(group->alpha, 0.5f, 1e-3f);
    EXPECT_NEAR(image->color.g, 0.5f, 1e-3f);
    EXPECT_NEAR(panel->transform().localScale().x, 1.5f, 1e-3f);

    advance(0.5f);
    EXPECT_EQ(rt->anchoredPosition, Vector2(100, -50));
    EXPECT_EQ(image->fillAmount(), 1);
    EXPECT_EQ(label->color, Color(1, 0, 0, 1));
    EXPECT_EQ(group->alpha, 0);
    EXPECT_EQ(image->color, Color(0, 0, 1, 0.5f));
    EXPECT_EQ(panel->transform().localScale(), Vector3(1, 1, 1));
}

TEST_F(UiTweenFixture, APositionTweenEndsWithThePivotOnTheScreenPointWhateverTheParentsScale) {
    panel->transform().setLocalScale({0.5f, 0.5f, 1});
    auto* rt = badge->getComponent<RectTransform>();
    UiTweens::positionTo(rt, {100, 1800}, 0.6f);
    advance(0.6f);
    EXPECT_NEAR(rt->position().x, 100, 1e-2f);
    EXPECT_NEAR(rt->position().y, 1800, 1e-2f);
}

TEST_F(UiTweenFixture, TweensAreKnownByTheirElementAndStopWithIt) {
    auto* image = badge->getComponent<Image>();
    image->setFillAmount(0);
    UiTweens::fillTo(image, 1, 1);
    EXPECT_TRUE(Tweens::isTweening(image));
    EXPECT_EQ(Tweens::kill(image, true), 1);
    EXPECT_EQ(image->fillAmount(), 1);

    UiTweens::fillTo(image, 0, 1);
    w.scene.destroy(badge);
    w.scene.flushDestroys(0);
    advance(1);  // must not touch the destroyed image
    EXPECT_EQ(TweenManager::instance().activeCount(), 0u);

    // No element: a warning and a tween that only waits, so its completion still comes.
    std::string warning;
    Log::setSink([&](LogLevel, std::string_view line) { warning = line; });
    bool completed = false;
    UiTweens::fadeTo(static_cast<Graphic*>(nullptr), 0, 0.2f)->onComplete([&] { completed = true; });
    Log::setSink({});
    advance(0.3f);
    EXPECT_TRUE(completed);
    EXPECT_NE(warning.find("fadeTo of a missing element"), std::string::npos);
}
