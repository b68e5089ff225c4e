// Counts heap allocations made by this thread, to prove that playing tweens allocates nothing.
#include <gtest/gtest.h>

#include "platform/math/Random.h"
#include "platform/tween/TweenTestSupport.h"
#include "support/AllocationCounting.h"

using namespace rl;
using test::TweenFixture;

namespace {
struct TweenAllocation : TweenFixture {};
}  // namespace

TEST_F(TweenAllocation, SteadyPlayAllocatesNothing) {
    Random::global().setSeed(3);
    std::vector<float> sink(64);
    Color color;
    for (int i = 0; i < 40; ++i) {
        Transform& t = transformOf();
        const float d = 0.3f + 0.05f * static_cast<float>(i % 7);
        Tweens::moveTo(t, {1, 2, 3}, d)->setLoops(-1, LoopType::Yoyo)->setEase(Ease::InOutSine);
        Tweens::localRotateTo(t, {0, 0, 360}, d, RotateMode::FastBeyond360)->setLoops(-1, LoopType::Incremental);
        Tweens::scaleTo(t, 2.0f, d)->setLoops(-1, LoopType::Yoyo)->setEase(Ease::OutElastic);
        Tweens::floatTo(0, 1, d, [&sink, i](float v) { sink[static_cast<size_t>(i)] = v; })->setLoops(-1);
        Tweens::colorTo(
            t.gameObject(), [&] { return color; }, [&](Color c) { color = c; }, Color::red(), d)
            ->setLoops(-1, LoopType::Yoyo);
        Transform& u = transformOf("u");
        Tweens::path(u, {{1, 0, 0}, {2, 1, 0}, {3, 0, 1}}, d, PathType::CatmullRom)->setLookAhead(0.01f)->setLoops(-1);
        Tweens::sequence()
            ->append(Tweens::localMoveTo(u, {0, 1, 0}, d))
            ->join(Tweens::shakePosition(t, d, 0.5f))
            ->appendInterval(0.1f)
            ->appendCallback([&sink] { sink[63] += 1; })
            ->setEase(Ease::InOutQuad)
            ->setLoops(-1, LoopType::Yoyo);
    }
    frames(3);  // every tween has started
    test::AllocationCounting counting;
    frames(240);
    EXPECT_EQ(counting.stop(), 0u);
    EXPECT_EQ(TweenManager::instance().activeCount(), 40u * 7u);
}

TEST_F(TweenAllocation, PooledTweensAreReusedWithoutGrowingThePools) {
    TweenManager& m = TweenManager::instance();
    const size_t tweens = m.tweenCapacity(), sequences = m.sequenceCapacity();
    Transform& t = transformOf();
    for (int round = 0; round < 50; ++round) {
        for (int i = 0; i < 20; ++i) {
            Tweens::sequence()->append(Tweens::moveTo(t, {1, 0, 0}, 0.05f))->append(Tweens::scaleTo(t, 2, 0.05f));
        }
        frames(7);
    }
    EXPECT_EQ(m.tweenCapacity(), tweens);
    EXPECT_EQ(m.sequenceCapacity(), sequences);
    EXPECT_EQ(m.tweensInUse(), 0u);
    EXPECT_EQ(m.sequencesInUse(), 0u);
}
