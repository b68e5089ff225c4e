// One engine frame over 2,000 components spread across a few hundred objects, as a level's actors would be.
#include <benchmark/benchmark.h>

#include "platform/content/TypeBuilder.h"
#include "platform/core/Engine.h"
#include "platform/scene/Scene.h"

namespace rl::bench {

class Spinner : public Component {
    RL_COMPONENT(Spinner, Component)
public:
    float speed = 90;
    void update() override { transform().rotate({0, speed * 0.016f, 0}); }
};
RL_REGISTER_COMPONENT(Spinner)
void Spinner::describe(TypeBuilder<Spinner>& t) {
    t.field("speed", &Spinner::speed);
}

class Counter : public Component {
    RL_COMPONENT(Counter, Component)
public:
    int ticks = 0;
    void update() override { ++ticks; }
    void fixedUpdate() override { ++ticks; }
};
RL_REGISTER_COMPONENT(Counter)
void Counter::describe(TypeBuilder<Counter>&) {}

static void BM_FrameTick2000Components(benchmark::State& state) {
    Engine engine;
    Scene& scene = engine.scene();
    for (int i = 0; i < 400; ++i) {
        GameObject* parent = scene.createObject("actor");
        parent->transform().setPosition({static_cast<float>(i), 0, 0});
        GameObject* child = scene.createObject("part", &parent->transform());
        for (int k = 0; k < 2; ++k)
            parent->addComponent<Spinner>();
        for (int k = 0; k < 3; ++k)
            child->addComponent<Counter>();
    }
    engine.frame(1.0 / 60);
    for (auto _ : state)
        engine.frame(1.0 / 60);
    state.counters["components"] = static_cast<double>(scene.componentCount());
    state.counters["ns_per_component"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(scene.componentCount()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameTick2000Components)->Unit(benchmark::kMicrosecond);

}  // namespace rl::bench
