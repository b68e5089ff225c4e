#pragma once
#include <string>
#include <vector>

#include "platform/scene/Scene.h"
#include "platform/spline/Spline.h"

namespace rl::test {

// A scene with builders for splines, driven one frame at a time by hand.
struct SplineTestScene {
    Scene scene;

    SplineTestScene() { scene.makeCurrent(); }

    Spline* spline(const std::vector<Vector3>& points, bool closed = false, float density = Spline::defaultDensity,
                   Transform* parent = nullptr, const std::string& name = "Spline") {
        GameObject* o = scene.createObject(name, parent);
        auto* s = o->addComponent<Spline>();
        s->setClosed(closed);
        s->setDensity(density);
        s->setControlPoints(points);
        return s;
    }
    void frame() {
        scene.runStarts();
        scene.update();
        scene.lateUpdate();
        scene.flushDestroys(1.0f / 60);
    }
};

// Points along +X at x = 0, step, 2 step, ...
inline std::vector<Vector3> evenLine(int count, float step) {
    std::vector<Vector3> points;
    for (int i = 0; i < count; ++i)
        points.push_back({static_cast<float>(i) * step, 0, 0});
    return points;
}

// A bent open path with segments of different lengths and directions.
inline std::vector<Vector3> bentPath() {
    return {{0, 0, 0}, {10, 0, 0}, {10, 5, 10}, {-4, 2, 12}, {-4, 0, 30}};
}

}  // namespace rl::test
