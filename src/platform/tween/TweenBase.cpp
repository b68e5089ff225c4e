#include "platform/tween/TweenBase.h"

#include <cmath>
#include <limits>

#include "platform/core/Log.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenManager.h"

namespace rl {
namespace {
// Past the end of any finite tween, whatever its length turns out to be once it starts (a sequence's delay
// joins its timeline then).
constexpr double kPastTheEnd = std::numeric_limits<double>::infinity();
}  // namespace

double TweenBase::duration(bool includeLoops) const {
    double d = cycleDuration();
    if (!includeLoops) return d;
    if (loops_ < 0) return std::numeric_limits<double>::infinity();
    return d * loops_;
}

float TweenBase::easedAt(double curveTime, double cycleLength) const {
    if (cycleLength <= 0 || curveTime >= cycleLength) return 1;
    if (curveTime <= 0) return 0;
    const float length = static_cast<float>(cycleLength);
    if (shapeEase_ != ease_ || shapeLength_ != length || shapeAmplitude_ != overshoot_ || shapePeriod_ != period_) {
        easeShape_ = elasticShape(ease_, length, overshoot_, period_);
        shapeEase_ = ease_;
        shapeLength_ = length;
        shapeAmplitude_ = overshoot_;
        shapePeriod_ = period_;
    }
    return evaluateEase(ease_, static_cast<float>(curveTime), length, overshoot_, easeShape_);
}

bool TweenBase::gotoPosition(double position, bool withCallbacks) {
    if (isSequence_) return gotoPositionAs(static_cast<Sequence&>(*this), position, withCallbacks);
    return gotoPositionAs(static_cast<Tween&>(*this), position, withCallbacks);
}

template <class Self>
bool TweenBase::gotoPositionAs(Self& self, double position, bool withCallbacks) {
    if (killed_ || dropped_) return false;
    if (!self.targetAlive()) return false;
    if (!startupDone_) {
        if (!self.startup()) return false;
        startupDone_ = true;
        if (withCallbacks && onStart_) {
            onStart_();
            // The callback may have killed the tween or destroyed what it moves.
            if (killed_ || !self.targetAlive()) return false;
        }
    }
    const double d = self.cycleDuration();
    const bool endless = loops_ < 0;
    int cycle;
    double curveTime;
    bool done;
    if (d <= 0) {
        // Nothing to play: the end of the last cycle at once (of the first one when endless).
        done = true;
        cycle = endless ? 0 : loops_ - 1;
        curveTime = 0;
        position = 0;
    } else if (!endless && position >= d * loops_) {
        done = true;
        cycle = loops_ - 1;
        curveTime = d;
        position = d * loops_;
    } else {
        done = false;
        if (position < 0) position = 0;
        // Most frames stay in the cycle of the last one; only a crossing needs the division.
        cycle = completedLoops_;
        double cycleStart = cycle * d;
        if (position < cycleStart || position >= cycleStart + d) {
            cycle = static_cast<int>(std::floor(position / d));
            cycleStart = cycle * d;
        }
        curveTime = position - cycleStart;
    }
    if (loopType_ == LoopType::Yoyo && (cycle & 1)) curveTime = d - curveTime;

    const int before = completedLoops_;
    position_ = position;
    completedLoops_ = done ? (endless ? 1 : loops_) : cycle;
    const bool wasComplete = complete_;
    complete_ = done;

    self.render(cycle, curveTime, withCallbacks);
    if (killed_ || dropped_) return false;
    if (!withCallbacks || !frameCallbacks_) return true;
    if (onUpdate_) {
        onUpdate_();
        if (killed_) return false;
    }
    if (completedLoops_ > before && onStepComplete_) {
        onStepComplete_();
        if (killed_) return false;
    }
    if (complete_ && !wasComplete && onComplete_) {
        onComplete_();
        if (killed_) return false;
    }
    return true;
}

void TweenBase::advance(double deltaTime) {
    if (complete_) return;
    if (!delayDone_) {
        // A top-level sequence's delay is part of its timeline (it repeats every cycle).
        if (isSequence_) {
            delayDone_ = true;
        } else {
            delayElapsed_ += deltaTime;
            if (delayElapsed_ < delay_) return;
            deltaTime = delayElapsed_ - delay_;  // what is left of the frame plays at once
            delayDone_ = true;
        }
    }
    bool alive = gotoPosition(position_ + deltaTime, true);
    if (killed_) return;
    if (!alive || (complete_ && autoKill_)) kill(false);
}

void TweenBase::kill(bool complete) {
    if (killed_) return;
    if (parent_) {
        Log::warning("tween: a tween inside a sequence is killed with its sequence, not on its own");
        return;
    }
    if (complete && loops_ >= 0 && !complete_ && targetAlive()) {
        delayDone_ = true;
        if (gotoPosition(kPastTheEnd, false) && onComplete_) onComplete_();
        if (killed_) return;  // the callback killed it already
    }
    killed_ = true;
    ++generation_;
    killChildren();
    TweenManager::instance().noteKilled();
    if (onKill_) onKill_();
}

void TweenBase::complete() {
    if (killed_ || complete_ || parent_ || loops_ < 0) return;
    if (!targetAlive()) {
        kill(false);
        return;
    }
    delayDone_ = true;
    bool alive = gotoPosition(kPastTheEnd, false);
    if (killed_) return;
    if (alive && onComplete_) onComplete_();
    if (killed_) return;
    if (!alive || autoKill_) kill(false);
}

void TweenBase::restart() {
    if (killed_ || parent_) return;
    if (startupDone_ && targetAlive()) gotoPosition(0, false);
    if (killed_) return;
    delayElapsed_ = 0;
    delayDone_ = false;
    position_ = 0;
    completedLoops_ = 0;
    complete_ = false;
    paused_ = false;
}

void TweenBase::clear() {
    ease_ = isSequence_ ? Ease::Linear : Ease::OutQuad;
    overshoot_ = kDefaultOvershoot;
    period_ = 0;
    delay_ = 0;
    loops_ = 1;
    loopType_ = LoopType::Restart;
    unscaled_ = false;
    autoKill_ = true;
    frameCallbacks_ = false;
    id_.clear();
    target_ = {};
    onStart_ = nullptr;
    onUpdate_ = nullptr;
    onStepComplete_ = nullptr;
    onComplete_ = nullptr;
    onKill_ = nullptr;
    paused_ = false;
    complete_ = false;
    delayDone_ = false;
    startupDone_ = false;
    dropped_ = false;
    delayElapsed_ = 0;
    position_ = 0;
    completedLoops_ = 0;
    parent_ = nullptr;
}

}  // namespace rl
