#pragma once
#include <cstdint>
#include <vector>

#include "platform/math/Vector3.h"

namespace rl {

// Triangles on the CPU, ready for upload. Winding: cross(b − a, c − a) points out of the surface.
struct MeshData {
    struct Vertex {
        float px, py, pz;
        float nx, ny, nz;
        float u, v;
    };
    std::vector<Vertex> vertices;
    std::vector<uint16_t> indices;

    Vector3 boundsMin() const;
    Vector3 boundsMax() const;
};

}  // namespace rl
