// Spline lookups on a 20-point path of the size a stage's flow spline has: the cached (fast) lookup, the exact
// curve and the lookup by distance, one lookup per iteration, walking along the spline.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/scene/Scene.h"
#include "platform/spline/Spline.h"

namespace rl::bench {
namespace {

struct SplineBenchScene {
    Scene scene;
    Spline* spline;
    SplineBenchScene() {
        scene.makeCurrent();
        std::vector<Vector3> points;
        for (int i = 0; i < 20; ++i) {
            const float a = static_cast<float>(i) * 0.6f;
            points.push_back({40 * std::sin(a), 5 * std::sin(a * 2.3f), 15.0f * static_cast<float>(i)});
        }
        GameObject* o = scene.createObject("Flow");
        o->transform().setPosition({0, 20, -50});
        spline = o->addComponent<Spline>();
        spline->setControlPoints(std::move(points));
    }
};

// A parameter that walks through the spline in 997 steps, so lookups hit every segment.
inline float walk(int& k) {
    k = k == 996 ? 0 : k + 1;
    return static_cast<float>(k) / 996.0f;
}

void BM_SplineInterpolateFast(benchmark::State& state) {
    SplineBenchScene b;
    int k = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(b.spline->interpolateFast(walk(k), Space::World));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SplineInterpolateFast);

void BM_SplineInterpolateExact(benchmark::State& state) {
    SplineBenchScene b;
    int k = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(b.spline->interpolate(walk(k), Space::World));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SplineInterpolateExact);

void BM_SplineInterpolateByDistance(benchmark::State& state) {
    SplineBenchScene b;
    const float length = b.spline->length();
    int k = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(b.spline->interpolateByDistance(walk(k) * length, Space::World));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SplineInterpolateByDistance);

void BM_SplineDistanceToTF(benchmark::State& state) {
    SplineBenchScene b;
    const float length = b.spline->length();
    int k = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(b.spline->distanceToTF(walk(k) * length));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SplineDistanceToTF);

}  // namespace
}  // namespace rl::bench
