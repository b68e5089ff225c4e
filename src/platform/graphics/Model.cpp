#include "platform/graphics/Model.h"

#include <atomic>
#include <cmath>

namespace rl {

namespace {

// Position and linear part of a node's pose, enough to carry a box from a child's space to its parent's.
struct Affine {
    Vector3 axis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    Vector3 origin;

    static Affine of(const ModelNode& n) {
        Affine a;
        a.axis[0] = n.rotation * Vector3{n.scale.x, 0, 0};
        a.axis[1] = n.rotation * Vector3{0, n.scale.y, 0};
        a.axis[2] = n.rotation * Vector3{0, 0, n.scale.z};
        a.origin = n.translation;
        return a;
    }
    Bounds apply(const Bounds& b) const {
        Bounds out;
        out.center = origin + axis[0] * b.center.x + axis[1] * b.center.y + axis[2] * b.center.z;
        for (int k = 0; k < 3; ++k)
            out.extents[k] = std::fabs(axis[0][k]) * b.extents.x + std::fabs(axis[1][k]) * b.extents.y +
                             std::fabs(axis[2][k]) * b.extents.z;
        return out;
    }
};

void merge(Bounds& into, bool& has, const Bounds& b) {
    if (!has) {
        into = b;
        has = true;
        return;
    }
    into.encapsulate(b.min());
    into.encapsulate(b.max());
}

std::atomic<uint64_t> nextSerial{1};

}  // namespace

int Model::findNode(std::string_view name) const {
    int found = -1;
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i].name != name) continue;
        if (found >= 0) return -2;
        found = static_cast<int>(i);
    }
    return found;
}

Bounds Model::nodeBounds(int node) const {
    if (node < 0 || node >= static_cast<int>(nodes.size())) return bounds_;
    return nodes[node].subtreeBounds;
}

void Model::finish() {
    serial_ = nextSerial++;
    // Children before parents: the loader refuses cycles, so a post-order walk from the roots reaches every node.
    std::vector<int> order;
    std::vector<std::pair<int, size_t>> stack;
    for (int r : roots)
        stack.push_back({r, 0});
    while (!stack.empty()) {
        auto& [node, next] = stack.back();
        if (next < nodes[node].children.size()) {
            int child = nodes[node].children[next++];
            stack.push_back({child, 0});
        } else {
            order.push_back(node);
            stack.pop_back();
        }
    }
    for (int i : order) {
        ModelNode& n = nodes[i];
        n.hasBounds = false;
        n.subtreeBounds = Bounds{{}, {0, 0, 0}};
        if (n.mesh >= 0)
            for (const ModelPrimitive& p : meshes[n.mesh].primitives)
                merge(n.subtreeBounds, n.hasBounds, p.bounds);
        for (int c : n.children)
            if (nodes[c].hasBounds)
                merge(n.subtreeBounds, n.hasBounds, Affine::of(nodes[c]).apply(nodes[c].subtreeBounds));
    }
    bool has = false;
    bounds_ = Bounds{{}, {0, 0, 0}};
    for (int r : roots)
        if (nodes[r].hasBounds) merge(bounds_, has, Affine::of(nodes[r]).apply(nodes[r].subtreeBounds));
}

}  // namespace rl
