#pragma once
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/render/Mat4.h"

namespace rl {

// What the lit shader needs from the scene for one frame: one directional light, ambient light, distance fog
// and the light's shadow map.
struct SceneLighting {
    Vector3 lightDirection{0.3f, -1.0f, 0.5f};        // the way the light travels, world space
    Color lightColor{1, 1, 1, 1};                     // colour × intensity
    Color ambientColor{0.35f, 0.35f, 0.4f, 1};        // from above (and everywhere when the two are equal)
    Color ambientGroundColor{0.35f, 0.35f, 0.4f, 1};  // from below
    enum class Fog { None, Linear, Exponential, ExponentialSquared };
    Fog fog = Fog::None;
    float fogStart = 0, fogEnd = 300;
    float fogDensity = 0.01f;
    Color fogColor{0.5f, 0.5f, 0.5f, 1};
    // The sun's shadow map (0: no shadows) and camera space to its coordinates.
    unsigned int shadowTexture = 0;
    bool depthOnly = false;
    unsigned int detailTexture = 0;  // ground detail layers (GroundDetail), sampled by instances that ask  // the
                                     // shadow map's own pass: only depth is drawn
    Mat4 shadowMatrix;
};

}  // namespace rl
