#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/Bounds.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace rl {

// A loaded model in the game's axes (left-handed, +X right): meshes, node tree, materials and decoded images. The
// core keeps it for bounds and node names; the desktop client uploads it to the GPU once.
struct ModelVertex {
    float px, py, pz;
    float nx, ny, nz;
    float u, v;
};

struct ModelPrimitive {
    std::vector<ModelVertex> vertices;
    std::vector<uint16_t> indices;  // triangles; cross(b − a, c − a) points out of the surface
    int material = -1;              // -1: plain white
    Bounds bounds;                  // in the mesh's space
};

struct ModelMesh {
    std::string name;
    std::vector<ModelPrimitive> primitives;
};

struct ModelImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

struct ModelMaterial {
    std::string name;
    Color baseColor = Color::white();
    int image = -1;  // base colour texture, -1 for none
    bool transparent = false;
};

struct ModelNode {
    std::string name;
    int parent = -1;
    std::vector<int> children;
    Vector3 translation;
    Quaternion rotation = Quaternion::identity();
    Vector3 scale{1, 1, 1};
    int mesh = -1;
    Bounds subtreeBounds;  // the node's mesh and its children's, in the node's own space (its pose left out)
    bool hasBounds = false;
};

class Model {
public:
    std::vector<ModelNode> nodes;
    std::vector<int> roots;
    std::vector<ModelMesh> meshes;
    std::vector<ModelMaterial> materials;
    std::vector<ModelImage> images;

    // Index of the node of that name, -1 when there is none, -2 when several share it.
    int findNode(std::string_view name) const;
    // The whole model in its own space (roots with their poses), or a node's subtree in the node's space.
    Bounds bounds() const { return bounds_; }
    Bounds nodeBounds(int node) const;
    // Unique per loaded model, so caches keyed by it never mistake a reloaded model for an old one.
    uint64_t serial() const { return serial_; }

    // Fills the bounds and the serial; the loader calls it once the tree is complete.
    void finish();

private:
    Bounds bounds_{{}, {0, 0, 0}};
    uint64_t serial_ = 0;
};

}  // namespace rl
