#include "platform/tween/TweenPath.h"

#include <algorithm>
#include <cmath>

namespace rl {

void TweenPath::setWaypoints(const std::vector<Vector3>& points, PathType type, int resolution) {
    type_ = type;
    resolution_ = std::max(1, resolution);
    points_.clear();
    points_.reserve(points.size() + 1);
    points_.insert(points_.end(), points.begin(), points.end());
    lengths_.clear();
    lengths_.reserve((points.size() + 1) * static_cast<size_t>(resolution_) + 1);
}

void TweenPath::clear() {
    points_.clear();
    lengths_.clear();
}

void TweenPath::build(const Vector3& current) {
    if (points_.empty() || (points_.front() - current).sqrMagnitude() > 1e-10f)
        points_.insert(points_.begin(), current);
    lengths_.clear();
    if (points_.size() < 2) return;
    const size_t steps = points_.size() * static_cast<size_t>(resolution_);
    lengths_.push_back(0);
    Vector3 previous = pointAt(0);
    float total = 0;
    for (size_t k = 1; k <= steps; ++k) {
        Vector3 p = pointAt(static_cast<float>(k) / static_cast<float>(steps));
        total += Vector3::distance(previous, p);
        lengths_.push_back(total);
        previous = p;
    }
}

Vector3 TweenPath::pointAt(float perc) const {
    if (points_.empty()) return {};
    const int n = static_cast<int>(points_.size()) - 1;
    if (n == 0) return points_[0];
    int seg = std::clamp(static_cast<int>(std::floor(perc * static_cast<float>(n))), 0, n - 1);
    float u = perc * static_cast<float>(n) - static_cast<float>(seg);
    const Vector3& b = points_[static_cast<size_t>(seg)];
    const Vector3& c = points_[static_cast<size_t>(seg + 1)];
    if (type_ == PathType::Linear) return b + (c - b) * u;
    // Open path: the phantom point before the first waypoint is the second one; after the last it mirrors the
    // last segment.
    Vector3 a = seg > 0 ? points_[static_cast<size_t>(seg - 1)] : points_[1];
    Vector3 d = seg + 2 <= n ? points_[static_cast<size_t>(seg + 2)] : c + (c - b);
    float u2 = u * u, u3 = u2 * u;
    return ((-a + b * 3 - c * 3 + d) * u3 + (a * 2 - b * 5 + c * 4 - d) * u2 + (-a + c) * u + b * 2) * 0.5f;
}

float TweenPath::constantSpeedPercent(float perc) const {
    if (perc <= 0 || perc >= 1 || lengths_.size() < 2 || length() <= 0) return perc;
    const float target = perc * length();
    // First entry above the target; the one before it is at or below.
    auto it = std::upper_bound(lengths_.begin(), lengths_.end(), target);
    size_t hi = static_cast<size_t>(it - lengths_.begin());
    if (hi >= lengths_.size()) return 1;
    size_t lo = hi - 1;
    float span = lengths_[hi] - lengths_[lo];
    float frac = span > 0 ? (target - lengths_[lo]) / span : 0;
    return (static_cast<float>(lo) + frac) / static_cast<float>(lengths_.size() - 1);
}

}  // namespace rl
