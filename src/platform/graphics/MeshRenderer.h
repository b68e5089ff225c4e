#pragma once
#include "platform/graphics/Renderer.h"

namespace rl {

// The built-in meshes, all centred on the object's origin: Cube 1 x 1 x 1; Sphere diameter 1; Cylinder and
// Capsule diameter 1, height 2 along Y; Cone base diameter 1, height 1 along Y (apex up); Plane 10 x 10 in XZ
// facing +Y; Quad 1 x 1 in XY facing -Z.
RL_ENUM(MeshKind, Cube, Sphere, Cylinder, Capsule, Cone, Plane, Quad)

class MeshRenderer : public Renderer {
    RL_COMPONENT(MeshRenderer, Renderer)
public:
    MeshKind mesh = MeshKind::Cube;

    Bounds localBounds() const override;
    static Bounds meshBounds(MeshKind kind);
};

}  // namespace rl
