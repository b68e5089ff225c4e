#pragma once

namespace rl {

// One primitive as the GPU reads it per instance (128 bytes).
struct MeshInstance {
    float modelView[16];                  // local to camera space, column major
    float color[4];                       // linear RGBA
    float uvRect[4] = {0, 0, 1, 1};       // atlas region x, y, width, height (textured draws)
    float uvTransform[4] = {0, 0, 1, 1};  // offset x, y, tiling x, y
    float params[4] = {1, 0, 0, 0};       // x: 1 lit, 0 unlit; y: ground detail layer (GroundDetail), 0 none
};

}  // namespace rl
