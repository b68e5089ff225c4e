#pragma once
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/tween/PathType.h"

namespace rl {

// The waypoints of a path tween and its constant-speed table. Built once when the tween starts; lookups are
// allocation-free.
class TweenPath {
public:
    // Keeps the points and reserves room for the start point and the table, so build() does not allocate.
    void setWaypoints(const std::vector<Vector3>& points, PathType type, int resolution);
    // Puts the current position in front when it differs from the first waypoint, then measures the path.
    void build(const Vector3& current);
    void clear();

    // The point at a fraction of the path by segment (segment = min(floor(perc * n), n - 1)); fractions past 1
    // extend the last segment.
    Vector3 pointAt(float perc) const;
    // Maps a fraction of the time onto the fraction by segment that covers the same share of the length.
    // Values outside (0, 1) pass through.
    float constantSpeedPercent(float perc) const;

    const std::vector<Vector3>& points() const { return points_; }
    float length() const { return lengths_.empty() ? 0.0f : lengths_.back(); }
    PathType type() const { return type_; }
    int resolution() const { return resolution_; }

private:
    std::vector<Vector3> points_;
    std::vector<float> lengths_;  // cumulative chord lengths at uniform steps of the fraction by segment
    PathType type_ = PathType::Linear;
    int resolution_ = 10;
};

}  // namespace rl
