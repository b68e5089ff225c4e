#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/content/TemplateLoader.h"
#include "platform/json/Json.h"
#include "platform/math/Quaternion.h"
#include "platform/services/LogCapture.h"
#include "platform/spline/SplineTestScene.h"
#include "support/ExpectNear.h"

using namespace rl;
using test::bentPath;
using test::evenLine;

namespace {

using rl::test::expectNear;

struct SplineFixture : testing::Test, test::SplineTestScene {};

using SplineBookkeeping = SplineFixture;
using SplineCurve = SplineFixture;
using SplineCache = SplineFixture;
using SplineByDistance = SplineFixture;
using SplineWorldSpace = SplineFixture;
using SplineInitialisation = SplineFixture;
using SplineContent = SplineFixture;

}  // namespace

// Bookkeeping ------------------------------------------------------------------------------------------------------

TEST_F(SplineBookkeeping, AStraightThreePointLineHasExactLengthsAndTFIsSpreadBySegmentNotByDistance) {
    // Segments of 10 and 20 units: the middle point sits at a third of the length but at TF 0.5.
    Spline* s = spline({{0, 0, 0}, {10, 0, 0}, {30, 0, 0}});
    ASSERT_EQ(s->segmentCount(), 2);
    EXPECT_NEAR(s->segmentLength(0), 10, 1e-4);
    EXPECT_NEAR(s->segmentLength(1), 20, 1e-4);
    EXPECT_NEAR(s->length(), 30, 1e-4);

    const auto& cps = s->controlPoints();
    ASSERT_EQ(cps.size(), 3u);
    const float tfs[] = {0, 0.5f, 1};
    const float distances[] = {0, 10, 30};
    for (size_t i = 0; i < cps.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(cps[i].tf, tfs[i]);
        EXPECT_NEAR(cps[i].distance, distances[i], 1e-4);
    }
    expectNear(cps[1].position, {10, 0, 0}, 0);
}

TEST_F(SplineBookkeeping, SegmentCountFollowsTheControlPointsOpenOrClosed) {
    struct Case {
        int points;
        bool closed;
        int segments;
    } cases[] = {{0, false, 0}, {1, false, 0}, {2, false, 1}, {5, false, 4},
                 {0, true, 0},  {1, true, 0},  {2, true, 2},  {5, true, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.points << " points, closed " << c.closed);
        Spline* s = spline(evenLine(c.points, 3), c.closed);
        EXPECT_EQ(s->segmentCount(), c.segments);
        EXPECT_EQ(s->controlPointCount(), c.points);
    }
}

TEST_F(SplineBookkeeping, AClosedSplineReturnsToItsFirstPointAndCountsTheClosingSegmentInItsLength) {
    const std::vector<Vector3> square = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};
    Spline* s = spline(square, true);
    ASSERT_EQ(s->segmentCount(), 4);
    expectNear(s->interpolate(1), square[0], 0);
    expectNear(s->interpolateFast(1), square[0], 0);
    expectNear(s->interpolateByDistance(s->length()), square[0], 0);
    // The square's symmetry makes every segment equally long; the curve bulges out, so each exceeds its side.
    float sum = 0;
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(s->segmentLength(i), s->segmentLength(0), 1e-3);
        EXPECT_GT(s->segmentLength(i), 10);
        EXPECT_FLOAT_EQ(s->controlPoints()[i].tf, i * 0.25f);
        EXPECT_NEAR(s->controlPoints()[i].distance, sum, 1e-3);
        sum += s->segmentLength(i);
    }
    EXPECT_NEAR(s->length(), sum, 1e-3);
    // Midpoint of the first segment, with the last point as its wrapped-around neighbour: (-D + 9A + 9B - C) / 16.
    expectNear(s->interpolate(0.125f), {5, 0, -1.25f});
}

// Curve ------------------------------------------------------------------------------------------------------------

TEST_F(SplineCurve, TheCurvePassesThroughEveryControlPointAtItsTFAndDistance) {
    for (bool closed : {false, true}) {
        SCOPED_TRACE(closed ? "closed" : "open");
        Spline* s = spline(bentPath(), closed);
        for (const auto& cp : s->controlPoints()) {
            SCOPED_TRACE(cp.tf);
            expectNear(s->interpolate(cp.tf), cp.position);
            expectNear(s->interpolateFast(cp.tf), cp.position);
            expectNear(s->interpolateByDistance(cp.distance), cp.position, 1e-3f);
        }
    }
}

TEST_F(SplineCurve, TFOneIsTheLastPointAndParametersOutsideTheSplineAreClamped) {
    Spline* s = spline(bentPath());
    const Vector3 first = bentPath().front();
    const Vector3 last = bentPath().back();
    expectNear(s->interpolate(1), last, 0);
    expectNear(s->interpolateFast(1), last, 0);
    expectNear(s->interpolate(1.5f), last, 0);
    expectNear(s->interpolate(-2), first, 0);
    expectNear(s->interpolateByDistance(s->length() + 50), last, 0);
    expectNear(s->interpolateByDistance(-5), first, 0);
    EXPECT_FLOAT_EQ(s->distanceToTF(s->length() + 1), 1);
    EXPECT_FLOAT_EQ(s->tfToDistance(1), s->length());
    EXPECT_FLOAT_EQ(s->tfToDistance(-1), 0);
}

TEST_F(SplineCurve, TheCurveIsUniformCatmullRomWithEndPointsStandingInForMissingNeighbours) {
    // Open end segment on a line 0, 10, 30: neighbours (0, 0, 10, 30) give x(t) = 5t + 5t^2.
    Spline* line = spline({{0, 0, 0}, {10, 0, 0}, {30, 0, 0}});
    expectNear(line->interpolate(0.25f), {3.75f, 0, 0});
    // Last segment, neighbours (0, 10, 30, 30): x(t) = 10 + 15t + 20t^2 - 15t^3.
    expectNear(line->interpolate(0.75f), {10 + 7.5f + 5 - 1.875f, 0, 0});

    // Inner segment: the midpoint is (-A + 9B + 9C - D) / 16.
    Spline* bent = spline({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}});
    expectNear(bent->interpolate(0.5f), {11.25f, 0, 5});
}

TEST_F(SplineCurve, TheTangentPointsAlongTheCurveAndIsAUnitVector) {
    Spline* s = spline({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}});
    expectNear(s->getTangent(0), {1, 0, 0});     // open start: (B - A) / 2
    expectNear(s->getTangent(0.5f), {0, 0, 1});  // middle of B -> C by symmetry
    expectNear(s->getTangent(1), {-1, 0, 0});
    for (float tf = 0; tf <= 1; tf += 0.05f) {
        const Vector3 t = s->getTangent(tf);
        EXPECT_NEAR(t.magnitude(), 1, 1e-5) << tf;
        const Vector3 step = s->interpolate(std::min(tf + 1e-3f, 1.0f)) - s->interpolate(std::max(tf - 1e-3f, 0.0f));
        EXPECT_GT(Vector3::dot(t, step.normalized()), 0.999f) << tf;
    }
}

// Cache ------------------------------------------------------------------------------------------------------------

TEST_F(SplineCache, CacheIntervalsFollowTheDensityFormula) {
    // floor(min(L * (maxPointsPerUnit * ((density - 1) / 99)^2 + 0.0001), 999999)) + 1
    struct Case {
        float straight, density, mppu;
        int intervals;
    } cases[] = {
        {10, 50, 8, 20},          // 10 * 1.9599 = 19.599
        {2.5f, 50, 8, 5},         // 4.89975
        {10, 100, 8, 81},         // 80.001
        {1, 100, 8, 9},           // 8.0001
        {10, 1, 8, 1},            // only the 0.0001 floor: 0.001
        {20000, 1, 8, 3},         // 2
        {0, 50, 8, 1},            // coincident control points
        {2.5f, 75, 8, 12},        // 2.5 * (8 * (74/99)^2 + 0.0001) = 11.17
        {10, 50, 2, 5},           // 4.8999
        {1e7f, 100, 8, 1000000},  // capped
        {10, 150, 8, 81},         // density clamped to 100
        {10, -3, 8, 1},           // and to 1
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "L " << c.straight << " density " << c.density << " mppu " << c.mppu);
        EXPECT_EQ(Spline::cacheIntervalsFor(c.straight, c.density, c.mppu), c.intervals);
    }

    // The built cache uses each segment's own straight distance.
    Spline* s = spline({{0, 0, 0}, {10, 0, 0}, {10, 0, 2.5f}, {10, 0, 2.5f}});
    EXPECT_EQ(s->cacheIntervals(0), 20);
    EXPECT_EQ(s->cacheIntervals(1), 5);
    EXPECT_EQ(s->cacheIntervals(2), 1);
    EXPECT_FLOAT_EQ(s->segmentLength(2), 0);
    s->setDensity(100);
    EXPECT_EQ(s->cacheIntervals(0), 81);
    s->setMaxPointsPerUnit(2);
    EXPECT_EQ(s->cacheIntervals(0), 21);  // 10 * 2.0001
}

TEST_F(SplineCache, SegmentLengthIsThePolylineOfItsCachedPointsSoACoarseCacheCutsCorners) {
    const std::vector<Vector3> arc = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};
    Spline* coarse = spline(arc, false, 1);  // one interval per segment: the chords
    EXPECT_NEAR(coarse->segmentLength(1), 10, 1e-5);
    EXPECT_NEAR(coarse->length(), 30, 1e-4);
    Spline* fine = spline(arc, false, 100);
    EXPECT_GT(fine->segmentLength(1), 10.5f);  // the bulge past the chord
    EXPECT_LT(fine->segmentLength(1), 12);
}

TEST_F(SplineCache, FastLookupStaysWithinTheCacheResolutionOfTheExactCurve) {
    const std::vector<Vector3> pts = bentPath();
    for (float density : {10.0f, 50.0f, 100.0f}) {
        SCOPED_TRACE(density);
        Spline* s = spline(pts, false, density);
        const int count = s->segmentCount();
        for (int seg = 0; seg < count; ++seg) {
            // Linear interpolation between samples h apart errs by at most h^2 / 8 * max |p''|.
            const Vector3 a = pts[std::max(seg - 1, 0)], b = pts[seg], c = pts[seg + 1],
                          d = pts[std::min(seg + 2, count)];
            const float secondDerivative =
                (a * 2 - b * 5 + c * 4 - d).magnitude() + 3 * (b * 3 - a - c * 3 + d).magnitude();
            const float h = 1.0f / static_cast<float>(s->cacheIntervals(seg));
            const float bound = h * h / 8 * secondDerivative + 1e-4f;
            float worst = 0;
            for (int k = 0; k <= 200; ++k) {
                const float tf = (seg + k / 200.0f) / count;
                worst = std::max(worst, (s->interpolateFast(tf) - s->interpolate(tf)).magnitude());
            }
            EXPECT_LE(worst, bound) << "segment " << seg;
            if (density == 100) {
                EXPECT_LT(worst, 0.05f);
            }
            // At the cached points themselves the two agree.
            for (int k = 0; k <= s->cacheIntervals(seg); ++k) {
                const float tf = (seg + static_cast<float>(k) * h) / count;
                expectNear(s->interpolateFast(tf), s->interpolate(tf), 1e-3f);
            }
        }
    }
}

TEST_F(SplineCache, ChangingTheDefinitionRebuildsTheCache) {
    Spline* s = spline(evenLine(3, 10));
    EXPECT_NEAR(s->length(), 20, 1e-4);
    s->setControlPoints(evenLine(5, 10));
    EXPECT_EQ(s->segmentCount(), 4);
    EXPECT_NEAR(s->length(), 40, 1e-4);
    expectNear(s->interpolateFast(1), {40, 0, 0}, 0);
    s->setClosed(true);
    EXPECT_EQ(s->segmentCount(), 5);
    EXPECT_GT(s->length(), 80);  // the closing segment runs back over 40 units and overshoots
    EXPECT_FLOAT_EQ(s->controlPoints()[4].tf, 0.8f);
    s->setControlPoints({});
    EXPECT_EQ(s->segmentCount(), 0);
    EXPECT_FLOAT_EQ(s->length(), 0);
    expectNear(s->interpolate(0.5f), {0, 0, 0}, 0);
    expectNear(s->interpolateByDistance(3), {0, 0, 0}, 0);
    expectNear(s->getTangent(0.5f), {0, 0, 0}, 0);
    s->setControlPoints({{1, 2, 3}});
    expectNear(s->interpolateFast(0.7f), {1, 2, 3}, 0);
}

// By distance ------------------------------------------------------------------------------------------------------

TEST_F(SplineByDistance, LookupByDistanceOnAnEvenlySpacedLineIsExactAndEndSegmentsStayWithinTheCache) {
    // Inner segments of an evenly spaced line run at constant speed, so the distance table is exact there; the end
    // segments ease in and out (their missing neighbour is the end point itself).
    Spline* s = spline(evenLine(5, 10));
    ASSERT_NEAR(s->length(), 40, 1e-4);
    for (float d = 0; d <= 40; d += 0.37f) {
        SCOPED_TRACE(d);
        const Vector3 p = s->interpolateByDistance(d);
        EXPECT_NEAR(p.y, 0, 1e-6);
        EXPECT_NEAR(p.z, 0, 1e-6);
        EXPECT_NEAR(p.x, d, (d >= 10 && d <= 30) ? 1e-4 : 1e-2);
    }
    for (const auto& cp : s->controlPoints())
        expectNear(s->interpolateByDistance(cp.distance), cp.position);
}

TEST_F(SplineByDistance, DistanceAndTFConvertBothWaysThroughTheSameTables) {
    Spline* s = spline(bentPath());
    float previous = -1;
    for (int k = 0; k <= 400; ++k) {
        const float tf = k / 400.0f;
        const float d = s->tfToDistance(tf);
        EXPECT_GT(d, previous) << tf;  // strictly increasing along a curve that never stands still
        previous = d;
        EXPECT_NEAR(s->distanceToTF(d), tf, 1e-5) << tf;
        // The lookup by distance evaluates the curve where the conversion says.
        expectNear(s->interpolateByDistance(d), s->interpolate(s->distanceToTF(d)), 1e-4f);
    }
    for (const auto& cp : s->controlPoints()) {
        EXPECT_NEAR(s->tfToDistance(cp.tf), cp.distance, 1e-4) << cp.tf;
        EXPECT_NEAR(s->distanceToTF(cp.distance), cp.tf, 1e-5) << cp.tf;
    }
}

// Space ------------------------------------------------------------------------------------------------------------

TEST_F(SplineWorldSpace, WorldPointsAddOnlyTheObjectsWorldPositionNotItsRotationOrScale) {
    GameObject* parent = scene.createObject("Level");
    parent->transform().setPosition({100, 0, 0});
    parent->transform().setEulerAngles({0, 90, 0});
    parent->transform().setLocalScale({2, 2, 2});
    Spline* s = spline({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}}, false, 50, &parent->transform());
    s->transform().setLocalPosition({5, 0, 0});
    s->transform().setLocalEulerAngles({30, 45, 0});
    s->transform().setLocalScale({3, 1, 3});
    // The parent's yaw turns +X into -Z and its scale doubles the local offset.
    const Vector3 origin{100, 0, -10};
    expectNear(s->transform().position(), origin);

    for (float tf : {0.0f, 0.3f, 0.5f, 1.0f}) {
        SCOPED_TRACE(tf);
        expectNear(s->interpolate(tf, Space::World), origin + s->interpolate(tf));
        expectNear(s->interpolateFast(tf, Space::World), origin + s->interpolateFast(tf));
        const float d = s->tfToDistance(tf);
        expectNear(s->interpolateByDistance(d, Space::World), origin + s->interpolateByDistance(d));
    }
    expectNear(s->interpolate(1, Space::World), {110, 0, 0});
    expectNear(s->interpolate(1), {10, 0, 10}, 0);  // local stays local
}

// Initialisation ---------------------------------------------------------------------------------------------------

TEST_F(SplineInitialisation, IsInitialisedOnlyAfterItsSecondFrameOnceActive) {
    Spline* s = spline(evenLine(3, 10));
    EXPECT_FALSE(s->isInitialized());
    EXPECT_NEAR(s->length(), 20, 1e-4);  // the cache is usable at once; the flag is what callers wait for
    frame();
    EXPECT_FALSE(s->isInitialized());
    frame();
    EXPECT_TRUE(s->isInitialized());
    frame();
    EXPECT_TRUE(s->isInitialized());

    // Frames spent inactive do not count.
    Spline* later = spline(evenLine(3, 10));
    later->gameObject()->setActive(false);
    for (int i = 0; i < 5; ++i)
        frame();
    EXPECT_FALSE(later->isInitialized());
    later->gameObject()->setActive(true);
    frame();
    EXPECT_FALSE(later->isInitialized());
    frame();
    EXPECT_TRUE(later->isInitialized());

    // A copy of an initialised spline is a new object and initialises again.
    GameObject* copy = scene.clone(*s->gameObject());
    Spline* copied = copy->getComponent<Spline>();
    EXPECT_FALSE(copied->isInitialized());
    EXPECT_NEAR(copied->length(), 20, 1e-4);
    frame();
    frame();
    EXPECT_TRUE(copied->isInitialized());
}

TEST_F(SplineInitialisation, ASplineWithoutSegmentsWarnsWhenItInitialises) {
    test::LogCapture log;
    Spline* s = spline({{1, 1, 1}}, false, 50, nullptr, "Flow");
    frame();
    EXPECT_FALSE(log.contains("Spline.controlPoints"));  // code may still be adding points
    frame();
    EXPECT_TRUE(s->isInitialized());
    EXPECT_TRUE(log.contains("Flow: Spline.controlPoints: a spline needs at least 2 control points, it has 1"))
        << log.all();
}

// Content ----------------------------------------------------------------------------------------------------------

TEST_F(SplineContent, ContentSetsTheControlPointsAndTheCacheIsReadyBeforeTheFirstFrame) {
    auto json = Json::parse(R"({"name": "Stage", "children": [
        {"name": "Flow", "transform": {"position": [0, 5, 0]},
         "components": [{"type": "Spline", "controlPoints": [[0, 0, 0], [10, 0, 0], [30, 0, 0]], "density": 100,
                         "closed": true, "maxPointsPerUnit": 4}]}]})");
    ASSERT_TRUE(json);
    TemplateLoader loader;
    LoadResult result = loader.instantiateFromJson(scene, *json, "tests/spline");
    ASSERT_TRUE(result.ok()) << testing::PrintToString(result.messages());

    auto* s = result.root->transform().find("Flow")->gameObject()->getComponent<Spline>();
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->closed());
    EXPECT_EQ(s->segmentCount(), 3);
    EXPECT_EQ(s->cacheIntervals(0), 41);  // 10 * 4.0001
    EXPECT_EQ(s->controlPoints()[1].position, Vector3(10, 0, 0));
    EXPECT_GT(s->length(), 60);
    expectNear(s->interpolate(1.0f / 3, Space::World), {10, 5, 0});
    EXPECT_FALSE(s->isInitialized());
}

TEST_F(SplineContent, ContentDensityOutsideItsRangeIsReportedAndClamped) {
    auto json = Json::parse(R"({"name": "Flow", "components": [
        {"type": "Spline", "controlPoints": [[0, 0, 0], [10, 0, 0]], "density": 250}]})");
    ASSERT_TRUE(json);
    test::LogCapture log;
    TemplateLoader loader;
    LoadResult result = loader.instantiateFromJson(scene, *json, "tests/spline");
    ASSERT_TRUE(result.ok());
    auto* s = result.root->getComponent<Spline>();
    EXPECT_TRUE(log.contains("Flow: Spline.density: 250 is outside 1..100; clamped")) << log.all();
    EXPECT_FLOAT_EQ(s->density(), 100);
    EXPECT_EQ(s->cacheIntervals(0), 81);
}
