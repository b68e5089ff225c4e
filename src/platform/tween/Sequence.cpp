#include "platform/tween/Sequence.h"

#include <algorithm>
#include <cassert>

#include "platform/core/Log.h"
#include "platform/tween/TweenManager.h"

namespace rl {

Sequence::Sequence() : TweenOptions<Sequence>(true) {
    ease_ = Ease::Linear;
    // Room for a typical timeline, so building one in play does not allocate.
    entries_.reserve(8);
    callbacks_.reserve(4);
}

bool Sequence::canAdd(TweenBase* tween) const {
    if (killed_) return false;
    if (startupDone_) {
        Log::error("tween: a sequence cannot change once it has started playing");
        return false;
    }
    if (!tween) return true;
    bool ok = tween != this && !tween->killed_ && !tween->parent_ && !tween->startupDone_;
    for (const Sequence* s = parent_; ok && s; s = s->parent_)
        ok = s != tween;
    assert(ok && "only a fresh top-level tween can join a sequence");
    if (!ok) Log::error("tween: only a fresh top-level tween can join a sequence; ignored");
    return ok;
}

void Sequence::place(double position, TweenBase* tween) {
    TweenManager::instance().unlist(*tween);
    tween->parent_ = this;
    if (tween->loops_ < 0) {
        Log::warning("tween: an endless loop inside a sequence plays once");
        tween->loops_ = 1;
    }
    const double start = position + tween->delay_;
    tween->delay_ = 0;
    tween->delayDone_ = true;
    const double end = start + tween->duration(true);
    auto at =
        std::upper_bound(entries_.begin(), entries_.end(), start, [](double s, const Entry& e) { return s < e.start; });
    entries_.insert(at, Entry{start, end, tween, -1});
    length_ = std::max(length_, end);
}

void Sequence::placeCallback(double position, std::function<void()> fn) {
    callbacks_.push_back(std::move(fn));
    auto at = std::upper_bound(entries_.begin(), entries_.end(), position,
                               [](double s, const Entry& e) { return s < e.start; });
    entries_.insert(at, Entry{position, position, nullptr, static_cast<int>(callbacks_.size()) - 1});
    length_ = std::max(length_, position);
}

Sequence* Sequence::append(TweenBase* tween) {
    if (!tween || !canAdd(tween)) return this;
    lastInsert_ = length_;
    place(length_, tween);
    return this;
}

Sequence* Sequence::join(TweenBase* tween) {
    if (!tween || !canAdd(tween)) return this;
    place(lastInsert_, tween);
    return this;
}

Sequence* Sequence::insert(float position, TweenBase* tween) {
    if (!tween || !canAdd(tween)) return this;
    lastInsert_ = position;
    place(position, tween);
    return this;
}

Sequence* Sequence::appendInterval(float seconds) {
    if (!canAdd(nullptr)) return this;
    lastInsert_ = length_;
    length_ += std::max(0.0f, seconds);
    return this;
}

Sequence* Sequence::appendCallback(std::function<void()> fn) {
    if (!canAdd(nullptr)) return this;
    placeCallback(length_, std::move(fn));
    return this;
}

Sequence* Sequence::insertCallback(float position, std::function<void()> fn) {
    if (!canAdd(nullptr)) return this;
    placeCallback(std::max(0.0f, position), std::move(fn));
    return this;
}

bool Sequence::startup() {
    // At the top level the delay is an interval in front of the timeline, so it comes back with every cycle.
    if (!parent_ && delay_ > 0) {
        for (Entry& e : entries_) {
            e.start += delay_;
            e.end += delay_;
        }
        length_ += delay_;
        delay_ = 0;
    }
    lastCycle_ = 0;
    lastTimeline_ = 0;
    fromBeforeStart_ = true;
    return true;
}

double Sequence::timelineAt(double curveTime) const {
    if (length_ <= 0) return 0;
    if (ease_ == Ease::Linear) return curveTime;
    return length_ * static_cast<double>(easedAt(curveTime, length_));
}

void Sequence::render(int cycle, double curveTime, bool withCallbacks) {
    const double target = timelineAt(curveTime);
    const bool yoyo = loopType_ == LoopType::Yoyo;
    if (cycle < lastCycle_) {
        // Sent back to an earlier cycle (a restart or an outer yoyo): start over and catch up silently.
        rewind();
        lastCycle_ = 0;
        lastTimeline_ = 0;
        fromBeforeStart_ = true;
        withCallbacks = false;
    }
    while (lastCycle_ < cycle) {
        const double cycleEnd = yoyo && (lastCycle_ & 1) ? 0 : length_;
        pass(lastTimeline_, cycleEnd, withCallbacks);
        if (killed_) return;
        ++lastCycle_;
        if (yoyo) {
            lastTimeline_ = cycleEnd;
        } else {
            rewind();
            lastTimeline_ = 0;
            fromBeforeStart_ = true;
        }
    }
    pass(lastTimeline_, target, withCallbacks);
    lastTimeline_ = target;
}

void Sequence::pass(double from, double to, bool withCallbacks) {
    if (to >= from || fromBeforeStart_) {
        const bool fromStart = fromBeforeStart_;
        fromBeforeStart_ = false;
        for (size_t i = 0; i < entries_.size(); ++i) {
            const Entry& e = entries_[i];
            if (e.start > to) break;
            if (!e.tween) {
                if (withCallbacks && (fromStart || from < e.start)) {
                    callbacks_[static_cast<size_t>(e.callback)]();
                    if (killed_) return;
                }
                continue;
            }
            TweenBase* t = e.tween;
            if (t->dropped_ || (!fromStart && e.end < from)) continue;
            if (!t->gotoPosition(std::clamp(to - e.start, 0.0, e.end - e.start), withCallbacks)) t->dropped_ = true;
            if (killed_) return;
        }
        return;
    }
    for (size_t i = entries_.size(); i-- > 0;) {
        const Entry& e = entries_[i];
        TweenBase* t = e.tween;
        if (!t || t->dropped_ || e.start > from || e.end < to) continue;
        if (!t->gotoPosition(std::clamp(to - e.start, 0.0, e.end - e.start), withCallbacks)) t->dropped_ = true;
        if (killed_) return;
    }
}

void Sequence::rewind() {
    for (size_t i = entries_.size(); i-- > 0;) {
        TweenBase* t = entries_[i].tween;
        if (!t || t->dropped_ || !t->startupDone_) continue;
        if (!t->gotoPosition(0, false)) t->dropped_ = true;
    }
}

void Sequence::killChildren() {
    for (const Entry& e : entries_) {
        TweenBase* t = e.tween;
        if (!t || t->killed_) continue;
        t->killed_ = true;
        ++t->generation_;
        t->killChildren();
    }
}

void Sequence::clear() {
    TweenBase::clear();
    entries_.clear();
    callbacks_.clear();
    length_ = 0;
    lastInsert_ = 0;
    lastCycle_ = 0;
    lastTimeline_ = 0;
    fromBeforeStart_ = true;
}

}  // namespace rl
