#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/tween/TweenTestSupport.h"

using namespace rl;
using test::TweenFixture;

namespace {
// Records which callback fired on which frame.
struct SequenceFixture : TweenFixture {
    int frame = 0;
    std::vector<std::string> fired;
    std::function<void()> mark(std::string name) {
        return [this, name] { fired.push_back(name + "@" + std::to_string(frame)); };
    }
    void play(int n) {
        for (int i = 0; i < n; ++i) {
            ++frame;
            frames();
        }
    }
    Tween* linearMoveX(Transform& t, float duration) {
        return Tweens::moveTo(t, {10, 0, 0}, duration)->setEase(Ease::Linear);
    }
};
struct SequenceTimeline : SequenceFixture {};
struct SequenceLoops : SequenceFixture {};
}  // namespace

TEST_F(SequenceTimeline, AppendJoinInsertIntervalsAndCallbacksLandWhereDocumented) {
    Transform& a = transformOf("a");
    Transform& b = transformOf("b");
    Transform& c = transformOf("c");
    Transform& d = transformOf("d");
    Transform& e = transformOf("e");
    Sequence* s = Tweens::sequence()
                      ->append(linearMoveX(a, 1.0f))                   // 0 .. 1
                      ->join(linearMoveX(b, 0.5f))                     // 0 .. 0.5
                      ->appendInterval(0.5f)                           // to 1.5
                      ->join(linearMoveX(c, 0.25f))                    // where the interval began: 1 .. 1.25
                      ->append(linearMoveX(d, 1.0f)->setDelay(0.25f))  // 1.75 .. 2.75
                      ->insert(0.25f, linearMoveX(e, 0.5f))            // 0.25 .. 0.75
                      ->appendCallback(mark("appended"))               // 2.75
                      ->insertCallback(0.5f, mark("inserted"))
                      ->insertCallback(4.0f, mark("late"))  // grows the sequence to 4 s
                      ->insertCallback(0.0f, mark("first"))
                      ->onComplete(mark("complete"));
    EXPECT_DOUBLE_EQ(s->duration(), 4.0);
    play(30);  // 0.5 s
    EXPECT_NEAR(a.position().x, 5.0f, 1e-4f);
    EXPECT_NEAR(b.position().x, 10.0f, 1e-4f);
    EXPECT_NEAR(e.position().x, 5.0f, 1e-4f);
    EXPECT_EQ(c.position().x, 0.0f);
    play(36);  // 1.1 s
    EXPECT_NEAR(c.position().x, 4.0f, 1e-4f);
    play(24);  // 1.5 s: d waits for its turn and reads its start only then
    EXPECT_EQ(d.position().x, 0.0f);
    d.setPosition({5, 0, 0});
    play(45);  // 2.25 s: d half way from 5
    EXPECT_NEAR(d.position().x, 7.5f, 1e-4f);
    play(200);
    EXPECT_EQ(fired, (std::vector<std::string>{"first@1", "inserted@30", "appended@165", "late@240", "complete@240"}));
    EXPECT_FALSE(s->isActive());
}

TEST_F(SequenceTimeline, SequenceEaseRemapsTimeAndNestedTweensThenApplyTheirOwn) {
    struct Case {
        Ease nested;
        float expectedAtHalfTime;
    } cases[] = {
        {Ease::Linear, 2.5f},     // InQuad(0.5) = 0.25 of the timeline
        {Ease::OutQuad, 4.375f},  // OutQuad(0.25)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(enumName(c.nested));
        Transform& t = transformOf();
        Tweens::sequence()->append(Tweens::moveTo(t, {10, 0, 0}, 1.0f)->setEase(c.nested))->setEase(Ease::InQuad);
        play(30);
        EXPECT_NEAR(t.position().x, c.expectedAtHalfTime, 1e-4f);
        play(30);
        EXPECT_NEAR(t.position().x, 10.0f, 1e-5f);
    }
}

TEST_F(SequenceTimeline, ANestedTweenWhoseObjectIsDestroyedIsDroppedAndTheRestPlaysOn) {
    GameObject* doomed = object("doomed");
    Transform& survivor = transformOf("survivor");
    Tweens::sequence()
        ->append(linearMoveX(doomed->transform(), 1.0f))
        ->join(linearMoveX(survivor, 0.5f))
        ->append(Tweens::scaleTo(survivor, 3.0f, 0.5f))
        ->appendCallback(mark("after"))
        ->onComplete(mark("complete"));
    play(15);
    destroyNow(doomed);
    play(75);
    EXPECT_NEAR(survivor.position().x, 10.0f, 1e-5f);
    EXPECT_NEAR(survivor.localScale().x, 3.0f, 1e-5f);
    EXPECT_EQ(fired, (std::vector<std::string>{"after@90", "complete@90"}));
}

TEST_F(SequenceTimeline, NestedTweensReadTheirStartWhenReachedSoChainedMovesOfOneObjectFollowOn) {
    Transform& t = transformOf();
    Tweens::sequence()
        ->append(Tweens::localMoveTo(t, {0, 6, 0}, 0.2f))
        ->append(Tweens::localMoveTo(t, {10, 6, 6}, 0.4f)->setEase(Ease::Linear));
    play(12 + 12);  // half of the second move, which started from (0, 6, 0)
    EXPECT_NEAR(t.localPosition().x, 5.0f, 1e-4f);
    EXPECT_NEAR(t.localPosition().y, 6.0f, 1e-4f);
    EXPECT_NEAR(t.localPosition().z, 3.0f, 1e-4f);
}

TEST_F(SequenceTimeline, KillWithCompleteShowsTheEndAndFiresOnlyTheSequencesCompletion) {
    Transform& a = transformOf("a");
    Transform& b = transformOf("b");
    Sequence* s = Tweens::sequence()
                      ->append(linearMoveX(a, 1.0f)->onComplete(mark("nested")))
                      ->appendCallback(mark("between"))
                      ->append(linearMoveX(b, 1.0f))
                      ->onComplete(mark("complete"));
    play(10);
    s->kill(true);
    EXPECT_EQ(a.position().x, 10.0f);
    EXPECT_EQ(b.position().x, 10.0f);
    EXPECT_EQ(fired, (std::vector<std::string>{"complete@10"}));

    // One that has not started yet, with a delay that only joins its timeline when it starts.
    Transform& c = transformOf("c");
    Tweens::sequence()->append(linearMoveX(c, 1.0f))->setDelay(2)->setLoops(2)->setId("late");
    EXPECT_EQ(Tweens::kill("late", true), 1);
    EXPECT_EQ(c.position().x, 10.0f);
}

TEST_F(SequenceLoops, CallbacksFireEveryCycleIncludingTheOneAtZeroAndCompletionOnceAtTheEnd) {
    int steps = 0;
    Tweens::sequence()
        ->appendInterval(1.0f)
        ->insertCallback(0.0f, mark("start"))
        ->insertCallback(0.5f, mark("middle"))
        ->setLoops(3)
        ->onStepComplete([&] { ++steps; })
        ->onComplete(mark("complete"));
    play(200);
    EXPECT_EQ(fired, (std::vector<std::string>{"start@1", "middle@30", "start@60", "middle@90", "start@120",
                                               "middle@150", "complete@180"}));
    EXPECT_EQ(steps, 3);
}

TEST_F(SequenceLoops, RestartPutsNestedTweensBackAndTheDelayComesBeforeEveryCycle) {
    Transform& t = transformOf();
    Tweens::sequence()->append(linearMoveX(t, 0.5f))->setDelay(0.5f)->setLoops(2);
    play(15);  // waiting
    EXPECT_EQ(t.position().x, 0.0f);
    play(30);  // 0.75 s: half of the move
    EXPECT_NEAR(t.position().x, 5.0f, 1e-4f);
    play(30);  // 1.25 s: second cycle, back at the start and waiting again
    EXPECT_NEAR(t.position().x, 0.0f, 1e-4f);
    play(30);
    EXPECT_NEAR(t.position().x, 5.0f, 1e-4f);
    play(15);
    EXPECT_NEAR(t.position().x, 10.0f, 1e-5f);
    EXPECT_FALSE(Tweens::isTweening(t));
}

TEST_F(SequenceLoops, YoyoPlaysTheTimelineBackwardsWithoutFiringCallbacks) {
    Transform& a = transformOf("a");
    Transform& b = transformOf("b");
    Tweens::sequence()
        ->append(linearMoveX(a, 1.0f))
        ->append(linearMoveX(b, 1.0f))
        ->insertCallback(1.5f, mark("cb"))
        ->setLoops(2, LoopType::Yoyo);
    play(150);  // 2.5 s: timeline at 1.5 going back
    EXPECT_NEAR(a.position().x, 10.0f, 1e-4f);
    EXPECT_NEAR(b.position().x, 5.0f, 1e-4f);
    play(60);  // timeline at 0.5
    EXPECT_NEAR(a.position().x, 5.0f, 1e-4f);
    EXPECT_NEAR(b.position().x, 0.0f, 1e-4f);
    play(60);
    EXPECT_NEAR(a.position().x, 0.0f, 1e-4f);
    EXPECT_EQ(fired, (std::vector<std::string>{"cb@90"}));
}

TEST_F(SequenceLoops, AnEndlessLoopInsideASequencePlaysOnceWithAWarning) {
    test::WarningCapture warnings;
    Transform& t = transformOf();
    Sequence* s = Tweens::sequence()->append(linearMoveX(t, 1.0f)->setLoops(-1));
    EXPECT_DOUBLE_EQ(s->duration(), 1.0);
    EXPECT_EQ(warnings.lines.size(), 1u);
}

TEST_F(SequenceLoops, ASequenceInsideASequencePlaysItsOwnTimeline) {
    Transform& t = transformOf();
    Sequence* inner =
        Tweens::sequence()->append(linearMoveX(t, 0.5f))->appendCallback(mark("inner"))->setLoops(2, LoopType::Yoyo);
    Tweens::sequence()->appendInterval(0.5f)->append(inner)->appendCallback(mark("outer"));
    EXPECT_DOUBLE_EQ(inner->duration(), 1.0);
    play(45);  // outer 0.75 s: inner 0.25 s in
    EXPECT_NEAR(t.position().x, 5.0f, 1e-4f);
    play(30);  // inner 0.75 s: coming back
    EXPECT_NEAR(t.position().x, 5.0f, 1e-4f);
    play(20);
    EXPECT_NEAR(t.position().x, 0.0f, 1e-4f);
    EXPECT_EQ(fired, (std::vector<std::string>{"inner@60", "outer@90"}));
}
