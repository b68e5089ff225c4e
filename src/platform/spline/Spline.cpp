#include "platform/spline/Spline.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "platform/math/Mathf.h"
#include "platform/scene/GameObject.h"

namespace rl {

RL_REGISTER_COMPONENT(Spline)

void Spline::describe(TypeBuilder<Spline>& t) {
    t.field("controlPoints", &Spline::points_)
        .field("closed", &Spline::closed_)
        .field("density", &Spline::density_)
        .field("maxPointsPerUnit", &Spline::maxPointsPerUnit_)
        .method("refresh", &Spline::refresh);
}

namespace {
std::string objectPath(const GameObject* o) {
    if (!o) return "?";
    std::string path = o->name();
    for (const Transform* p = o->transform().parent(); p; p = p->parent())
        path = p->gameObject()->name() + "/" + path;
    return path;
}

std::string formatNumber(float v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}
}  // namespace

// Lifecycle ---------------------------------------------------------------------------------------------------------

void Spline::awake() {
    // Content writes the fields directly, so this is the first moment the definition is complete.
    const std::string where = objectPath(gameObject()) + ": Spline.";
    if (!(density_ >= 1 && density_ <= 100))
        Log::warning(where + "density: " + formatNumber(density_) + " is outside 1..100; clamped");
    if (!(maxPointsPerUnit_ >= 0)) Log::warning(where + "maxPointsPerUnit: must not be negative; using 0");
    framesActive_ = 0;  // a clone initialises again, like any new object
    rebuild();
}

void Spline::update() {
    if (framesActive_ >= framesToInitialise) return;
    // Checked here rather than in awake: code that builds a spline sets its points after adding it.
    if (++framesActive_ == framesToInitialise && points_.size() < 2)
        Log::warning(objectPath(gameObject()) +
                     ": Spline.controlPoints: a spline needs at least 2 control points, it has " +
                     std::to_string(points_.size()));
}

// Definition --------------------------------------------------------------------------------------------------------

void Spline::setControlPoints(std::vector<Vector3> localPositions) {
    points_ = std::move(localPositions);
    rebuild();
}

void Spline::setClosed(bool value) {
    closed_ = value;
    rebuild();
}

void Spline::setDensity(float value) {
    density_ = value;
    rebuild();
}

void Spline::setMaxPointsPerUnit(float value) {
    maxPointsPerUnit_ = value;
    rebuild();
}

void Spline::refresh() {
    rebuild();
}

int Spline::cacheIntervalsFor(float straightLength, float density, float maxPointsPerUnit) {
    const double d = Mathf::clamp(density, 1.0f, 100.0f);
    const double mppu = std::max(0.0f, maxPointsPerUnit);
    const double shape = (d - 1.0) / 99.0;
    const double raw = static_cast<double>(straightLength) * (mppu * shape * shape + 0.0001);
    return static_cast<int>(std::floor(std::min(raw, 999999.0))) + 1;
}

void Spline::rebuild() {
    density_ = Mathf::clamp(std::isnan(density_) ? defaultDensity : density_, 1.0f, 100.0f);
    if (!(maxPointsPerUnit_ >= 0)) maxPointsPerUnit_ = 0;

    const int n = static_cast<int>(points_.size());
    const int count = n < 2 ? 0 : (closed_ ? n : n - 1);

    segments_.clear();
    samples_.clear();
    sampleDistances_.clear();
    segments_.reserve(count);

    size_t totalSamples = 0;
    for (int s = 0; s < count; ++s) {
        const float straight = Vector3::distance(points_[s], points_[(s + 1) % n]);
        const int intervals = cacheIntervalsFor(straight, density_, maxPointsPerUnit_);
        segments_.push_back({static_cast<uint32_t>(totalSamples), static_cast<uint32_t>(intervals), 0, 0});
        totalSamples += static_cast<size_t>(intervals) + 1;
    }
    samples_.reserve(totalSamples);
    sampleDistances_.reserve(totalSamples);

    // Summed in double so that long splines with fine caches keep their distances consistent.
    double total = 0;
    for (int s = 0; s < count; ++s) {
        Segment& seg = segments_[s];
        seg.startDistance = static_cast<float>(total);
        double segLength = 0;
        Vector3 previous;
        for (uint32_t k = 0; k <= seg.intervals; ++k) {
            const Vector3 p = evaluate(s, static_cast<float>(k) / static_cast<float>(seg.intervals));
            if (k > 0) segLength += Vector3::distance(previous, p);
            samples_.push_back(p);
            sampleDistances_.push_back(static_cast<float>(total + segLength));
            previous = p;
        }
        seg.length = static_cast<float>(segLength);
        total += segLength;
    }
    length_ = static_cast<float>(total);

    controlPoints_.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        SplineControlPoint& cp = controlPoints_[i];
        cp.position = points_[i];
        if (count == 0) {
            cp.tf = 0;
            cp.distance = 0;
        } else if (i < count) {
            cp.tf = static_cast<float>(i) / static_cast<float>(count);
            cp.distance = segments_[i].startDistance;
        } else {  // the last point of an open spline
            cp.tf = 1;
            cp.distance = length_;
        }
    }
}

// Queries -----------------------------------------------------------------------------------------------------------

float Spline::segmentLength(int segment) const {
    assert(segment >= 0 && segment < segmentCount());
    return segments_[segment].length;
}

int Spline::cacheIntervals(int segment) const {
    assert(segment >= 0 && segment < segmentCount());
    return static_cast<int>(segments_[segment].intervals);
}

Vector3 Spline::interpolate(float tf, Space space) const {
    if (segments_.empty()) return toSpace(fallbackPoint(), space);
    const Location at = locateTF(tf);
    return toSpace(evaluate(at.segment, at.local), space);
}

Vector3 Spline::interpolateFast(float tf, Space space) const {
    if (segments_.empty()) return toSpace(fallbackPoint(), space);
    const Location at = locateTF(tf);
    const Segment& seg = segments_[at.segment];
    const float x = at.local * static_cast<float>(seg.intervals);
    const uint32_t k = std::min(static_cast<uint32_t>(x), seg.intervals - 1);
    const Vector3& a = samples_[seg.firstSample + k];
    const Vector3& b = samples_[seg.firstSample + k + 1];
    return toSpace(Vector3::lerpUnclamped(a, b, x - static_cast<float>(k)), space);
}

Vector3 Spline::interpolateByDistance(float distance, Space space) const {
    if (segments_.empty()) return toSpace(fallbackPoint(), space);
    const Location at = locateDistance(distance);
    return toSpace(evaluate(at.segment, at.local), space);
}

Vector3 Spline::getTangent(float tf) const {
    if (segments_.empty()) return {};
    const Location at = locateTF(tf);
    Vector3 d = derivative(at.segment, at.local);
    if (d.sqrMagnitude() < 1e-12f) {
        // A standing end (both neighbours equal): the chord still says which way the curve goes.
        Vector3 p0, p1, p2, p3;
        neighbours(at.segment, p0, p1, p2, p3);
        d = p2 - p1;
    }
    return d.normalized();
}

float Spline::distanceToTF(float distance) const {
    if (segments_.empty()) return 0;
    const Location at = locateDistance(distance);
    return (static_cast<float>(at.segment) + at.local) / static_cast<float>(segments_.size());
}

float Spline::tfToDistance(float tf) const {
    if (segments_.empty()) return 0;
    const Location at = locateTF(tf);
    const Segment& seg = segments_[at.segment];
    const float x = at.local * static_cast<float>(seg.intervals);
    const uint32_t k = std::min(static_cast<uint32_t>(x), seg.intervals - 1);
    const float a = sampleDistances_[seg.firstSample + k];
    const float b = sampleDistances_[seg.firstSample + k + 1];
    return a + (b - a) * (x - static_cast<float>(k));
}

// Internals ---------------------------------------------------------------------------------------------------------

Spline::Location Spline::locateTF(float tf) const {
    const int count = segmentCount();
    const float f = Mathf::clamp01(std::isnan(tf) ? 0.0f : tf) * static_cast<float>(count);
    const int segment = static_cast<int>(std::floor(f));
    if (segment >= count) return {count - 1, 1.0f};
    return {segment, Mathf::clamp01(f - static_cast<float>(segment))};
}

Spline::Location Spline::locateDistance(float distance) const {
    const int count = segmentCount();
    if (!(distance > 0)) return {0, 0.0f};
    if (distance >= length_) return {count - 1, 1.0f};
    // The last segment starting at or before the distance.
    auto it = std::upper_bound(segments_.begin(), segments_.end(), distance,
                               [](float d, const Segment& s) { return d < s.startDistance; });
    const int segment = std::max(0, static_cast<int>(it - segments_.begin()) - 1);
    const Segment& seg = segments_[segment];
    if (seg.length <= 0) return {segment, 0.0f};

    // The cached interval holding the distance, then linear within it.
    const float* first = sampleDistances_.data() + seg.firstSample;
    const float* last = first + seg.intervals;  // the segment's end sample
    const float* upper = std::upper_bound(first + 1, last, distance);
    const uint32_t k = static_cast<uint32_t>(upper - first) - 1;
    const float a = first[k];
    const float b = first[k + 1];
    const float frac = b > a ? Mathf::clamp01((distance - a) / (b - a)) : 0.0f;
    return {segment, (static_cast<float>(k) + frac) / static_cast<float>(seg.intervals)};
}

void Spline::neighbours(int segment, Vector3& p0, Vector3& p1, Vector3& p2, Vector3& p3) const {
    const int n = static_cast<int>(points_.size());
    if (closed_) {
        p0 = points_[(segment - 1 + n) % n];
        p1 = points_[segment];
        p2 = points_[(segment + 1) % n];
        p3 = points_[(segment + 2) % n];
    } else {
        // A missing neighbour of an end point is the end point itself.
        p0 = points_[std::max(segment - 1, 0)];
        p1 = points_[segment];
        p2 = points_[segment + 1];
        p3 = points_[std::min(segment + 2, n - 1)];
    }
}

Vector3 Spline::evaluate(int segment, float t) const {
    Vector3 p0, p1, p2, p3;
    neighbours(segment, p0, p1, p2, p3);
    // Exact at the ends, so the curve meets its control points without rounding.
    if (t <= 0) return p1;
    if (t >= 1) return p2;
    const float t2 = t * t;
    const float t3 = t2 * t;
    return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
           0.5f;
}

Vector3 Spline::derivative(int segment, float t) const {
    Vector3 p0, p1, p2, p3;
    neighbours(segment, p0, p1, p2, p3);
    return ((p2 - p0) + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * (2.0f * t) +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * (3.0f * t * t)) *
           0.5f;
}

Vector3 Spline::toSpace(const Vector3& local, Space space) const {
    if (space == Space::Self || !gameObject()) return local;
    return local + transform().position();
}

Vector3 Spline::fallbackPoint() const {
    return points_.empty() ? Vector3{} : points_.front();
}

}  // namespace rl
