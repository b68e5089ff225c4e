#include <gtest/gtest.h>

#include "platform/tween/TweenTestSupport.h"

using namespace rl;
using test::TweenFixture;

namespace {
struct TweenPoolFixture : TweenFixture {};
}  // namespace

TEST_F(TweenPoolFixture, CapacityIsReservedUpFrontAndNeverShrinks) {
    TweenManager& m = TweenManager::instance();
    Tweens::setCapacity(500, 500);
    EXPECT_GE(m.tweenCapacity(), 500u);
    EXPECT_GE(m.sequenceCapacity(), 500u);
    const size_t tweens = m.tweenCapacity();
    Tweens::setCapacity(10, 10);
    EXPECT_EQ(m.tweenCapacity(), tweens);
}

TEST_F(TweenPoolFixture, AFullPoolGrowsByHalfAndWarnsWithoutChangingBehaviour) {
    TweenManager& m = TweenManager::instance();
    const size_t capacity = m.tweenCapacity();
    Transform& t = transformOf();
    test::WarningCapture warnings;
    std::vector<Tween*> made;
    for (size_t i = 0; i < capacity; ++i)
        made.push_back(Tweens::floatTo(0, 1, 1, [](float) {}));
    EXPECT_TRUE(warnings.lines.empty());
    Tween* extra = Tweens::moveTo(t, {10, 0, 0}, 0.5f);
    ASSERT_EQ(warnings.lines.size(), 1u);
    EXPECT_NE(warnings.lines[0].find("grown to " + std::to_string(capacity + capacity / 2)), std::string::npos);
    EXPECT_EQ(m.tweenCapacity(), capacity + capacity / 2);
    // The tweens from before the growth are untouched and everything plays on.
    EXPECT_TRUE(made.front()->isActive());
    frames(30);
    EXPECT_EQ(t.position().x, 10.0f);
    EXPECT_FALSE(extra->isActive());
    EXPECT_EQ(m.activeCount(), capacity);
}

TEST_F(TweenPoolFixture, TweensMadeByACallbackStartOnTheNextUpdate) {
    Transform& t = transformOf();
    Tweens::delayedCall(0, [&] { Tweens::moveTo(t, {60, 0, 0}, 1.0f)->setEase(Ease::Linear); });
    frames();
    EXPECT_EQ(t.position().x, 0.0f);
    frames();
    EXPECT_NEAR(t.position().x, 1.0f, 1e-4f);
}
