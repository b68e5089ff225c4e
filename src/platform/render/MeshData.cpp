#include "platform/render/MeshData.h"

#include <algorithm>

namespace rl {

Vector3 MeshData::boundsMin() const {
    if (vertices.empty()) return {};
    Vector3 r{vertices[0].px, vertices[0].py, vertices[0].pz};
    for (const Vertex& v : vertices)
        r = {std::min(r.x, v.px), std::min(r.y, v.py), std::min(r.z, v.pz)};
    return r;
}

Vector3 MeshData::boundsMax() const {
    if (vertices.empty()) return {};
    Vector3 r{vertices[0].px, vertices[0].py, vertices[0].pz};
    for (const Vertex& v : vertices)
        r = {std::max(r.x, v.px), std::max(r.y, v.py), std::max(r.z, v.pz)};
    return r;
}

}  // namespace rl
