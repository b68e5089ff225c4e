#include "platform/graphics/MeshRenderer.h"

namespace rl {

RL_REGISTER_COMPONENT(MeshRenderer)

void MeshRenderer::describe(TypeBuilder<MeshRenderer>& t) {
    t.field("mesh", &MeshRenderer::mesh);
}

Bounds MeshRenderer::localBounds() const {
    return meshBounds(mesh);
}

Bounds MeshRenderer::meshBounds(MeshKind kind) {
    switch (kind) {
        case MeshKind::Cube:
            return {{}, {1, 1, 1}};
        case MeshKind::Sphere:
            return {{}, {1, 1, 1}};
        case MeshKind::Cylinder:
            return {{}, {1, 2, 1}};
        case MeshKind::Capsule:
            return {{}, {1, 2, 1}};
        case MeshKind::Cone:
            return {{}, {1, 1, 1}};
        case MeshKind::Plane:
            return {{}, {10, 0, 10}};
        case MeshKind::Quad:
            return {{}, {1, 1, 0}};
    }
    return {{}, {1, 1, 1}};
}

}  // namespace rl
