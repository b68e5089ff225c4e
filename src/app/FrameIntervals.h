#pragma once
// Intervals between the starts of successive windowed frames: what a player sees, presentation and pacing
// included. Storage is reserved up front so recording does not allocate in a normal run.
#include <cstddef>
#include <vector>

namespace rl {

class FrameIntervals {
public:
    explicit FrameIntervals(std::size_t reserve = 1 << 16) { seconds_.reserve(reserve); }

    void add(double seconds);
    std::size_t count() const { return seconds_.size(); }
    // Nearest rank: the smallest interval with at least the fraction p of intervals at or below it; 0 when empty.
    double percentile(double p) const;
    double worst() const;
    // Index of the worst interval (the frame that ended it is this index + 1); 0 when empty.
    std::size_t worstIndex() const;

private:
    std::vector<double> seconds_;
    mutable std::vector<double> sorted_;
};

}  // namespace rl
