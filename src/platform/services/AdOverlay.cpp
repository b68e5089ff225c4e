#include "platform/services/AdOverlay.h"

#include <cassert>
#include <utility>

namespace rl {

namespace {
// Accumulated frame times (180 × 1/60) land a hair off the exact duration; treat that as the end.
constexpr double overlayTimeEpsilon = 1e-9;
}  // namespace

void AdOverlay::setHandlers(TapHandler onTap, EndHandler onEnd) {
    onTap_ = std::move(onTap);
    onEnd_ = std::move(onEnd);
}

void AdOverlay::open(std::string_view placement, double seconds) {
    assert(!visible_ && "the network opens one video at a time");
    visible_ = true;
    placement_.assign(placement);
    duration_ = seconds > 0 ? seconds : 0;
    secondsLeft_ = duration_;
}

void AdOverlay::advance(double unscaledDeltaSeconds) {
    if (!visible_ || !(unscaledDeltaSeconds > 0)) return;  // also skips NaN
    secondsLeft_ -= unscaledDeltaSeconds;
    if (secondsLeft_ <= overlayTimeEpsilon) end(Ending::Watched);
}

void AdOverlay::watchToEnd() {
    if (visible_) end(Ending::Watched);
}

void AdOverlay::tap() {
    if (!visible_) return;
    if (onTap_) {
        TapHandler handler = onTap_;  // the handler may replace ours
        handler();
    }
}

void AdOverlay::closeEarly() {
    if (visible_) end(Ending::ClosedEarly);
}

void AdOverlay::end(Ending ending) {
    // Hidden before the handler runs, so a callback can show the next video at once.
    visible_ = false;
    secondsLeft_ = 0;
    if (onEnd_) {
        EndHandler handler = onEnd_;
        handler(ending);
    }
}

}  // namespace rl
