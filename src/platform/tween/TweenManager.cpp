#include "platform/tween/TweenManager.h"

#include <algorithm>
#include <cassert>
#include <string>

#include "platform/core/Log.h"

namespace rl {

TweenManager& TweenManager::instance() {
    static TweenManager manager;
    return manager;
}

TweenManager::TweenManager() {
    setCapacity(200, 50);
}

void TweenManager::setCapacity(size_t tweens, size_t sequences) {
    tweens_.reserve(tweens);
    sequences_.reserve(sequences);
    active_.reserve(tweens_.capacity() + sequences_.capacity());
}

template <class T>
T* TweenManager::take(TweenPool<T>& pool, const char* what) {
    T* t = pool.acquire();
    if (!t) {
        const size_t before = pool.capacity();
        pool.reserve(before + std::max<size_t>(1, before / 2));
        active_.reserve(tweens_.capacity() + sequences_.capacity());
        Log::warning("tween: the " + std::string(what) + " pool was full at " + std::to_string(before) + "; grown to " +
                     std::to_string(pool.capacity()) + " (reserve more with Tweens::setCapacity)");
        t = pool.acquire();
    }
    t->killed_ = false;
    ++t->generation_;
    t->activeIndex_ = static_cast<int>(active_.size());
    active_.push_back(t);
    return t;
}

Tween* TweenManager::newTween() {
    return take(tweens_, "tween");
}
Sequence* TweenManager::newSequence() {
    return take(sequences_, "sequence");
}

void TweenManager::unlist(TweenBase& tween) {
    if (tween.activeIndex_ < 0) return;
    active_[static_cast<size_t>(tween.activeIndex_)] = nullptr;
    tween.activeIndex_ = -1;
    dirty_ = true;
}

void TweenManager::update(float deltaTime, float unscaledDeltaTime) {
    assert(!updating_ && "tween update is not re-entrant");
    updating_ = true;
    const double scaled = std::max(0.0f, deltaTime);
    const double unscaled = std::max(0.0f, unscaledDeltaTime);
    const size_t count = active_.size();  // tweens made by callbacks wait for the next update
    for (size_t i = 0; i < count; ++i) {
        TweenBase* t = active_[i];
        if (!t || t->killed_ || t->paused_) continue;
        t->advance(t->unscaled_ ? unscaled : scaled);
    }
    updating_ = false;
    compact();
}

void TweenManager::compact() {
    if (!dirty_) return;
    dirty_ = false;
    size_t out = 0;
    for (size_t i = 0; i < active_.size(); ++i) {
        TweenBase* t = active_[i];
        if (!t) continue;
        if (t->killed_) {
            t->activeIndex_ = -1;
            recycle(*t);
            continue;
        }
        t->activeIndex_ = static_cast<int>(out);
        active_[out++] = t;
    }
    active_.resize(out);
}

void TweenManager::recycle(TweenBase& t) {
    if (t.isSequence_) {
        for (const Sequence::Entry& e : static_cast<Sequence&>(t).entries_)
            if (e.tween) recycle(*e.tween);
    }
    t.clear();
    t.killed_ = true;
    if (t.isSequence_)
        sequences_.release(static_cast<Sequence*>(&t));
    else
        tweens_.release(static_cast<Tween*>(&t));
}

size_t TweenManager::activeCount() const {
    size_t n = 0;
    for (const TweenBase* t : active_)
        if (t && !t->killed_) ++n;
    return n;
}

bool TweenManager::matches(const TweenBase& t, const TweenId& targetOrId) {
    if (targetOrId.isNone()) return false;
    if (t.id_ == targetOrId) return true;
    return targetOrId.kind() == TweenId::Kind::Object && t.target_ == targetOrId.object();
}

int TweenManager::kill(const TweenId& targetOrId, bool complete) {
    int killed = 0;
    const size_t count = active_.size();
    for (size_t i = 0; i < count; ++i) {
        TweenBase* t = active_[i];
        if (!t || t->killed_ || !matches(*t, targetOrId)) continue;
        t->kill(complete);
        ++killed;
    }
    return killed;
}

int TweenManager::killAll(bool complete) {
    int killed = 0;
    const size_t count = active_.size();
    for (size_t i = 0; i < count; ++i) {
        TweenBase* t = active_[i];
        if (!t || t->killed_) continue;
        t->kill(complete);
        ++killed;
    }
    return killed;
}

bool TweenManager::isTweening(const TweenId& targetOrId) const {
    for (const TweenBase* t : active_)
        if (t && !t->killed_ && !t->complete_ && matches(*t, targetOrId)) return true;
    return false;
}

void TweenManager::reset() {
    assert(!updating_ && "reset the tweens outside their update");
    for (TweenBase* t : active_) {
        if (!t) continue;
        if (!t->killed_) {
            t->killed_ = true;
            ++t->generation_;
            t->killChildren();
        }
        t->activeIndex_ = -1;
        recycle(*t);
    }
    active_.clear();
    dirty_ = false;
}

}  // namespace rl
