#pragma once
#include <cstdint>
#include <functional>

#include "platform/core/ObjectId.h"
#include "platform/tween/Ease.h"
#include "platform/tween/LoopType.h"
#include "platform/tween/TweenId.h"

namespace rl {

class Sequence;
class TweenManager;

// What single tweens and sequences share: timing (delay, loops, ease), callbacks, id and target, and the
// life cycle inside the tween manager's pools.
//
// Tweens live in pools and are reused. A pointer handed out by Tweens:: stays valid until the tween is killed
// (auto-kill on completion included); after that the object may carry a different tween. Code that keeps a
// tween across frames keeps a TweenHandle, which notices the reuse.
class TweenBase {
public:
    TweenBase(const TweenBase&) = delete;
    TweenBase& operator=(const TweenBase&) = delete;

    // Kill with complete jumps to the end value and fires the completion callback first; an endless loop is only
    // killed. A tween inside a sequence goes with its sequence and cannot be killed on its own.
    void kill(bool complete = false);
    // Jumps to the end and fires the completion callback; with auto-kill (the default) the tween is then killed.
    void complete();
    void pause() { paused_ = true; }
    void play() { paused_ = false; }
    // Back to the start of the first cycle (delay included), values restored, playing.
    void restart();

    bool isActive() const { return !killed_; }
    bool isPlaying() const { return !killed_ && !paused_ && !complete_; }
    bool isComplete() const { return complete_; }
    bool isNested() const { return parent_ != nullptr; }
    bool isSequence() const { return isSequence_; }
    bool hasStarted() const { return startupDone_; }
    // One cycle (a sequence's timeline, its delay included once it started), or all cycles (infinity when endless).
    double duration(bool includeLoops = true) const;
    // Seconds played after the delay, over all cycles.
    double elapsed() const { return position_; }
    int completedLoops() const { return completedLoops_; }
    int loops() const { return loops_; }
    LoopType loopType() const { return loopType_; }
    float delay() const { return delay_; }
    Ease ease() const { return ease_; }
    bool isUpdateUnscaled() const { return unscaled_; }
    const TweenId& id() const { return id_; }
    ObjectId target() const { return target_; }
    // Changes every time the object is killed or reused; TweenHandle compares it.
    uint32_t generation() const { return generation_; }

protected:
    explicit TweenBase(bool isSequence) : isSequence_(isSequence) {}
    virtual ~TweenBase() = default;

    // Reads start values; false when the target is gone.
    virtual bool startup() = 0;
    // Shows the state at a cycle and a time along that cycle's curve (already reversed for yoyo cycles).
    virtual void render(int cycle, double curveTime, bool withCallbacks) = 0;
    // Length of one cycle.
    virtual double cycleDuration() const = 0;
    // Back to the pool's empty state.
    virtual void clear();
    // A sequence kills what it holds along with itself.
    virtual void killChildren() {}

    // Moves to a time over all cycles and fires the callbacks it crosses when withCallbacks. False when the tween
    // was killed meanwhile or its target is gone.
    bool gotoPosition(double position, bool withCallbacks);
    // gotoPosition for the concrete type, so the per-frame path makes no virtual calls.
    template <class Self>
    bool gotoPositionAs(Self& self, double position, bool withCallbacks);
    // One frame of a top-level tween.
    void advance(double deltaTime);
    virtual bool targetAlive() const { return target_.isNone() || Object::isAlive(target_); }
    // Eased fraction along one cycle, exactly 0 and 1 at the ends.
    float easedAt(double curveTime, double cycleLength) const;

    friend class Sequence;
    friend class TweenManager;
    template <class Self>
    friend class TweenOptions;

    // Laid out hot first: the per-frame update reads the first few cache lines only.
    const bool isSequence_;
    bool killed_ = true;  // pooled objects start dead
    bool paused_ = false;
    bool complete_ = false;
    bool delayDone_ = false;
    bool startupDone_ = false;
    bool dropped_ = false;  // nested tween whose target is gone: its sequence skips it
    bool unscaled_ = false;
    Ease ease_ = Ease::OutQuad;
    LoopType loopType_ = LoopType::Restart;
    int loops_ = 1;  // -1: for ever
    int completedLoops_ = 0;
    float overshoot_ = kDefaultOvershoot;
    float period_ = 0;
    float delay_ = 0;
    ObjectId target_{};
    double position_ = 0;
    double delayElapsed_ = 0;
    // Elastic's constants for the ease, amplitude, period and curve length they were worked out for.
    mutable EaseShape easeShape_;
    mutable Ease shapeEase_ = Ease::Unset;
    mutable float shapeLength_ = -1, shapeAmplitude_ = 0, shapePeriod_ = 0;
    bool autoKill_ = true;
    bool frameCallbacks_ = false;  // onUpdate, onStepComplete or onComplete was set: the update looks at them
    int activeIndex_ = -1;         // slot in the manager's update list, -1 when not listed
    uint32_t generation_ = 1;
    Sequence* parent_ = nullptr;

    // Cold: set up once, read on events only.
    TweenId id_;
    std::function<void()> onUpdate_, onStepComplete_, onComplete_;
    std::function<void()> onStart_, onKill_;
};

}  // namespace rl
