#pragma once
#include "platform/content/EnumNames.h"
#include "platform/math/Color.h"

namespace rl {

RL_ENUM(FogMode, Linear, Exponential, ExponentialSquared)

// Scene-wide drawing settings. Linear fog blends from fogStartDistance to full fogColor at fogEndDistance.
class RenderSettings {
public:
    static inline bool fog = false;
    static inline FogMode fogMode = FogMode::Linear;
    static inline Color fogColor{0.5f, 0.5f, 0.5f, 1};
    static inline float fogStartDistance = 0;
    static inline float fogEndDistance = 300;
    static inline float fogDensity = 0.01f;  // exponential modes
    static inline Color ambientLight{0.21f, 0.23f, 0.26f, 1};
    static inline Color skyColor{0.45f, 0.62f, 0.85f, 1};  // what Skybox cameras clear to
    // Skybox cameras draw a gradient instead: skyColor overhead, the fog colour (or a paler sky) at the horizon,
    // and the sun where the directional light comes from.
    static inline bool skyGradient = false;
    // Ambient light from above and below: surfaces facing up take ambientSky, facing down ambientGround, the rest a
    // blend. Off: ambientLight from everywhere.
    static inline bool ambientGradient = false;
    static inline Color ambientSky{0.3f, 0.34f, 0.4f, 1};
    static inline Color ambientGround{0.22f, 0.19f, 0.15f, 1};
    // The gradient's own colours (a place's palette) instead of ones worked out from skyColor and the fog colour:
    // skyZenith overhead, skyHorizon at the horizon, skySun the sun's disc and glow.
    static inline bool skyPalette = false;
    static inline Color skyZenith{0.38f, 0.55f, 0.81f, 1};
    static inline Color skyHorizon{0.78f, 0.84f, 0.9f, 1};
    static inline Color skySun{1, 0.96f, 0.88f, 1};
    // Scales the fog's distances as drawn (density by its inverse), so a place can be hazier or clearer than the
    // distances the game sets while keeping their meaning; 1 draws them as set.
    static inline float fogDistanceScale = 1;

    static void reset();
};

}  // namespace rl
