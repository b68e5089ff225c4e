#pragma once
#include <functional>
#include <vector>

#include "platform/tween/TweenOptions.h"

namespace rl {

template <class T>
class TweenPool;

// A timeline of tweens and callbacks played as one tween. Build it in the frame it is made: append places a
// tween at the current end, join at the insert time of the last appended tween (or where the last interval
// began), insert at a given time. A nested tween's delay moves it along the timeline; set its delay and loops
// before adding it. Callbacks fire when the
// play position crosses them (a callback at 0 on the first update of every cycle). The sequence's own ease
// (Linear by default) remaps its time; the nested tweens then apply theirs.
class Sequence final : public TweenOptions<Sequence> {
public:
    Sequence* append(TweenBase* tween);
    Sequence* join(TweenBase* tween);
    Sequence* insert(float position, TweenBase* tween);
    Sequence* appendInterval(float seconds);
    Sequence* appendCallback(std::function<void()> fn);
    // Past the current end the sequence grows to reach it.
    Sequence* insertCallback(float position, std::function<void()> fn);

    size_t entryCount() const { return entries_.size(); }

protected:
    bool startup() override;
    void render(int cycle, double curveTime, bool withCallbacks) override;
    double cycleDuration() const override { return length_; }
    void clear() override;
    void killChildren() override;

private:
    friend class TweenBase;
    friend class TweenManager;
    friend class TweenPool<Sequence>;
    Sequence();

    struct Entry {
        double start;
        double end;
        TweenBase* tween;  // null for a callback
        int callback;      // index into callbacks_
    };

    bool canAdd(TweenBase* tween) const;
    void place(double position, TweenBase* tween);
    void placeCallback(double position, std::function<void()> fn);
    // Plays the timeline from one position to another, nested tweens in order going forward, in reverse order
    // going back; callbacks only going forward.
    void pass(double from, double to, bool withCallbacks);
    // Puts every nested tween that has started back at its start, last first.
    void rewind();
    double timelineAt(double curveTime) const;

    std::vector<Entry> entries_;  // sorted by start, in insertion order for equal starts
    std::vector<std::function<void()>> callbacks_;
    double length_ = 0;
    double lastInsert_ = 0;
    int lastCycle_ = 0;
    double lastTimeline_ = 0;
    bool fromBeforeStart_ = true;  // the next forward pass begins before 0, so callbacks at 0 fire
};

}  // namespace rl
