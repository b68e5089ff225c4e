#pragma once
#include <cstdint>

#include "platform/tween/TweenBase.h"

namespace rl {

// A tween kept across frames (a component's "current sequence"). Pooled tweens are reused once killed, so a
// plain pointer may later name someone else's tween; the handle remembers the generation and reads back as none
// once its tween was killed or completed.
template <class T = TweenBase>
class TweenHandle {
public:
    TweenHandle() = default;
    TweenHandle(T* tween) : tween_(tween), generation_(tween ? tween->generation() : 0) {}

    T* get() const { return tween_ && tween_->generation() == generation_ && tween_->isActive() ? tween_ : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool isActive() const { return get() != nullptr; }

    // Does nothing when the tween is already gone.
    void kill(bool complete = false) {
        if (T* t = get()) t->kill(complete);
        tween_ = nullptr;
    }
    void reset() { tween_ = nullptr; }

private:
    T* tween_ = nullptr;
    uint32_t generation_ = 0;
};

}  // namespace rl
