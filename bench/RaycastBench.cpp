// Crosshair rays against a level's worth of colliders: 500 boxes, spheres and capsules spread over 400 x 400 m
// (soldiers, props, buildings, rocks), cast from a camera 30 m up at the edge of the field through random
// screen points, as the aiming code does every frame and physics tick.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/math/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Scene.h"

namespace rl::bench {
namespace {

struct Level {
    std::unique_ptr<Scene> scene;
    Camera* camera = nullptr;
    std::vector<Ray> rays;

    explicit Level(int colliders) {
        PhysicsWorld::instance().reset();
        Screen::reset();
        scene = std::make_unique<Scene>();
        scene->makeCurrent();
        Random random(7);
        GameObject* ground = scene->createObject("Ground");
        ground->transform().setPosition({0, -0.5f, 0});
        ground->addComponent<BoxCollider>()->size = {400, 1, 400};
        for (int i = 1; i < colliders; ++i) {
            GameObject* o = scene->createObject("Actor");
            o->transform().setPosition(
                {random.range(-200.0f, 200.0f), random.range(0.0f, 6.0f), random.range(-200.0f, 200.0f)});
            o->transform().setEulerAngles({0, random.range(0.0f, 360.0f), 0});
            switch (i % 3) {
                case 0:
                    o->addComponent<BoxCollider>()->size = {random.range(1.0f, 12.0f), random.range(1.0f, 15.0f),
                                                            random.range(1.0f, 12.0f)};
                    break;
                case 1:
                    o->addComponent<SphereCollider>()->radius = random.range(0.3f, 3.0f);
                    break;
                default: {
                    auto* c = o->addComponent<CapsuleCollider>();
                    c->radius = 0.35f;
                    c->height = 1.8f;
                    break;
                }
            }
        }
        GameObject* cam = scene->createObject("Camera");
        cam->transform().setPosition({0, 30, -200});
        cam->transform().setEulerAngles({12, 0, 0});
        camera = cam->addComponent<Camera>();
        PhysicsWorld::instance().syncTransforms();
        for (int i = 0; i < 1024; ++i)
            rays.push_back(camera->screenPointToRay({random.range(0.0f, static_cast<float>(Screen::width())),
                                                     random.range(0.0f, static_cast<float>(Screen::height())), 0}));
    }
    ~Level() {
        scene.reset();
        PhysicsWorld::instance().reset();
    }
};

void BM_Raycast500Colliders(benchmark::State& state) {
    Level level(500);
    size_t i = 0;
    int64_t hits = 0;
    RaycastHit hit;
    for (auto _ : state) {
        hits += Physics::raycast(level.rays[i++ & 1023], hit) ? 1 : 0;
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hitRate"] = benchmark::Counter(static_cast<double>(hits) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_Raycast500Colliders);

// Rays over the horizon reach the far end of their 100 km bound without a hit.
void BM_RaycastIntoTheSky500Colliders(benchmark::State& state) {
    Level level(500);
    RaycastHit hit;
    for (auto _ : state) {
        bool found = Physics::raycast({0, 30, -200}, {0.1f, 0.4f, 1}, hit);
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_RaycastIntoTheSky500Colliders);

// The per-frame transform sync that queries trigger once a frame (nothing moved: the common case).
void BM_SyncTransforms500Colliders(benchmark::State& state) {
    Level level(500);
    for (auto _ : state)
        PhysicsWorld::instance().syncTransforms();
}
BENCHMARK(BM_SyncTransforms500Colliders);

}  // namespace
}  // namespace rl::bench
