#include "platform/graphics/RenderModel.h"

#include <algorithm>

#include "platform/camera/Camera.h"
#include "platform/graphics/Light.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/graphics/Renderer.h"
#include "platform/physics/LayerMask.h"
#include "platform/scene/GameObject.h"

namespace rl {
namespace {
struct Lists {
    std::vector<Renderer*> renderers;
    std::vector<Light*> lights;
    std::vector<ParticleSystem*> particles;
    Lists() {
        renderers.reserve(2048);
        lights.reserve(16);
        particles.reserve(512);
    }
};
Lists& lists() {
    static Lists l;
    return l;
}

template <class T>
void eraseValue(std::vector<T*>& v, T* p) {
    v.erase(std::remove(v.begin(), v.end(), p), v.end());
}
}  // namespace

namespace {
struct VisibilityPass {
    static constexpr size_t kMaxCameras = 16;
    Frustum frusta[kMaxCameras];
    int masks[kMaxCameras] = {};
    size_t count = 0;
    unsigned long number = 0;
};
VisibilityPass& pass() {
    static VisibilityPass p;
    return p;
}
}  // namespace

void RenderModel::updateVisibility() {
    VisibilityPass& p = pass();
    p.count = 0;
    for (Camera* c : Camera::allCameras()) {
        if (p.count == VisibilityPass::kMaxCameras) break;
        p.frusta[p.count] = c->frustum();
        p.masks[p.count] = c->cullingMask;
        ++p.count;
    }
    ++p.number;
}

bool RenderModel::isVisible(const Renderer& r) {
    const VisibilityPass& p = pass();
    if (r.state_.pass == p.number) return r.state_.visible;
    bool visible = false;
    if (p.number > 0 && p.count > 0 && r.isActiveAndEnabled()) {
        int layerBit = LayerMask::maskOf(r.gameObject()->layer());
        Bounds b = r.bounds();
        for (size_t i = 0; i < p.count && !visible; ++i)
            visible = (p.masks[i] & layerBit) && p.frusta[i].intersects(b);
    }
    r.state_.pass = p.number;
    r.state_.visible = visible;
    return visible;
}

const std::vector<Renderer*>& RenderModel::renderers() {
    return lists().renderers;
}
const std::vector<Light*>& RenderModel::lights() {
    return lists().lights;
}
const std::vector<ParticleSystem*>& RenderModel::particleSystems() {
    return lists().particles;
}

void RenderModel::add(Renderer& r) {
    auto& v = lists().renderers;
    r.state_.index = v.size();
    v.push_back(&r);
}

void RenderModel::remove(Renderer& r) {
    auto& v = lists().renderers;
    size_t i = r.state_.index;
    if (i >= v.size() || v[i] != &r) return;
    v[i] = v.back();
    v[i]->state_.index = i;
    v.pop_back();
}

void RenderModel::add(Light& l) {
    lists().lights.push_back(&l);
}
void RenderModel::remove(Light& l) {
    eraseValue(lists().lights, &l);
}
void RenderModel::add(ParticleSystem& p) {
    lists().particles.push_back(&p);
}
void RenderModel::remove(ParticleSystem& p) {
    eraseValue(lists().particles, &p);
}

}  // namespace rl
