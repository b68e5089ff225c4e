#pragma once
#include <cstddef>
#include <vector>

#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenId.h"
#include "platform/tween/TweenPool.h"

namespace rl {

// Owns the pools of tweens and sequences and plays the top-level ones once per frame. The main loop calls
// update() after the delayed calls and before the late ticks; the Tweens:: functions are the game's side.
class TweenManager {
public:
    static TweenManager& instance();

    // One frame: normal tweens advance by the scaled delta time, unscaled ones by the real one. Tweens made
    // during the update (in callbacks) first play on the next one; killed ones go back to the pools at the end.
    void update(float deltaTime, float unscaledDeltaTime);

    // Reserves room for this many tweens and sequences (never shrinks). When a pool runs out it grows by half and
    // logs a warning; behaviour does not change.
    void setCapacity(size_t tweens, size_t sequences);
    size_t tweenCapacity() const { return tweens_.capacity(); }
    size_t sequenceCapacity() const { return sequences_.capacity(); }
    // Pooled objects taken (alive, or killed and not yet back in the pool).
    size_t tweensInUse() const { return tweens_.inUse(); }
    size_t sequencesInUse() const { return sequences_.inUse(); }
    // Top-level tweens and sequences alive.
    size_t activeCount() const;

    // Top-level tweens whose id or target equals the argument; nested tweens go with their sequence.
    int kill(const TweenId& targetOrId, bool complete = false);
    int killAll(bool complete = false);
    bool isTweening(const TweenId& targetOrId) const;
    // Drops everything at once, without callbacks, keeping the pools (tests and scene changes). Not from a callback.
    void reset();

    // Tweens:: and Sequence side.
    Tween* newTween();
    Sequence* newSequence();
    // Takes a tween off the update list when it joins a sequence.
    void unlist(TweenBase& tween);
    // A top-level tween was killed: its object goes back to the pool after the next update.
    void noteKilled() { dirty_ = true; }

private:
    TweenManager();
    template <class T>
    T* take(TweenPool<T>& pool, const char* what);
    void recycle(TweenBase& tween);
    void compact();
    static bool matches(const TweenBase& t, const TweenId& targetOrId);

    TweenPool<Tween> tweens_;
    TweenPool<Sequence> sequences_;
    std::vector<TweenBase*> active_;  // top level, in creation order; null where one left for a sequence
    bool updating_ = false;
    bool dirty_ = false;  // the update list holds killed or moved-out tweens
};

}  // namespace rl
