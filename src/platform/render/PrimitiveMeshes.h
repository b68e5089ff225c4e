#pragma once
#include "platform/render/MeshData.h"

namespace rl {

// The built-in shapes, sized like the usual engine primitives: cube of side 1, sphere of diameter 1, cylinder
// and capsule of diameter 1 and height 2, cone of base diameter 1 and height 1 (base at y = −0.5), plane of
// 10 × 10 on XZ facing +Y, quad of 1 × 1 on XY facing −Z (towards a camera looking along +Z). All centred on
// the origin. Tessellation is modest on purpose: software GL pays for every vertex.
class PrimitiveMeshes {
public:
    static MeshData cube();
    static MeshData sphere(int slices = 12, int stacks = 8);
    static MeshData cylinder(int slices = 12);
    static MeshData capsule(int slices = 12, int capRings = 3);
    static MeshData cone(int slices = 12);
    static MeshData plane(int divisions = 1);
    static MeshData quad();
};

}  // namespace rl
