#include "platform/render/PrimitiveMeshes.h"

#include <cmath>

namespace rl {

namespace {

constexpr float kPi = 3.14159265358979f;

uint16_t addVertex(MeshData& m, Vector3 p, Vector3 n, float u, float v) {
    m.vertices.push_back({p.x, p.y, p.z, n.x, n.y, n.z, u, v});
    return static_cast<uint16_t>(m.vertices.size() - 1);
}

// Adds the triangle with the winding that makes it face along the vertices' normals.
void addTriangle(MeshData& m, uint16_t a, uint16_t b, uint16_t c) {
    const auto& va = m.vertices[a];
    const auto& vb = m.vertices[b];
    const auto& vc = m.vertices[c];
    Vector3 e1{vb.px - va.px, vb.py - va.py, vb.pz - va.pz};
    Vector3 e2{vc.px - va.px, vc.py - va.py, vc.pz - va.pz};
    Vector3 n{va.nx + vb.nx + vc.nx, va.ny + vb.ny + vc.ny, va.nz + vb.nz + vc.nz};
    if (Vector3::dot(Vector3::cross(e1, e2), n) < 0) std::swap(b, c);
    m.indices.push_back(a);
    m.indices.push_back(b);
    m.indices.push_back(c);
}

void addQuad(MeshData& m, uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
    addTriangle(m, a, b, c);
    addTriangle(m, a, c, d);
}

// A flat disc at height y facing along ny (±1).
void addDisc(MeshData& m, float y, float radius, float ny, int slices) {
    uint16_t centre = addVertex(m, {0, y, 0}, {0, ny, 0}, 0.5f, 0.5f);
    uint16_t first = static_cast<uint16_t>(m.vertices.size());
    for (int i = 0; i <= slices; ++i) {
        float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(slices);
        float c = std::cos(a), s = std::sin(a);
        addVertex(m, {c * radius, y, s * radius}, {0, ny, 0}, 0.5f + 0.5f * c, 0.5f + 0.5f * s);
    }
    for (int i = 0; i < slices; ++i)
        addTriangle(m, centre, static_cast<uint16_t>(first + i), static_cast<uint16_t>(first + i + 1));
}

// Rings of a surface of revolution: rows of (radius, y, normal radial part, normal y, v).
struct Ring {
    float radius, y, nr, ny, v;
};

void addRevolution(MeshData& m, const Ring* rings, int ringCount, int slices) {
    uint16_t first = static_cast<uint16_t>(m.vertices.size());
    for (int r = 0; r < ringCount; ++r) {
        for (int i = 0; i <= slices; ++i) {
            float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(slices);
            float c = std::cos(a), s = std::sin(a);
            Vector3 n = Vector3{c * rings[r].nr, rings[r].ny, s * rings[r].nr}.normalized();
            addVertex(m, {c * rings[r].radius, rings[r].y, s * rings[r].radius}, n,
                      static_cast<float>(i) / static_cast<float>(slices), rings[r].v);
        }
    }
    const int row = slices + 1;
    for (int r = 0; r + 1 < ringCount; ++r) {
        for (int i = 0; i < slices; ++i) {
            auto a = static_cast<uint16_t>(first + r * row + i);
            auto b = static_cast<uint16_t>(a + 1);
            auto c = static_cast<uint16_t>(a + row + 1);
            auto d = static_cast<uint16_t>(a + row);
            // Skip the degenerate half of quads that touch a pole.
            if (rings[r].radius < 1e-6f) {
                addTriangle(m, a, c, d);
            } else if (rings[r + 1].radius < 1e-6f) {
                addTriangle(m, a, b, c);
            } else {
                addQuad(m, a, b, c, d);
            }
        }
    }
}

}  // namespace

MeshData PrimitiveMeshes::cube() {
    MeshData m;
    const Vector3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vector3& n : normals) {
        // Two axes spanning the face.
        Vector3 t = std::fabs(n.y) > 0.5f ? Vector3{1, 0, 0} : Vector3{0, 1, 0};
        Vector3 b = Vector3::cross(n, t);
        Vector3 centre = n * 0.5f;
        uint16_t v0 = addVertex(m, centre - t * 0.5f - b * 0.5f, n, 0, 0);
        uint16_t v1 = addVertex(m, centre + t * 0.5f - b * 0.5f, n, 1, 0);
        uint16_t v2 = addVertex(m, centre + t * 0.5f + b * 0.5f, n, 1, 1);
        uint16_t v3 = addVertex(m, centre - t * 0.5f + b * 0.5f, n, 0, 1);
        addQuad(m, v0, v1, v2, v3);
    }
    return m;
}

MeshData PrimitiveMeshes::sphere(int slices, int stacks) {
    MeshData m;
    std::vector<Ring> rings;
    for (int j = 0; j <= stacks; ++j) {
        float phi = kPi * static_cast<float>(j) / static_cast<float>(stacks);  // 0 at the bottom pole
        float r = std::sin(phi), y = -std::cos(phi);
        rings.push_back({j == 0 || j == stacks ? 0.0f : 0.5f * r, 0.5f * y, r, y,
                         static_cast<float>(j) / static_cast<float>(stacks)});
    }
    addRevolution(m, rings.data(), static_cast<int>(rings.size()), slices);
    return m;
}

MeshData PrimitiveMeshes::cylinder(int slices) {
    MeshData m;
    const Ring rings[2] = {{0.5f, -1, 1, 0, 0}, {0.5f, 1, 1, 0, 1}};
    addRevolution(m, rings, 2, slices);
    addDisc(m, 1, 0.5f, 1, slices);
    addDisc(m, -1, 0.5f, -1, slices);
    return m;
}

MeshData PrimitiveMeshes::capsule(int slices, int capRings) {
    MeshData m;
    std::vector<Ring> rings;
    // Bottom hemisphere centred at y = −0.5, then the top one at +0.5; the straight part joins them.
    for (int j = 0; j <= capRings; ++j) {
        float phi = 0.5f * kPi * static_cast<float>(j) / static_cast<float>(capRings);
        float r = std::sin(phi), y = -std::cos(phi);
        float py = -0.5f + 0.5f * y;
        rings.push_back({j == 0 ? 0.0f : 0.5f * r, py, r, y, (py + 1) * 0.5f});
    }
    for (int j = 0; j <= capRings; ++j) {
        float phi = 0.5f * kPi + 0.5f * kPi * static_cast<float>(j) / static_cast<float>(capRings);
        float r = std::sin(phi), y = -std::cos(phi);
        float py = 0.5f + 0.5f * y;
        rings.push_back({j == capRings ? 0.0f : 0.5f * r, py, r, y, (py + 1) * 0.5f});
    }
    addRevolution(m, rings.data(), static_cast<int>(rings.size()), slices);
    return m;
}

MeshData PrimitiveMeshes::cone(int slices) {
    MeshData m;
    // Side normals lean up by the slope: radius 0.5 over height 1.
    const Ring rings[2] = {{0.5f, -0.5f, 1, 0.5f, 0}, {0.0f, 0.5f, 1, 0.5f, 1}};
    addRevolution(m, rings, 2, slices);
    addDisc(m, -0.5f, 0.5f, -1, slices);
    return m;
}

MeshData PrimitiveMeshes::plane(int divisions) {
    MeshData m;
    if (divisions < 1) divisions = 1;
    const int row = divisions + 1;
    for (int j = 0; j <= divisions; ++j)
        for (int i = 0; i <= divisions; ++i) {
            float u = static_cast<float>(i) / static_cast<float>(divisions);
            float v = static_cast<float>(j) / static_cast<float>(divisions);
            addVertex(m, {10 * u - 5, 0, 10 * v - 5}, {0, 1, 0}, u, v);
        }
    for (int j = 0; j < divisions; ++j)
        for (int i = 0; i < divisions; ++i) {
            auto a = static_cast<uint16_t>(j * row + i);
            addQuad(m, a, static_cast<uint16_t>(a + 1), static_cast<uint16_t>(a + row + 1),
                    static_cast<uint16_t>(a + row));
        }
    return m;
}

MeshData PrimitiveMeshes::quad() {
    MeshData m;
    Vector3 n{0, 0, -1};
    uint16_t a = addVertex(m, {-0.5f, -0.5f, 0}, n, 0, 0);
    uint16_t b = addVertex(m, {0.5f, -0.5f, 0}, n, 1, 0);
    uint16_t c = addVertex(m, {0.5f, 0.5f, 0}, n, 1, 1);
    uint16_t d = addVertex(m, {-0.5f, 0.5f, 0}, n, 0, 1);
    addQuad(m, a, b, c, d);
    return m;
}

}  // namespace rl
