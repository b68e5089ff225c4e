// Counts heap allocations made by this thread while a flag is up, to prove that playing tweens allocates nothing.
// Replacing the global allocation functions is allowed once per program; these forward to malloc and free.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "platform/math/Random.h"
#include "platform/tween/TweenTestSupport.h"

namespace {
thread_local bool gCounting = false;
thread_local long gAllocations = 0;

void* allocate(std::size_t size) {
    if (gCounting) ++gAllocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
// The nothrow forms as well (libraries use them): their memory comes back through the delete above, so a
// nothrow new left to the runtime would not match it.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (gCounting) ++gAllocations;
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    if (gCounting) ++gAllocations;
    return std::malloc(size ? size : 1);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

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
    gCounting = true;
    gAllocations = 0;
    frames(240);
    gCounting = false;
    EXPECT_EQ(gAllocations, 0);
    EXPECT_EQ(TweenManager::instance().activeCount(), 40u * 7u);
}

// Called through pointers, as a library calls them (a new-expression may be optimised away, and GCC would take the
// inlined free() for a mismatch with a new it cannot see is malloc): a nothrow allocation must count, and the plain
// delete must take it back (under AddressSanitizer a mismatch stops the test).
TEST(TweenAllocationCounter, CountsNothrowAllocationsAndTakesThemBackWithThePlainDelete) {
    void* (*volatile newOne)(std::size_t, const std::nothrow_t&) noexcept = &::operator new;
    void* (*volatile newMany)(std::size_t, const std::nothrow_t&) noexcept = &::operator new[];
    void (*volatile deleteOne)(void*) noexcept = &::operator delete;
    void (*volatile deleteMany)(void*) noexcept = &::operator delete[];
    gCounting = true;
    gAllocations = 0;
    void* one = newOne(16, std::nothrow);
    void* many = newMany(64, std::nothrow);
    gCounting = false;
    EXPECT_EQ(gAllocations, 2);
    ASSERT_NE(one, nullptr);
    ASSERT_NE(many, nullptr);
    deleteOne(one);
    deleteMany(many);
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
