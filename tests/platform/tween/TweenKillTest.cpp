#include <gtest/gtest.h>

#include "platform/tween/TweenHandle.h"
#include "platform/tween/TweenTestSupport.h"

using namespace rl;
using test::TweenFixture;

namespace {
struct TweenKill : TweenFixture {};
struct TweenTarget : TweenFixture {};
}  // namespace

TEST_F(TweenKill, KillLeavesTheValueWhereItIsAndKillWithCompleteJumpsToTheEnd) {
    struct Case {
        bool complete;
        float expectedX;
        int expectedCompletions;
    } cases[] = {{false, 5.0f, 0}, {true, 10.0f, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.complete);
        Transform& t = transformOf();
        int completions = 0;
        Tween* tw = Tweens::moveTo(t, {10, 0, 0}, 1.0f)->setEase(Ease::Linear)->onComplete([&] { ++completions; });
        frames(30);
        tw->kill(c.complete);
        EXPECT_FALSE(tw->isActive());
        frames(60);
        EXPECT_NEAR(t.position().x, c.expectedX, 1e-4f);
        EXPECT_EQ(completions, c.expectedCompletions);
    }
}

TEST_F(TweenKill, CompletingATweenStillInItsDelayReadsItsStartThenAndAddsEveryCycle) {
    Transform& t = transformOf();
    t.setPosition({2, 0, 0});
    Tweens::moveTo(t, {3, 0, 0}, 1.0f)->setRelative()->setDelay(5)->setLoops(3, LoopType::Incremental);
    EXPECT_EQ(Tweens::kill(t, true), 1);
    EXPECT_NEAR(t.position().x, 11.0f, 1e-5f);  // 2 + 3 cycles of +3
}

TEST_F(TweenKill, AnEndlessLoopIsOnlyKilledEvenWhenAskedToComplete) {
    Transform& t = transformOf();
    int completions = 0;
    Tweens::moveTo(t, {10, 0, 0}, 1.0f)->setEase(Ease::Linear)->setLoops(-1)->onComplete([&] { ++completions; });
    frames(30);
    EXPECT_EQ(Tweens::kill(t, true), 1);
    frames(10);
    EXPECT_NEAR(t.position().x, 5.0f, 1e-4f);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(Tweens::isTweening(t));
}

TEST_F(TweenKill, KillByTargetOrIdMatchesTopLevelTweensOnly) {
    Transform& a = transformOf("a");
    Transform& b = transformOf("b");
    Tween* onA = Tweens::moveTo(a, {1, 0, 0}, 1.0f)->setId(7);
    Tween* camera = Tweens::moveTo(b, {1, 0, 0}, 1.0f)->setId("camera");
    Tween* numbered = Tweens::floatTo(0, 1, 1, [](float) {})->setId(a.gameObject());
    Sequence* seq = Tweens::sequence()->append(Tweens::scaleTo(a, 2.0f, 1.0f));
    frames();
    EXPECT_TRUE(Tweens::isTweening(a));
    // Kill by the scene object: the move (target) and the float (id), not the sequence holding a scale of a.
    EXPECT_EQ(Tweens::kill(a.gameObject()), 2);
    EXPECT_FALSE(onA->isActive());
    EXPECT_FALSE(numbered->isActive());
    EXPECT_TRUE(seq->isActive());
    EXPECT_EQ(Tweens::kill(7), 0);
    EXPECT_EQ(Tweens::kill(std::string("camera")), 1);
    EXPECT_FALSE(camera->isActive());
    frames(59);
    EXPECT_NEAR(a.localScale().x, 2.0f, 1e-5f);  // the sequence played on
    EXPECT_EQ(Tweens::killAll(), 0);
}

TEST_F(TweenKill, ATweenInsideASequenceIsNotKilledOnItsOwn) {
    test::WarningCapture warnings;
    Transform& t = transformOf();
    Tween* nested = Tweens::moveTo(t, {10, 0, 0}, 1.0f);
    Sequence* seq = Tweens::sequence()->append(nested);
    nested->kill();
    EXPECT_TRUE(nested->isActive());
    EXPECT_EQ(warnings.lines.size(), 1u);
    seq->kill();
    EXPECT_FALSE(nested->isActive());
}

TEST_F(TweenKill, CallbacksMayKillTheirOwnTweenOrOthers) {
    Transform& a = transformOf("a");
    Transform& b = transformOf("b");
    Tween* other = Tweens::moveTo(b, {10, 0, 0}, 1.0f);
    Tween* self = nullptr;
    int updates = 0;
    self = Tweens::moveTo(a, {10, 0, 0}, 1.0f)->onUpdate([&] {
        if (++updates == 3) {
            self->kill(true);
            other->kill();
        }
    });
    frames(10);
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(a.position().x, 10.0f);
    EXPECT_FALSE(Tweens::isTweening(b));
}

TEST_F(TweenTarget, ATweenWhoseObjectWasDestroyedIsKilledOnItsNextUpdate) {
    GameObject* go = object();
    int completions = 0, updates = 0;
    TweenHandle<Tween> handle =
        Tweens::moveTo(go->transform(), {10, 0, 0}, 1.0f)->onUpdate([&] { ++updates; })->onComplete([&] {
            ++completions;
        });
    frames(5);
    destroyNow(go);
    EXPECT_TRUE(handle);  // not yet: it finds out on its next update
    frames();
    EXPECT_FALSE(handle);
    EXPECT_EQ(updates, 5);
    EXPECT_EQ(completions, 0);
    frames(60);
    EXPECT_EQ(TweenManager::instance().tweensInUse(), 0u);
}

TEST_F(TweenTarget, AStartCallbackThatDestroysTheMovedObjectKillsTheTweenBeforeItWrites) {
    GameObject* go = object();
    int completions = 0;
    TweenHandle<Tween> handle =
        Tweens::localRotateTo(go->transform(), {0, 90, 0}, 1.0f)->onStart([&] { destroyNow(go); })->onComplete([&] {
            ++completions;
        });
    frames();
    EXPECT_FALSE(handle);
    frames(70);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(TweenManager::instance().tweensInUse(), 0u);
}

TEST_F(TweenTarget, AValueTweenDiesWithTheObjectItWasTiedTo) {
    GameObject* owner = object();
    int calls = 0;
    Tweens::floatTo(0, 1, 1, [&](float) { ++calls; })->setTarget(owner);
    Tweens::colorTo(
        owner, [] { return Color{}; }, [&](Color) { ++calls; }, Color::white(), 1.0f);
    frames(2);
    destroyNow(owner);
    frames(2);
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(TweenManager::instance().activeCount(), 0u);
}

TEST_F(TweenTarget, AHandleReadsBackAsNoneOnceItsPooledTweenCarriesAnotherTween) {
    Transform& a = transformOf("a");
    Transform& b = transformOf("b");
    Tween* first = Tweens::moveTo(a, {1, 0, 0}, 0.1f);
    TweenHandle<Tween> handle(first);
    EXPECT_EQ(handle.get(), first);
    frames(10);  // completes and goes back to the pool
    Tween* second = Tweens::moveTo(b, {1, 0, 0}, 1.0f);
    ASSERT_EQ(second, first);  // the pool hands the same object out again
    EXPECT_FALSE(handle);
    handle.kill();  // must not touch the new tween
    EXPECT_TRUE(second->isActive());
    EXPECT_TRUE(Tweens::isTweening(b));
}
