#pragma once
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace rl {

// What the lit shader needs from the scene for one frame: one directional light, ambient light and
// distance fog.
struct SceneLighting {
    Vector3 lightDirection{0.3f, -1.0f, 0.5f};  // the way the light travels, world space
    Color lightColor{1, 1, 1, 1};               // colour × intensity
    Color ambientColor{0.35f, 0.35f, 0.4f, 1};
    enum class Fog { None, Linear, Exponential, ExponentialSquared };
    Fog fog = Fog::None;
    float fogStart = 0, fogEnd = 300;
    float fogDensity = 0.01f;
    Color fogColor{0.5f, 0.5f, 0.5f, 1};
};

}  // namespace rl
