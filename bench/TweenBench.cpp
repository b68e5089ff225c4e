// One frame of 1,000 running tweens (moves, rotations, scales and floats with assorted eases, 150 of them in
// sequences), on our tween engine and, for comparison, on the tweeny library with the same workload.
#include <benchmark/benchmark.h>
#include <tweeny/tweeny.h>

#include <cstdint>  // tweeny's headers need it first
#include <vector>

#include "platform/scene/Scene.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/Tweens.h"

namespace rl::bench {
namespace {

constexpr int kMoves = 250, kRotations = 200, kScales = 200, kFloats = 200, kSequences = 50;  // 3 tweens each
constexpr int kTweens = kMoves + kRotations + kScales + kFloats + kSequences * 3;
static_assert(kTweens == 1000);

const Ease kEases[] = {Ease::InOutSine,  Ease::OutQuad, Ease::InCubic,   Ease::OutBack,
                       Ease::OutElastic, Ease::Linear,  Ease::OutBounce, Ease::InOutQuart};

float durationOf(int i) {
    return 0.4f + 0.1f * static_cast<float>(i % 13);
}
Vector3 targetOf(int i) {
    return {static_cast<float>(i % 17), static_cast<float>(i % 5), -static_cast<float>(i % 11)};
}

void setCounters(benchmark::State& state) {
    state.counters["tweens"] = kTweens;
    state.counters["frame_time"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["ns_per_tween"] = benchmark::Counter(static_cast<double>(state.iterations()) * kTweens,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_TweenFrame1000Mixed(benchmark::State& state) {
    TweenManager& manager = TweenManager::instance();
    manager.reset();
    Tweens::setCapacity(1000, 100);
    Scene scene;
    std::vector<float> sink(kFloats);
    std::vector<Transform*> objects;
    for (int i = 0; i < kMoves + kRotations + kScales + kSequences; ++i)
        objects.push_back(&scene.createObject("o")->transform());
    int o = 0;
    for (int i = 0; i < kMoves; ++i)
        Tweens::moveTo(*objects[o++], targetOf(i), durationOf(i))->setEase(kEases[i % 8])->setLoops(-1, LoopType::Yoyo);
    for (int i = 0; i < kRotations; ++i)
        Tweens::localRotateTo(*objects[o++], {0, 90.0f + i, 30}, durationOf(i))
            ->setEase(kEases[(i + 1) % 8])
            ->setLoops(-1, LoopType::Yoyo);
    for (int i = 0; i < kScales; ++i)
        Tweens::scaleTo(*objects[o++], 1.5f, durationOf(i))->setEase(kEases[(i + 2) % 8])->setLoops(-1, LoopType::Yoyo);
    for (int i = 0; i < kFloats; ++i)
        Tweens::floatTo(0, 100, durationOf(i), [&sink, i](float v) { sink[static_cast<size_t>(i)] = v; })
            ->setEase(kEases[(i + 3) % 8])
            ->setLoops(-1, LoopType::Yoyo);
    for (int i = 0; i < kSequences; ++i) {
        Transform& t = *objects[o++];
        Tweens::sequence()
            ->append(Tweens::moveTo(t, targetOf(i), durationOf(i))->setEase(kEases[i % 8]))
            ->append(Tweens::localRotateTo(t, {0, 180, 0}, durationOf(i + 1)))
            ->join(Tweens::scaleTo(t, 2.0f, durationOf(i + 2))->setEase(Ease::OutBack))
            ->setLoops(-1, LoopType::Yoyo);
    }
    for (int i = 0; i < 3; ++i)
        manager.update(1 / 60.0f, 1 / 60.0f);
    for (auto _ : state)
        manager.update(1 / 60.0f, 1 / 60.0f);
    benchmark::DoNotOptimize(sink.data());
    setCounters(state);
    manager.reset();
}
BENCHMARK(BM_TweenFrame1000Mixed)->Unit(benchmark::kMicrosecond);

// tweeny has no loops or sequences of different properties: yoyo flips the direction at either end, and a
// sequence is one tween of position, Euler angles and scale through three points.
template <class T>
void yoyo(T& tween, int32_t ms) {
    tween.step(ms);
    if (tween.progress() >= 1.0f)
        tween.backward();
    else if (tween.progress() <= 0.0f)
        tween.forward();
}

template <class F>
void viaEase(F&& apply, int which) {
    using E = tweeny::easing;
    switch (which % 8) {
        case 0:
            apply(E::sinusoidalInOut);
            break;
        case 1:
            apply(E::quadraticOut);
            break;
        case 2:
            apply(E::cubicIn);
            break;
        case 3:
            apply(E::backOut);
            break;
        case 4:
            apply(E::elasticOut);
            break;
        case 5:
            apply(E::linear);
            break;
        case 6:
            apply(E::bounceOut);
            break;
        default:
            apply(E::quarticInOut);
            break;
    }
}

uint16_t millis(float seconds) {
    return static_cast<uint16_t>(seconds * 1000.0f + 0.5f);
}

void BM_TweenyFrame1000Mixed(benchmark::State& state) {
    using Vec = tweeny::tween<float, float, float>;
    using Seq = tweeny::tween<float, float, float, float, float, float, float, float, float>;
    Scene scene;
    std::vector<float> sink(kFloats);
    std::vector<Transform*> objects;
    for (int i = 0; i < kMoves + kRotations + kScales + kSequences; ++i)
        objects.push_back(&scene.createObject("o")->transform());
    std::vector<Vec> moves, rotations, scales;
    std::vector<tweeny::tween<float>> floats;
    std::vector<Seq> sequences;
    for (int i = 0; i < kMoves; ++i) {
        Vector3 e = targetOf(i);
        Vec t = tweeny::from(0.0f, 0.0f, 0.0f).to(e.x, e.y, e.z).during(millis(durationOf(i)));
        viaEase([&](auto ease) { t.via(ease); }, i);
        moves.push_back(t);
    }
    for (int i = 0; i < kRotations; ++i) {
        Vec t = tweeny::from(0.0f, 0.0f, 0.0f).to(0.0f, 90.0f + i, 30.0f).during(millis(durationOf(i)));
        viaEase([&](auto ease) { t.via(ease); }, i + 1);
        rotations.push_back(t);
    }
    for (int i = 0; i < kScales; ++i) {
        Vec t = tweeny::from(1.0f, 1.0f, 1.0f).to(1.5f, 1.5f, 1.5f).during(millis(durationOf(i)));
        viaEase([&](auto ease) { t.via(ease); }, i + 2);
        scales.push_back(t);
    }
    for (int i = 0; i < kFloats; ++i) {
        tweeny::tween<float> t = tweeny::from(0.0f).to(100.0f).during(millis(durationOf(i)));
        viaEase([&](auto ease) { t.via(ease); }, i + 3);
        floats.push_back(t);
    }
    for (int i = 0; i < kSequences; ++i) {
        Vector3 e = targetOf(i);
        Seq t = tweeny::from(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f)
                    .to(e.x, e.y, e.z, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f)
                    .during(millis(durationOf(i)));
        viaEase([&](auto ease) { t.via(ease); }, i);
        t.to(e.x, e.y, e.z, 0.0f, 180.0f, 0.0f, 2.0f, 2.0f, 2.0f).during(millis(durationOf(i + 1)));
        sequences.push_back(t);
    }
    int frame = 0;
    auto step = [&] {
        const int32_t ms = frame++ % 3 == 0 ? 16 : 17;  // 50 ms every 3 frames: 60 frames a second
        int o = 0;
        for (Vec& t : moves) {
            yoyo(t, ms);
            const auto& v = t.peek();
            objects[o++]->setPosition({v[0], v[1], v[2]});
        }
        for (Vec& t : rotations) {
            yoyo(t, ms);
            const auto& v = t.peek();
            objects[o++]->setLocalRotation(Quaternion::euler(v[0], v[1], v[2]));
        }
        for (Vec& t : scales) {
            yoyo(t, ms);
            const auto& v = t.peek();
            objects[o++]->setLocalScale({v[0], v[1], v[2]});
        }
        for (size_t i = 0; i < floats.size(); ++i) {
            yoyo(floats[i], ms);
            sink[i] = floats[i].peek();
        }
        for (Seq& t : sequences) {
            yoyo(t, ms);
            const auto& v = t.peek();
            Transform& tr = *objects[o++];
            tr.setPosition({v[0], v[1], v[2]});
            tr.setLocalRotation(Quaternion::euler(v[3], v[4], v[5]));
            tr.setLocalScale({v[6], v[7], v[8]});
        }
    };
    for (int i = 0; i < 3; ++i)
        step();
    for (auto _ : state)
        step();
    benchmark::DoNotOptimize(sink.data());
    setCounters(state);
}
BENCHMARK(BM_TweenyFrame1000Mixed)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rl::bench
