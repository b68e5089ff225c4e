#include "platform/graphics/Renderer.h"

#include <cmath>

#include "platform/graphics/RenderModel.h"
#include "platform/scene/GameObject.h"

namespace rl {

RL_REGISTER_COMPONENT(Renderer)

void Renderer::describe(TypeBuilder<Renderer>& t) {
    t.field("materials", &Renderer::materials);
}

void Renderer::onEnable() {
    RenderModel::add(*this);
}

void Renderer::onDisable() {
    RenderModel::remove(*this);
    state_.visible = false;
    state_.pass = 0;
}

Material& Renderer::material() {
    if (materials.empty()) materials.emplace_back();
    return materials.front();
}

bool Renderer::isVisible() const {
    return RenderModel::isVisible(*this);
}

Bounds Renderer::bounds() const {
    // One walk down from the root: position and the full linear map (rotation and scale of every level).
    constexpr int kMaxDepth = 256;
    const Transform* chain[kMaxDepth];
    int n = 0;
    for (const Transform* p = &transform(); p && n < kMaxDepth; p = p->parent())
        chain[n++] = p;
    Vector3 position;
    Vector3 m[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int i = n - 1; i >= 0; --i) {
        const Transform& c = *chain[i];
        const Vector3& lp = c.localPosition();
        position = position + m[0] * lp.x + m[1] * lp.y + m[2] * lp.z;
        const Quaternion& lr = c.localRotation();
        const Vector3& ls = c.localScale();
        Vector3 cm[3] = {lr * Vector3{ls.x, 0, 0}, lr * Vector3{0, ls.y, 0}, lr * Vector3{0, 0, ls.z}};
        Vector3 nm[3];
        for (int k = 0; k < 3; ++k)
            nm[k] = m[0] * cm[k].x + m[1] * cm[k].y + m[2] * cm[k].z;
        for (int k = 0; k < 3; ++k)
            m[k] = nm[k];
    }
    Bounds local = localBounds();
    Bounds world;
    world.center = position + m[0] * local.center.x + m[1] * local.center.y + m[2] * local.center.z;
    const Vector3& e = local.extents;
    for (int axis = 0; axis < 3; ++axis)
        world.extents[axis] = std::fabs(m[0][axis]) * e.x + std::fabs(m[1][axis]) * e.y + std::fabs(m[2][axis]) * e.z;
    return world;
}

}  // namespace rl
