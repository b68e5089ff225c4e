#include "app/FrameIntervals.h"

#include <algorithm>
#include <cmath>

namespace rl {

void FrameIntervals::add(double seconds) {
    seconds_.push_back(seconds);
}

double FrameIntervals::percentile(double p) const {
    if (seconds_.empty()) return 0;
    sorted_ = seconds_;
    std::size_t rank =
        static_cast<std::size_t>(std::ceil(std::clamp(p, 0.0, 1.0) * static_cast<double>(sorted_.size())));
    rank = std::clamp<std::size_t>(rank, 1, sorted_.size());
    std::nth_element(sorted_.begin(), sorted_.begin() + static_cast<long>(rank - 1), sorted_.end());
    return sorted_[rank - 1];
}

double FrameIntervals::worst() const {
    return seconds_.empty() ? 0 : seconds_[worstIndex()];
}

std::size_t FrameIntervals::worstIndex() const {
    if (seconds_.empty()) return 0;
    return static_cast<std::size_t>(std::max_element(seconds_.begin(), seconds_.end()) - seconds_.begin());
}

}  // namespace rl
