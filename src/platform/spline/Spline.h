#pragma once
#include <cstdint>
#include <vector>

#include "platform/content/TypeBuilder.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"
#include "platform/spline/SplineControlPoint.h"

namespace rl {

// A uniform Catmull-Rom curve through control points given in this object's local space.
//
// TF (0..1) is spread evenly by segment, not by length: segment = floor(tf * segmentCount()). Each segment keeps
// a cache of points (how many follows from density and the straight distance between its control points); the
// segment's length is the length of that polyline, and the fast and by-distance lookups read it. The cache is
// rebuilt only when the curve changes (setters, refresh(), awake after loading), never per frame, and lookups
// allocate nothing.
//
// World points are the local point plus this object's world position: the object's rotation and scale are not
// applied, and the game places its spline objects without either.
//
// isInitialized() turns true after the spline's second frame tick once active; code that needs the spline waits
// for it. The cache itself is valid from awake on.
class Spline : public Component {
    RL_COMPONENT(Spline, Component)
public:
    static constexpr int framesToInitialise = 2;
    static constexpr float defaultDensity = 50;
    static constexpr float defaultMaxPointsPerUnit = 8;

    void awake() override;
    void update() override;

    // The curve's definition. Each setter rebuilds the cache at once (allocates; not for per-frame use).
    void setControlPoints(std::vector<Vector3> localPositions);
    bool closed() const { return closed_; }
    void setClosed(bool value);
    float density() const { return density_; }  // 1..100; values outside are clamped
    void setDensity(float value);
    float maxPointsPerUnit() const { return maxPointsPerUnit_; }
    void setMaxPointsPerUnit(float value);
    // Rebuilds the cache from the current definition.
    void refresh();

    bool isInitialized() const { return framesActive_ >= framesToInitialise; }

    const std::vector<SplineControlPoint>& controlPoints() const { return controlPoints_; }
    // The points as authored (valid before awake, for content checks).
    const std::vector<Vector3>& definedPoints() const { return points_; }
    int controlPointCount() const { return static_cast<int>(controlPoints_.size()); }
    // Control points - 1, or control points when closed; 0 below two control points.
    int segmentCount() const { return static_cast<int>(segments_.size()); }
    float length() const { return length_; }
    float segmentLength(int segment) const;
    // Cached intervals of a segment (its cached points minus one).
    int cacheIntervals(int segment) const;

    // Lookups. tf and distance are clamped to the spline; Space::World adds the object's world position.
    Vector3 interpolate(float tf, Space space = Space::Self) const;      // the curve itself
    Vector3 interpolateFast(float tf, Space space = Space::Self) const;  // linear between cached points
    Vector3 interpolateByDistance(float distance, Space space = Space::Self) const;
    // Unit direction of the curve at tf (the same in local and world space); zero where the curve stands still.
    Vector3 getTangent(float tf) const;
    float distanceToTF(float distance) const;
    float tfToDistance(float tf) const;

    // Cached intervals for a segment whose control points are straightLength apart.
    static int cacheIntervalsFor(float straightLength, float density, float maxPointsPerUnit);

private:
    struct Segment {
        uint32_t firstSample;  // index into samples_ of the segment's local 0; intervals + 1 samples follow
        uint32_t intervals;
        float startDistance;
        float length;
    };
    struct Location {
        int segment;
        float local;  // 0..1 within the segment
    };

    Location locateTF(float tf) const;
    Location locateDistance(float distance) const;
    Vector3 evaluate(int segment, float local) const;
    Vector3 derivative(int segment, float local) const;
    void neighbours(int segment, Vector3& p0, Vector3& p1, Vector3& p2, Vector3& p3) const;
    Vector3 toSpace(const Vector3& local, Space space) const;
    Vector3 fallbackPoint() const;  // what lookups answer without a segment
    void rebuild();

    // Definition, as authored.
    std::vector<Vector3> points_;  // content field "controlPoints"
    bool closed_ = false;
    float density_ = defaultDensity;
    float maxPointsPerUnit_ = defaultMaxPointsPerUnit;

    // Derived by rebuild().
    std::vector<SplineControlPoint> controlPoints_;
    std::vector<Segment> segments_;
    std::vector<Vector3> samples_;
    std::vector<float> sampleDistances_;  // from the spline's start
    float length_ = 0;

    int framesActive_ = 0;
};

}  // namespace rl
