#include <gtest/gtest.h>

#include "platform/graphics/MeshRenderer.h"
#include "platform/render/PrimitiveMeshes.h"

namespace rl {
namespace {

struct ShapeCase {
    const char* name;
    MeshKind kind;
    MeshData mesh;
    bool closed;
};

std::vector<ShapeCase> shapes() {
    return {{"cube", MeshKind::Cube, PrimitiveMeshes::cube(), true},
            {"sphere", MeshKind::Sphere, PrimitiveMeshes::sphere(), true},
            {"coarse sphere", MeshKind::Sphere, PrimitiveMeshes::sphere(8, 6), true},
            {"cylinder", MeshKind::Cylinder, PrimitiveMeshes::cylinder(), true},
            {"capsule", MeshKind::Capsule, PrimitiveMeshes::capsule(), true},
            {"cone", MeshKind::Cone, PrimitiveMeshes::cone(), true},
            {"plane", MeshKind::Plane, PrimitiveMeshes::plane(), false},
            {"quad", MeshKind::Quad, PrimitiveMeshes::quad(), false}};
}

Vector3 position(const MeshData& m, uint16_t i) {
    return {m.vertices[i].px, m.vertices[i].py, m.vertices[i].pz};
}

// The scene model culls by these boxes: a mesh poking out of its box would vanish at the screen's edge.
TEST(PrimitiveMeshes, EveryShapeFillsExactlyTheBoxTheSceneModelCullsBy) {
    for (const ShapeCase& c : shapes()) {
        const Bounds model = MeshRenderer::meshBounds(c.kind);
        const Vector3 lo = c.mesh.boundsMin(), hi = c.mesh.boundsMax();
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(lo[axis], model.min()[axis], 1e-4f) << c.name << " axis " << axis;
            EXPECT_NEAR(hi[axis], model.max()[axis], 1e-4f) << c.name << " axis " << axis;
        }
    }
}

TEST(PrimitiveMeshes, TrianglesFaceOutwardsAndClosedShapesEncloseTheirVolume) {
    for (const ShapeCase& c : shapes()) {
        const MeshData& m = c.mesh;
        ASSERT_EQ(m.indices.size() % 3, 0u) << c.name;
        float volume = 0;
        for (size_t t = 0; t < m.indices.size(); t += 3) {
            const Vector3 a = position(m, m.indices[t]), b = position(m, m.indices[t + 1]),
                          d = position(m, m.indices[t + 2]);
            const Vector3 face = Vector3::cross(b - a, d - a);
            const auto& va = m.vertices[m.indices[t]];
            // The winding agrees with the vertex normals (what the renderer culls by).
            EXPECT_GE(Vector3::dot(face, Vector3{va.nx, va.ny, va.nz}), -1e-6f) << c.name << " triangle " << t / 3;
            volume += Vector3::dot(a, Vector3::cross(b, d)) / 6;
        }
        if (c.closed) {
            EXPECT_GT(volume, 0) << c.name;
        }
    }
    // The cube's volume is exactly one.
    float cube = 0;
    const MeshData m = PrimitiveMeshes::cube();
    for (size_t t = 0; t < m.indices.size(); t += 3)
        cube += Vector3::dot(position(m, m.indices[t]),
                             Vector3::cross(position(m, m.indices[t + 1]), position(m, m.indices[t + 2]))) /
                6;
    EXPECT_NEAR(cube, 1, 1e-5f);
}

TEST(PrimitiveMeshes, TheQuadFacesACameraLookingAlongZ) {
    const MeshData q = PrimitiveMeshes::quad();
    for (const auto& v : q.vertices)
        EXPECT_EQ(v.nz, -1);
}

}  // namespace
}  // namespace rl
