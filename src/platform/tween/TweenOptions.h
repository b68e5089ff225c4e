#pragma once
#include <functional>
#include <utility>

#include "platform/tween/TweenBase.h"

namespace rl {

// The fluent setters shared by Tween and Sequence; each returns the concrete type so calls chain:
// t->setEase(Ease::InOutSine)->setDelay(0.5f)->setLoops(-1, LoopType::Yoyo)->onComplete(fn).
template <class Self>
class TweenOptions : public TweenBase {
public:
    Self* setEase(Ease ease) {
        ease_ = ease;
        return self();
    }
    // overshootOrAmplitude: Back's overshoot or Elastic's amplitude; period: Elastic's period in seconds.
    Self* setEase(Ease ease, float overshootOrAmplitude, float period = 0) {
        ease_ = ease;
        overshoot_ = overshootOrAmplitude;
        period_ = period;
        return self();
    }
    // A tween waits once; a top-level sequence waits before every cycle; inside a sequence the delay moves the
    // tween along the timeline instead, so set it before nesting.
    Self* setDelay(float seconds) {
        delay_ = seconds;
        return self();
    }
    // -1 (or any negative) loops for ever; 0 means 1.
    Self* setLoops(int loops, LoopType type = LoopType::Restart) {
        loops_ = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        loopType_ = type;
        return self();
    }
    Self* setId(const TweenId& id) {
        id_.assign(id);
        return self();
    }
    // Kill-by-target finds the tween by this object, and the tween dies when the object is destroyed.
    Self* setTarget(const Object* target) {
        target_ = target ? target->id() : ObjectId{};
        return self();
    }
    // Real time instead of the scaled game time.
    Self* setUpdateUnscaled(bool unscaled = true) {
        unscaled_ = unscaled;
        return self();
    }
    // Off: the tween stays (complete, paused at its end) after it finishes, until killed.
    Self* setAutoKill(bool autoKill) {
        autoKill_ = autoKill;
        return self();
    }
    Self* onStart(std::function<void()> fn) {
        onStart_ = std::move(fn);
        return self();
    }
    Self* onUpdate(std::function<void()> fn) {
        onUpdate_ = std::move(fn);
        frameCallbacks_ = true;
        return self();
    }
    // After every finished cycle, the last one included.
    Self* onStepComplete(std::function<void()> fn) {
        onStepComplete_ = std::move(fn);
        frameCallbacks_ = true;
        return self();
    }
    // Once, after the last cycle.
    Self* onComplete(std::function<void()> fn) {
        onComplete_ = std::move(fn);
        frameCallbacks_ = true;
        return self();
    }
    Self* onKill(std::function<void()> fn) {
        onKill_ = std::move(fn);
        return self();
    }

protected:
    explicit TweenOptions(bool isSequence) : TweenBase(isSequence) {}

private:
    Self* self() { return static_cast<Self*>(this); }
};

}  // namespace rl
