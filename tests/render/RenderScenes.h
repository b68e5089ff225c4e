#pragma once
// Small scenes built in code for the renderer's tests and its frame-rate probe.
#include <cmath>

#include "platform/camera/Camera.h"
#include "platform/graphics/Light.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/RenderSettings.h"
#include "platform/math/Quaternion.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace rl::testscenes {

inline Camera* addCamera(Scene& scene, Vector3 position, Vector3 euler, float fov = 60) {
    GameObject* o = scene.createObject("Main Camera");
    o->setTag("MainCamera");
    o->transform().setPosition(position);
    o->transform().setEulerAngles(euler);
    Camera* c = o->addComponent<Camera>();
    c->fieldOfView = fov;
    c->farClipPlane = 2000;
    return c;
}

inline Light* addSun(Scene& scene, Vector3 euler, Color color, float intensity) {
    GameObject* o = scene.createObject("Directional Light");
    o->transform().setEulerAngles(euler);
    Light* l = o->addComponent<Light>();
    l->color = color;
    l->intensity = intensity;
    return l;
}

inline MeshRenderer* addMesh(Scene& scene, MeshKind kind, Vector3 position, Vector3 scale, Color color,
                             Vector3 euler = {}) {
    GameObject* o = scene.createObject("Mesh");
    o->transform().setPosition(position);
    o->transform().setEulerAngles(euler);
    o->transform().setLocalScale(scale);
    MeshRenderer* r = o->addComponent<MeshRenderer>();
    r->mesh = kind;
    r->material().color = color;
    return r;
}

// A battlefield-like field of `count` primitives of every kind in front of a camera, under fog. With
// `everythingInView` the camera looks down from high up so that no primitive is culled.
inline void fillField(Scene& scene, int count, bool everythingInView = false) {
    RenderSettings::fog = true;
    RenderSettings::fogColor = Color{0.62f, 0.7f, 0.78f, 1};
    RenderSettings::fogStartDistance = 30;
    RenderSettings::fogEndDistance = 160;
    RenderSettings::skyColor = Color{0.62f, 0.7f, 0.78f, 1};
    if (everythingInView) {
        RenderSettings::fogStartDistance = 200;
        RenderSettings::fogEndDistance = 600;
        addCamera(scene, {0, 235, 0}, {72, 0, 0});
    } else {
        addCamera(scene, {0, 14, -20}, {18, 0, 0});
    }
    addSun(scene, {50, -30, 0}, Color{1, 0.96f, 0.9f, 1}, 1.0f);
    addMesh(scene, MeshKind::Plane, {0, 0, 60}, {30, 1, 30}, Color{0.36f, 0.45f, 0.25f, 1});
    const MeshKind kinds[] = {MeshKind::Cube,     MeshKind::Cube,    MeshKind::Cube, MeshKind::Sphere,
                              MeshKind::Cylinder, MeshKind::Capsule, MeshKind::Cone};
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    for (int i = 0; i < count; ++i) {
        const int gx = i % side, gz = i / side;
        const float x = (static_cast<float>(gx) - static_cast<float>(side) * 0.5f) * 3.0f;
        const float z = static_cast<float>(gz) * 3.0f;
        const float h = 0.5f + static_cast<float>((i * 37) % 7) * 0.4f;
        const Color c{0.3f + static_cast<float>((i * 13) % 10) * 0.05f, 0.3f + static_cast<float>((i * 7) % 10) * 0.04f,
                      0.25f + static_cast<float>((i * 3) % 10) * 0.03f, 1};
        addMesh(scene, kinds[i % 7], {x, h * 0.5f, z}, {1.2f, h, 1.2f}, c, {0, static_cast<float>(i * 17 % 90), 0});
    }
}

}  // namespace rl::testscenes
